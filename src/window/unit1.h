#pragma once

#include "bitmap.h"
#include "canvas_bitmap.h"
#include "difference_view.h"
#include "tiles.h"
#include "ui_Form1.h"

#include "event_binding.h"
#include "form.h"

#include <QString>

#include <memory>
#include <optional>

namespace niteiru {

class DifferenceToolTip;

// The window: the source picture with its grid on the left, the list of tiles
// with their scores in the middle, the template and the settings on the right.
// Its controls are the members that the stored layout names.
class TForm1 : public TForm, public Ui::Form1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // What the handlers work on, for inspection; null before FormCreate has
    // built them and after FormDestroy.
    [[nodiscard]] const TBitmap* templateBitmap() const { return FTemplateBitmap.get(); }
    [[nodiscard]] const TBitmap* tileBitmap() const { return FTileBitmap.get(); }
    [[nodiscard]] const CanvasBitmap* bufferBitmap() const { return FBufferBitmap.get(); }
    [[nodiscard]] QString decimalSeparator() const { return FDecimalSeparator; }

    // What row `index` says to assistive technology: its name, such as
    // "17: 0.93 #", and the numbers behind the score, as its tool tip shows
    // them. Both are computed afresh from the current template and settings.
    [[nodiscard]] QString rowDescription(int index) const;
    [[nodiscard]] QString rowFacts(int index) const;
    // Row `index` against the template, from a fresh capture and smoothing:
    // what the row's tool tip shows. Nothing before FormCreate or for a row
    // outside the list.
    [[nodiscard]] std::optional<DifferenceView> differenceView(int index) const;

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
    [[nodiscard]] THandlerTable handlers();
    [[nodiscard]] const TBitmap& sourcePicture() const;
    void readDecimalSeparator();
    void nameControlsForAssistiveTechnology();
    // Captures tile `index` into `tile` and smooths it when the tile box is
    // ticked, with the pass count of this moment: the tile as its row shows it.
    void captureListTile(int index, TBitmap& tile) const;
    // The same in a bitmap of its own, so that the row drawings' scratch bitmap
    // is left alone.
    [[nodiscard]] TBitmap treatedTile(int index) const;

    std::unique_ptr<TBitmap> FTileBitmap;
    std::unique_ptr<CanvasBitmap> FBufferBitmap;
    std::unique_ptr<TBitmap> FTemplateBitmap;
    TileRects FTileRects{};
    // The decimal separator of the user's locale, read at start and again
    // whenever the locale changes.
    QString FDecimalSeparator;
    // A row's tool tip; it goes before the controls, which are children.
    std::unique_ptr<DifferenceToolTip> FDifferenceToolTip;
};

// The one window, set by TApplication::CreateForm.
extern TForm1* Form1;

} // namespace niteiru
