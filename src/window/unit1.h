#pragma once

#include "bitmap.h"
#include "canvas_bitmap.h"
#include "event_binding.h"
#include "form.h"
#include "row_facts.h"
#include "table_facts.h"
#include "tile_comparison.h"
#include "tiles.h"
#include "ui_Form1.h"

#include <memory>
#include <optional>
#include <string>

namespace niteiru {

class DifferenceToolTip;
class ScoreMap;
class TemplateToolTip;
class TForm1;

namespace unit1_testing {
const TBitmap* templateBitmap(const TForm1& form);
const TBitmap* tileBitmap(const TForm1& form);
} // namespace unit1_testing

// The window: the source picture with its grid on the left, the list of tiles
// with their scores in the middle, the template and the settings on the right.
// Its controls are the members that the stored layout names.
class TForm1 : public TForm, public Ui::Form1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The handlers, bound by the names that the layout gives them.
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void PaintBox1Paint(QObject* Sender);
    void ListBox1DrawItem(QWidget* Control, int Index, niteiru::TRect Rect,
                          niteiru::TOwnerDrawState State);
    void ListBox1Click(QObject* Sender);
    void Edit1Change(QObject* Sender);
    void CheckBox1Click(QObject* Sender);

protected:
    void changeEvent(QEvent* event) override;

private:
    friend const TBitmap* unit1_testing::templateBitmap(const TForm1& form);
    friend const TBitmap* unit1_testing::tileBitmap(const TForm1& form);

    [[nodiscard]] HandlerTable handlers();
    [[nodiscard]] const TBitmap& sourcePicture() const;
    void readDecimalSeparator();
    void nameControlsForAssistiveTechnology();
    // Row `index` against the current template: its tile captured into
    // `tile` and, when the tile box is ticked, smoothed by the pass count of
    // this moment, then compared. What the row shows and the facts behind it,
    // computed afresh at every call.
    [[nodiscard]] TileComparison compareRow(int index, TBitmap& tile) const;
    // Whether a row's facts take in its scores across the pass counts, a run
    // of passes on each ticked side.
    enum class PassScores { Left, Taken };
    // Row `index` as compareRow gives it, in a bitmap of its own so that the
    // row drawings' scratch bitmap is left alone, with the settings it was
    // compared with; nothing before FormCreate or for a row outside the list.
    [[nodiscard]] std::optional<RowFacts> rowFacts(int index, PassScores passScores) const;
    // The settings that the rows are compared with now.
    [[nodiscard]] ComparisonSettings comparisonSettings() const;
    // Tile `index` as captured, before any pass, in a gray work bitmap of its own.
    [[nodiscard]] TBitmap capturedTile(int index) const;
    // Every row as compareRow gives it, with the template as captured and as
    // compared; nothing before FormCreate or while no row is the template.
    [[nodiscard]] std::optional<TableFacts> tableFacts() const;

    std::unique_ptr<TBitmap> FTileBitmap;
    std::unique_ptr<CanvasBitmap> FBufferBitmap;
    std::unique_ptr<TBitmap> FTemplateBitmap;
    TileRects FTileRects{};
    // The decimal separator of the user's locale, read at start and again
    // whenever the locale changes.
    std::string FDecimalSeparator;
    // The program's views beside the described look; they go before the
    // controls, which are children.
    std::unique_ptr<DifferenceToolTip> FDifferenceToolTip;
    std::unique_ptr<ScoreMap> FScoreMap;
    std::unique_ptr<TemplateToolTip> FTemplateToolTip;
};

// The one window, set by TApplication::CreateForm.
extern TForm1* Form1;

} // namespace niteiru
