#pragma once

#include "bitmap.h"
#include "canvas_bitmap.h"
#include "event_binding.h"
#include "form.h"
#include "row_comparison.h"
#include "tiles.h"
// The meta-object compiler reads this header at the same time as the layout's
// header is being compiled, so it may or may not find it, and what it would
// take from it differs; it needs nothing from it, so it never reads it, and
// two builds write the same code.
#ifndef Q_MOC_RUN
#include "ui_Form1.h"
#endif

#include <memory>
#include <string>

namespace niteiru {

class ProgramViews;
class ViewInputs;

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

    // Shows `picture` in the pane and takes the template again from it, as a
    // click on its row does: the rows and every view follow. Throws as the
    // template's capture does, and then shows the picture that was.
    void setSourcePicture(const TBitmap& picture);

    // The program's views beside the form's own look.
    [[nodiscard]] ProgramViews& programViews() const { return *FViews; }

protected:
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] HandlerTable handlers();
    [[nodiscard]] const TBitmap& sourcePicture() const;
    void readDecimalSeparator();
    void nameControlsForAssistiveTechnology();
    // The settings that the controls hold now.
    [[nodiscard]] ComparisonSettings comparisonSettings() const;
    // What the rows are compared from now: the picture, its tiles, the
    // template and the settings it was captured with. Only once the
    // template bitmap exists.
    [[nodiscard]] RowComparisonInputs rowComparisonInputs() const;
    // Gives the views what the rows are compared from now, once the rows
    // show it; nothing before the template bitmap exists.
    void offerViewInputs();

    std::unique_ptr<TBitmap> FTileBitmap;
    std::unique_ptr<CanvasBitmap> FBufferBitmap;
    std::unique_ptr<TBitmap> FTemplateBitmap;
    TileRects FTileRects{};
    // The settings that FTemplateBitmap was captured with, taken when a
    // capture succeeds: the rows are drawn with them, and every view shows
    // them, so that a capture that failed leaves all as it was. No template
    // row before the first capture.
    ComparisonSettings FComparedWith;
    // The decimal separator of the user's locale, read at start and again
    // whenever the locale changes.
    std::string FDecimalSeparator;
    // What the program's views are computed from, taken at each change.
    std::unique_ptr<ViewInputs> FViewInputs;
    // The program's views beside the form's own look; they go before the
    // controls, which are children, and before their inputs.
    std::unique_ptr<ProgramViews> FViews;
};

// The one window, set by TApplication::CreateForm.
extern TForm1* Form1;

} // namespace niteiru
