#include "unit1.h"

#include "feed/view_inputs.h"
#include "gray_work_bitmap.h"
#include "layout_texts.h"
#include "palette.h"
#include "pixel_fonts.h"
#include "program_views.h"
#include "sys_utils.h"
#include "texts/core_text.h"

#include <QEvent>
#include <QLocale>
#include <QMargins>
#include <QRect>

#include <algorithm>
#include <array>
#include <utility>

namespace niteiru {

TForm1* Form1 = nullptr;

namespace {

QColor toQColor(TRgb color) {
    return {color.red, color.green, color.blue};
}

// Horizontal place of the parts of a list row, from the row's left edge.
constexpr int IndexLeft = 5;
constexpr int IndexRight = 23;
constexpr int ImageLeft = 35;
constexpr int ImageTop = 2;
constexpr int ResultLeft = 60;

// The layout's places, sizes and font sizes are for a display of 96 pixels per
// inch; the window has a border of 4 pixels around its controls.
constexpr int LayoutPixelsPerInch = 96;
constexpr int BorderWidth = 4;

// The extent of the controls with the border around it: the window's size.
QSize sizeAroundControls(const QWidget& form) {
    QRect extent;
    for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        extent |= control->geometry();
    }
    return extent.marginsAdded(QMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth)).size();
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    // Reading the layout creates the controls and sets their properties; the
    // handlers are bound once it is complete, so that none runs before.
    setupUi(this);
    bindEvents(*this, handlers());
    setFontsInPixels(*this, LayoutPixelsPerInch);
    // The window sizes itself to its controls, and no user or window manager
    // can make it larger or smaller: the layout is in pixels.
    setFixedSize(sizeAroundControls(*this));
    UpDown1->setAssociate(findChild<TEdit*>(UpDown1->AssociateName()));
    move(192, 107);
    readDecimalSeparator();
    nameControlsForAssistiveTechnology();
    explainLayoutTexts(*this);
    FViewInputs = std::make_unique<ViewInputs>();
    FViews = std::make_unique<ProgramViews>(*this, *FViewInputs);
    DoCreate();
}

TForm1::~TForm1() {
    DoDestroy();
}

HandlerTable TForm1::handlers() {
    HandlerTable table;
    table.add(QStringLiteral("FormCreate"), this, &TForm1::FormCreate);
    table.add(QStringLiteral("FormDestroy"), this, &TForm1::FormDestroy);
    table.add(QStringLiteral("PaintBox1Paint"), this, &TForm1::PaintBox1Paint);
    table.add(QStringLiteral("ListBox1DrawItem"), this, &TForm1::ListBox1DrawItem);
    table.add(QStringLiteral("ListBox1Click"), this, &TForm1::ListBox1Click);
    table.add(QStringLiteral("Edit1Change"), this, &TForm1::Edit1Change);
    table.add(QStringLiteral("CheckBox1Click"), this, &TForm1::CheckBox1Click);
    return table;
}

const TBitmap& TForm1::sourcePicture() const {
    return Image1->Picture().Bitmap();
}

void TForm1::readDecimalSeparator() {
    const QString separator = QLocale().decimalPoint();
    FDecimalSeparator = separator.isEmpty() ? "." : toCoreText(separator);
}

void TForm1::nameControlsForAssistiveTechnology() {
    // Each label names the control it stands over.
    const std::array<std::pair<QWidget*, const QLabel*>, 5> named{{{PaintBox1, Label1},
                                                                   {ListBox1, Label2},
                                                                   {Image2, Label3},
                                                                   {Edit1, Label9},
                                                                   {UpDown1, Label9}}};
    for (const auto& [control, label] : named) {
        control->setAccessibleName(label->text().simplified());
    }
    Label1->setBuddy(PaintBox1);
    Label2->setBuddy(ListBox1);
    Label3->setBuddy(Image2);
    Label9->setBuddy(Edit1);
}

ComparisonSettings TForm1::comparisonSettings() const {
    return {.templateRow = ListBox1->ItemIndex(),
            .passes = UpDown1->Position(),
            .smoothTiles = CheckBox1->Checked(),
            .smoothTemplate = CheckBox2->Checked()};
}

RowComparisonInputs TForm1::rowComparisonInputs() const {
    // The rows write their scores as the user's locale does now.
    return {sourcePicture(), FTileRects, *FTemplateBitmap, FComparedWith, FDecimalSeparator};
}

void TForm1::offerViewInputs() {
    if (!FTemplateBitmap) {
        return;
    }
    const RowComparisonInputs now = rowComparisonInputs();
    FViewInputs->setValues(
        {now.picture, now.tileRects, now.templ, now.settings, now.decimalSeparator});
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        readDecimalSeparator();
        ListBox1->Repaint();
        offerViewInputs();
    }
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    TLogPalette grayPalette;
    fillInvertedGrayPalette(grayPalette);

    FTileBitmap = std::make_unique<TBitmap>();
    FTileBitmap->setPixelFormat(TPixelFormat::pf8bit);
    FTileBitmap->setPalette(CreatePalette(grayPalette));

    FTemplateBitmap = std::make_unique<TBitmap>();
    FTemplateBitmap->setPixelFormat(TPixelFormat::pf8bit);
    FTemplateBitmap->setWidth(Image2->width());
    FTemplateBitmap->setHeight(Image2->height());
    FTemplateBitmap->setPalette(CreatePalette(grayPalette));
    FTemplateBitmap->FillRect(Bounds(0, 0, FTemplateBitmap->Width(), FTemplateBitmap->Height()),
                              clWhite);

    FBufferBitmap = std::make_unique<CanvasBitmap>();
    FBufferBitmap->setWidth(PaintBox1->width());
    FBufferBitmap->setHeight(PaintBox1->height());
    FBufferBitmap->Canvas().Font.Assign({PaintBox1->font(), Qt::black});

    PaintBox1->setControlStyle(PaintBox1->ControlStyle() | csOpaque);
    FTileRects = makeTileRects();
    FTileBitmap->setWidth(TileSize);
    FTileBitmap->setHeight(TileSize);

    ListBox1->setCount(TileCount);
    ListBox1->setItemIndex(0);
    ListBox1Click(ListBox1);
}

void TForm1::FormDestroy(QObject* /*Sender*/) {
    FTileBitmap.reset();
    FTemplateBitmap.reset();
    FBufferBitmap.reset();
}

void TForm1::ListBox1Click(QObject* /*Sender*/) {
    // Without the bitmaps (a start-up that failed part-way) there is nothing
    // to select into.
    if (!FTemplateBitmap) {
        return;
    }
    const ComparisonSettings settings = comparisonSettings();
    const bool captured =
        captureTemplate(sourcePicture(), FTileRects, settings.templateRow, settings.smoothTemplate,
                        settings.passes, *FTemplateBitmap);
    if (!captured) {
        return;
    }
    FComparedWith = settings;
    Image2->Picture().Bitmap().Assign(*FTemplateBitmap);
    ListBox1->Repaint();
    offerViewInputs();
}

void TForm1::setSourcePicture(const TBitmap& picture) {
    // Shares the shown picture's pixels, to put back should the template
    // not be taken from the new one.
    const TBitmap previous = Image1->Picture().Bitmap();
    Image1->Picture().Bitmap().Assign(picture);
    try {
        ListBox1Click(ListBox1);
    } catch (...) {
        Image1->Picture().Bitmap().Assign(previous);
        throw;
    }
    PaintBox1->update();
}

void TForm1::Edit1Change(QObject* /*Sender*/) {
    ListBox1Click(ListBox1);
}

void TForm1::CheckBox1Click(QObject* /*Sender*/) {
    ListBox1Click(ListBox1);
}

void TForm1::ListBox1DrawItem(QWidget* /*Control*/, int Index, TRect Rect,
                              TOwnerDrawState /*State*/) {
    if (!FTileBitmap || !FTemplateBitmap) {
        return;
    }
    TCanvas& canvas = ListBox1->Canvas();
    const TRect R = Rect;
    canvas.FillRect(R);

    const TileComparison facts = compareRow(rowComparisonInputs(), Index, *FTileBitmap);
    canvas.BitBlt(R.Left + ImageLeft, R.Top + ImageTop, facts.tile.Width(), facts.tile.Height(),
                  facts.tile, 0, 0);
    canvas.DrawText(IntToStr(Index),
                    TRect{R.Left + IndexLeft, R.Top, R.Left + IndexRight, R.Bottom},
                    DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    canvas.DrawText(fromCoreText(facts.resultText),
                    TRect{R.Left + ResultLeft, R.Top, R.Right, R.Bottom},
                    DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void TForm1::PaintBox1Paint(QObject* /*Sender*/) {
    // A start-up that failed before the buffer had its size leaves nothing to
    // draw into; the pane then stays as it is rather than failing at every paint.
    if (!FBufferBitmap || FBufferBitmap->Width() == 0 || FBufferBitmap->Height() == 0) {
        return;
    }
    {
        const BitmapCanvasScope handle(*FBufferBitmap);
        TCanvas& canvas = FBufferBitmap->Canvas();
        canvas.Draw(0, 0, sourcePicture());
        canvas.Pen.Color = toQColor(clRed);
        canvas.Font.Color = toQColor(clRed);
        const int previousMode = canvas.SetBkMode(TRANSPARENT);
        for (int i = 0; i < TileCount; ++i) {
            const TRect& tile = FTileRects[static_cast<std::size_t>(i)];
            const std::array<TPoint, 5> outline{{{tile.Left, tile.Top},
                                                 {tile.Left, tile.Bottom},
                                                 {tile.Right, tile.Bottom},
                                                 {tile.Right, tile.Top},
                                                 {tile.Left, tile.Top}}};
            canvas.Polyline(outline);
            canvas.DrawText(IntToStr(i), tile, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
        canvas.SetBkMode(previousMode);
        canvas.Font.Color = toQColor(clBlack);
        canvas.Pen.Color = toQColor(clBlack);
    }
    PaintBox1->Canvas().BitBlt(0, 0, PaintBox1->width(), PaintBox1->height(),
                               FBufferBitmap->bitmap(), 0, 0);
}

} // namespace niteiru
