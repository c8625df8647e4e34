// A tool tip pinned into a window of its own, by a click, by its key or from
// a menu, several at once, following every change until it is closed; the
// pixel under the pointer or the arrow keys told with its arithmetic,
// against sums worked out here; every tile across the passes against the
// rows' own scores.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "bitmaps/gray_bitmaps.h"
#include "drawing/picture_panel.h"
#include "every_tile/every_tile_chart.h"
#include "every_tile/every_tile_view.h"
#include "list_box.h"
#include "pinned/pinned_view.h"
#include "qt_geometry.h"
#include "score.h"
#include "unit1.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

using namespace niteiru;
namespace ex = niteiru::expected;

// Drives the application's main window through clicks, keys, menus and settings, and compares the
// pinned views, the chart and the search window with expected values reckoned separately. rowProbe
// and sideLines rebuild the text for one pixel from work bitmaps, while checkProbeDrawn compares a
// grabbed picture panel with the expected images pixel by pixel. A fresh form is opened before
// each test and torn down after it, so nothing carries over between data rows. The usual order is
// to apply settings, open a view, wait for it with a QTRY macro, and only then read it. Placement
// tests first move the main window and skip themselves where the screen is too small.
Q_DECLARE_METATYPE(niteiru::expected::Settings)
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

// The stored value at (x, y) of a gray work bitmap.
int storedAt(const TBitmap& bitmap, int x, int y) {
    // The outer index is the row, so y comes before x. Neither is checked against the bitmap's
    // size: a caller that reads neighbours must keep away from the edges itself, as sideLines does
    // by returning early for the outer ring.
    return test::valuesOf(bitmap)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

// One side's lines: its value, then, where it was smoothed, the last pass
// over the side as it was one pass before.
QStringList sideLines(const QString& side, const TBitmap& compared, const TBitmap& beforeLast,
                      int passes, QPoint pixel, QStringList* lastPass) {
    // A gray level is the stored value turned round within 0 to 255: stored value 63 is told as
    // gray level 192, and stored value 44 as 211.
    const int stored = storedAt(compared, pixel.x(), pixel.y());
    const QStringList value{QStringLiteral("%1, gray level %2, stored value %3.")
                                .arg(side)
                                .arg(255 - stored)
                                .arg(stored)};
    // An unsmoothed side has no last pass to explain, so it adds one line to lastPass and
    // beforeLast is left unread. The caller can therefore hand in any bitmap for beforeLast when
    // passes is 0.
    if (passes == 0) {
        *lastPass << QStringLiteral("%1 not smoothed.").arg(side);
        return value;
    }
    // The ring is column or row 0 or 39 of a 40 by 40 picture. Returning here also keeps the loops
    // below within the bitmap, since they read one pixel beyond the probed one on each side. Pixel
    // (1, 1) is the first that gets through, and it reads columns and rows 0 to 2.
    const bool ring = pixel.x() == 0 || pixel.y() == 0 || pixel.x() == 39 || pixel.y() == 39;
    if (ring) {
        *lastPass << QStringLiteral("%1, this pixel is on the outer ring, which no pass changes.")
                         .arg(side);
        return value;
    }
    *lastPass << QStringLiteral("%1, stored values before its last pass.").arg(side);
    // The sum takes the 3 by 3 block with the centre counted twice, so the weights add up to 8 + 2
    // = 10, which is why the division is by 10. For rows 0, 0, 0 then 63, 63, 63 then 63, 63, 63
    // the sum is 0 + 252 + 189 = 441; integer division gives 44, and the gray level is 255 - 44 =
    // 211.
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        QStringList values;
        QStringList weights;
        for (int dx = -1; dx <= 1; ++dx) {
            const int weight = dx == 0 && dy == 0 ? 2 : 1;
            const int neighbour = storedAt(beforeLast, pixel.x() + dx, pixel.y() + dy);
            values << QString::number(neighbour);
            weights << QString::number(weight);
            sum += weight * neighbour;
        }
        *lastPass << QStringLiteral("%1, weighted %2.")
                         .arg(values.join(QStringLiteral(", ")),
                              weights.join(QStringLiteral(", ")));
    }
    *lastPass << QStringLiteral("Weighted sum %1.").arg(QLocale().toString(sum));
    *lastPass << QStringLiteral("Divided by 10 and cut toward zero, %1, gray level %2.")
                     .arg(sum / 10)
                     .arg(255 - sum / 10);
    return value;
}

// What the probe of a row's pinned view says of `pixel` under `settings`.
QStringList rowProbe(int row, const ex::Settings& settings, QPoint pixel) {
    // The last pass is explained from the picture one pass earlier, so the same settings are taken
    // with one pass fewer. At 0 passes the count stays 0 instead of turning negative, and
    // sideLines then doesn't look at these bitmaps.
    ex::Settings before = settings;
    before.passes = std::max(0, settings.passes - 1);
    const TBitmap tile = ex::tileFor(row, settings);
    const TBitmap templ = ex::templateFor(settings);
    // Both sides append their explanations here, while their value lines go straight to the
    // result. The finished order is the position, the template's value, the tile's value, the
    // difference, then the template's last pass and the tile's. Calling sideLines for the tile
    // first would swap the lines within both groups.
    QStringList lastPasses;
    QStringList lines{QStringLiteral("Pixel at column %1, row %2.").arg(pixel.x()).arg(pixel.y())};
    // A side that the settings leave unsmoothed counts as 0 passes, whatever the pass count is.
    // With 7 passes and only the template smoothed, the template gets its arithmetic and the tile
    // gets the "not smoothed" line.
    lines << sideLines(QStringLiteral("Template"), templ, ex::templateFor(before),
                       settings.smoothTemplate ? settings.passes : 0, pixel, &lastPasses);
    lines << sideLines(QStringLiteral("Tile %1").arg(row), tile, ex::tileFor(row, before),
                       settings.smoothTiles ? settings.passes : 0, pixel, &lastPasses);
    const int difference =
        std::abs(storedAt(tile, pixel.x(), pixel.y()) - storedAt(templ, pixel.x(), pixel.y()));
    const int sad = sumOfAbsoluteDifferences(tile, templ);
    // The share is left out when the sum is 0, as for the template's own tile with both sides
    // smoothed alike, because it would divide by zero. Otherwise it is 100 times the difference
    // over the sum, with two decimals: a difference of 5 in a sum of 2,000 is told as 0.25
    // percent. QLocale() is the default locale, so the text follows whatever locale the test has
    // set.
    lines << (sad > 0 ? QStringLiteral("Difference %1, %2 percent of the sum %3.")
                            .arg(difference)
                            .arg(QLocale().toString(100.0 * difference / sad, 'f', 2))
                            .arg(QLocale().toString(sad))
                      : QStringLiteral("Difference %1, and the sum is 0.").arg(difference));
    return lines + lastPasses;
}

// Every picture of a row's pinned view as drawn: each pixel of `wanted` a
// block, and where `pixel` is probed, its block framed in white and round
// that in black, a pixel each, drawn over whatever lies there. The first
// difference, or an empty string.
QString checkProbeDrawn(PicturePanel& pictures, const std::array<QImage, 4>& wanted,
                        std::optional<QPoint> pixel) {
    // The scale turns picture pixels into blocks of screen pixels. The pointer tests show its
    // size: an offset of (13, 5) within a picture must land on pixel (6, 2), which fits blocks two
    // pixels wide.
    constexpr int Scale = PicturePanel::PictureScale;
    const QImage shot = pictures.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < pictures.pictureCount() && i < 4; ++i) {
        const QPoint origin = pictures.pictureRect(i).topLeft();
        const QRect area(origin, wanted[static_cast<std::size_t>(i)].size() * Scale);
        // Without a probed pixel both frames stay null rectangles. Those contain no point, so
        // onEdge is false everywhere and the pictures are expected to be plain.
        QRect white;
        QRect black;
        if (pixel) {
            // The frames lie outside the block, so the probed pixel's own colour stays visible.
            // With two-pixel blocks, pixel (5, 2) covers offsets 10 to 11 across and 4 to 5 down;
            // the white frame then runs from 9 to 12 and 3 to 6, and the black one from 8 to 13
            // and 2 to 7.
            const QRect block(origin + *pixel * Scale, QSize(Scale, Scale));
            white = block.adjusted(-1, -1, 1, 1);
            black = block.adjusted(-2, -2, 2, 2);
        }
        // A point is on the edge when it lies in the frame but not in the same frame shrunk by one
        // pixel on each side, which leaves an outline one pixel thick.
        const auto onEdge = [](const QRect& frame, QPoint at) {
            return frame.contains(at) && !frame.adjusted(1, 1, -1, -1).contains(at);
        };
        // The scan goes two pixels beyond the picture because the frame of a pixel on its edge
        // reaches that far out. Points out there that belong to neither frame are passed over, so
        // the panel's background isn't judged.
        for (int y = area.top() - 2; y <= area.bottom() + 2; ++y) {
            for (int x = area.left() - 2; x <= area.right() + 2; ++x) {
                const QPoint at(x, y);
                QRgb colour = 0;
                // The order of the cases follows the drawing order: the frames cover the picture,
                // so they must be asked about before the picture's own colour. Otherwise a frame
                // crossing neighbouring blocks would be compared with the colours underneath it.
                if (onEdge(black, at)) {
                    colour = qRgb(0, 0, 0);
                } else if (onEdge(white, at)) {
                    colour = qRgb(255, 255, 255);
                } else if (area.contains(at)) {
                    colour = wanted[static_cast<std::size_t>(i)].pixel((x - origin.x()) / Scale,
                                                                       (y - origin.y()) / Scale);
                } else {
                    continue;
                }
                // A point outside the grabbed image counts as a difference and is reported with
                // colour 0. A frame that is cut off at the panel's edge therefore fails the check
                // too.
                if (!shot.valid(at) || shot.pixel(at) != colour) {
                    return QStringLiteral("picture %1 at (%2, %3): #%4, not #%5")
                        .arg(i)
                        .arg(x)
                        .arg(y)
                        .arg(shot.valid(at) ? shot.pixel(at) : 0u, 8, 16)
                        .arg(colour, 8, 16);
                }
            }
        }
    }
    return {};
}

// The pointer moved to `at` in `widget`, as the window system tells the
// widget under it; several windows overlap here, and the offscreen screen
// would tell the first one that holds the place.
void movePointer(QWidget& widget, QPoint at) {
    // The event carries both the position in the widget and the matching global one, with no
    // buttons held, so it is a plain hover. sendEvent delivers it before returning, past any
    // lookup of the window under the pointer.
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

} // namespace

// Holds the tests of the pinned views and of the windows opened beside the form, with the helpers
// they share. The form comes from the base class, and the views are looked up among its children
// each time instead of being kept, so a closed or replaced one isn't held on to here.
class PinnedViewTest : public drive::FormTestCase {
    Q_OBJECT

private:
    PicturePanel* toolTip(const char* name) {
        return form().findChild<PicturePanel*>(QLatin1String(name));
    }

    // Only visible views count, so one that was closed drops out whether or not its object still
    // exists. The list follows the order of the form's children, and callers rely on that when
    // they take last() for the view pinned most recently.
    QList<PinnedView*> pinnedViews() {
        QList<PinnedView*> shown;
        for (PinnedView* view : form().findChildren<PinnedView*>()) {
            if (view->isVisible()) {
                shown << view;
            }
        }
        return shown;
    }

    // The child is dereferenced without a check, so a pinned view must have a panel with this
    // object name. Renaming it in the view would crash these tests instead of failing them.
    static PicturePanel& picturesOf(PinnedView& view) {
        return *view.findChild<PicturePanel*>(QStringLiteral("pinnedPictures"));
    }

    // The result is in the coordinates of the list's viewport, which is why callers pair it with
    // viewport() and not with the list box. It depends on how far the list is scrolled, so the row
    // should be scrolled into view first.
    QPoint rowCentre(int row) { return toQRect(form().ListBox1->ItemRect(row)).center(); }

    // The free part of screen `index`, when there is such a screen of at
    // least `size`; else an empty rectangle.
    static QRect screenOfAtLeast(int index, QSize size) {
        // A missing screen and one that is too small give the same empty rectangle, so a caller
        // needs a single isEmpty() test to skip. The available geometry leaves out space the
        // desktop reserves, such as a task bar.
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (index >= screens.size()) {
            return {};
        }
        const QRect free = screens[index]->availableGeometry();
        return free.width() >= size.width() && free.height() >= size.height() ? free : QRect();
    }

    // The row's pinned view, from the list's menu.
    PinnedView* pinRowFromTheMenu(int row) {
        // Scrolling has to come before rowCentre is worked out, or the menu would be asked for at
        // a place where the row isn't. Row 70, for one, is used by a test and needn't be in view
        // at the start.
        form().ListBox1->ensureVisible(row);
        const int before = static_cast<int>(pinnedViews().size());
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), rowCentre(row),
                                     QStringLiteral("pinRowView"));
        const QList<PinnedView*> views = pinnedViews();
        // Exactly one more visible view must be there as soon as the menu has been used; otherwise
        // the result is null and the caller's QVERIFY stops the test. There is no waiting here, so
        // a view that opened later would count as a failure.
        return views.size() == before + 1 ? views.last() : nullptr;
    }

    // The pinned view's pictures against the tool tip's, but for the tool
    // tip's last line, which tells how to pin it.
    static QString checkSameView(PinnedView& view, const PicturePanel::Content& toolTip) {
        const PicturePanel::Content& pinned = picturesOf(view).content();
        // The lines are copied so that the hint can be dropped without touching the caller's
        // content. The list must not be empty, which holds for a tool tip's content because it
        // ends with that hint.
        QStringList lines = toolTip.lines;
        lines.removeLast();
        if (pinned.name != toolTip.name || pinned.lines != lines ||
            pinned.pictures.size() != toolTip.pictures.size()) {
            return QStringLiteral("the pinned view shows %1").arg(pinned.lines.join(" | "));
        }
        // The window title is the content's name without its last character, so both are checked
        // from one string. A name of a single character would leave an empty title.
        QString title = toolTip.name;
        title.chop(1);
        return view.windowTitle() == title ? QString()
                                           : QStringLiteral("titled %1").arg(view.windowTitle());
    }

private slots:
    void init() { QVERIFY(openForm()); }

    // The views are deleted before the form closes, hidden ones included, so this asks
    // findChildren directly and not pinnedViews(). Deleting while looping is sound because
    // findChildren returns a list of its own, which doesn't shrink as children go.
    void cleanup() {
        for (PinnedView* view : form().findChildren<PinnedView*>()) {
            delete view;
        }
        closeForm();
    }

    void aRowsViewIsPinnedByAClickByItsKeyAndFromTheMenu() {
        drive::applySettings(form(), ex::Settings{0, 2, true, true});
        // The pointer's tool tip pins with a click on it.
        drive::restPointer(*form().ListBox1->viewport(), rowCentre(3));
        PicturePanel* tip = toolTip("differenceToolTip");
        QVERIFY(tip != nullptr);
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(tip->content().lines.last(), QStringLiteral("Click this view to pin it."));
        // The content is copied before the click, since the same tool tip panel is used again
        // further down for another row. A reference would then show whatever the panel holds at
        // that time.
        const PicturePanel::Content clicked = tip->content();
        QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(pinnedViews().size(), 1);
        QVERIFY(!tip->isVisible());
        QCOMPARE(checkSameView(*pinnedViews().first(), clicked), QString());

        // Opened from the keyboard, it pins with P.
        form().activateWindow();
        // Pinning has opened another window, so the form is made active again first. In an
        // inactive window setFocus only notes which widget is to have the focus, and the list
        // wouldn't really hold it when the keys arrive.
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        form().ListBox1->setFocus();
        QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier);
        QTest::keyClick(form().ListBox1, Qt::Key_Down);
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(tip->content().lines.last(), QStringLiteral("Press P to pin this view."));
        const PicturePanel::Content pressed = tip->content();
        QTest::keyClick(form().ListBox1, Qt::Key_P);
        QTRY_COMPARE(pinnedViews().size(), 2);
        QVERIFY(!tip->isVisible());
        QCOMPARE(checkSameView(*pinnedViews().last(), pressed), QString());

        // From the list's menu; the three stand side by side.
        PinnedView* fromMenu = pinRowFromTheMenu(7);
        QVERIFY(fromMenu != nullptr);
        // The expected title is worked out from default Settings, not from the ones applied above.
        // The line holds only as long as the defaults give row 7 the same result as row 0 for
        // template, 2 passes and both sides smoothed.
        QCOMPARE(
            fromMenu->windowTitle(),
            QStringLiteral("Tile 7, %1").arg(ex::resultTextFor(7, ex::Settings{}, ".").trimmed()));
        QCOMPARE(pinnedViews().size(), 3);
    }

    void aPinnedViewFollowsEveryChangeUntilItIsClosed() {
        PinnedView* first = pinRowFromTheMenu(4);
        PinnedView* second = pinRowFromTheMenu(9);
        QVERIFY(first != nullptr && second != nullptr);
        // The fields of Settings are, in order, the template's row, the number of passes, whether
        // the tiles are smoothed and whether the template is. The two sets differ in all four, so
        // a view that missed any one of these changes would have a chance to show it.
        for (const ex::Settings& settings :
             {ex::Settings{12, 5, true, false}, ex::Settings{40, 0, false, true}}) {
            drive::applySettings(form(), settings);
            for (const auto& [view, row] : {std::pair{first, 4}, std::pair{second, 9}}) {
                const QString name = ex::rowName(ex::rowNumbersFor(row, settings), ".");
                QTRY_COMPARE(picturesOf(*view).content().name, name);
            }
        }
        // Escape closes the one with the focus; its close button the other.
        first->activateWindow();
        // Escape is sent to the pictures inside the first view, so the view must handle a key that
        // its child was given. Only one view may go: the count falls from 2 to 1, and the second
        // is then still there to be closed through close().
        QVERIFY(QTest::qWaitForWindowActive(first));
        QTest::keyClick(&picturesOf(*first), Qt::Key_Escape);
        QTRY_COMPARE(pinnedViews().size(), 1);
        QVERIFY(second->close());
        QTRY_VERIFY(pinnedViews().isEmpty());
    }

    // Each row names the settings, the tile, the pixel, which of the four pictures the pointer is
    // on, and the locale. The picture shouldn't matter to the text, so the rows spread over
    // indices 0 to 3 and share one way of working out the answer.
    void theProbeTellsAPixelsArithmetic_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("locale");
        QTest::newRow("both smoothed, inside")
            << ex::Settings{0, 2, true, true} << 3 << QPoint(20, 28) << 0 << "";
        QTest::newRow("on the ring")
            << ex::Settings{0, 2, true, true} << 3 << QPoint(0, 17) << 1 << "";
        // At (39, 39) the Right key later in the test has nowhere to go, so the column stays 39,
        // and Up leads to (39, 38), which is still on the ring.
        QTest::newRow("the corner")
            << ex::Settings{5, 4, true, true} << 60 << QPoint(39, 39) << 2 << "";
        // Pixel (1, 1) is the innermost corner that a pass changes, and its 3 by 3 block takes in
        // ring pixels. With 1 pass the values before the last pass are the unsmoothed ones, and
        // the change of settings at the end goes down to 0 passes.
        QTest::newRow("tiles only")
            << ex::Settings{10, 1, true, false} << 11 << QPoint(1, 1) << 3 << "";
        QTest::newRow("template only")
            << ex::Settings{33, 7, false, true} << 70 << QPoint(38, 5) << 1 << "";
        QTest::newRow("no passes")
            << ex::Settings{0, 0, true, true} << 8 << QPoint(12, 30) << 0 << "";
        // Tile 0 against template 0, both smoothed, gives a sum of 0 and so the other wording of
        // the difference line, without a percentage.
        QTest::newRow("the template's own tile")
            << ex::Settings{0, 3, true, true} << 0 << QPoint(6, 2) << 2 << "";
        // The share of the sum with a decimal comma, the sums with the
        // locale's digit groups.
        QTest::newRow("a decimal comma")
            << ex::Settings{0, 2, true, true} << 3 << QPoint(20, 28) << 0 << "de_DE";
    }

    void theProbeTellsAPixelsArithmetic() {
        QFETCH(ex::Settings, settings);
        QFETCH(int, row);
        QFETCH(QPoint, pixel);
        QFETCH(int, picture);
        QFETCH(QString, locale);
        // The locale is changed before the settings are applied and the view is pinned, and the
        // object lives until the test returns. The view's text and the expected text from rowProbe
        // are thus formed under the same default locale.
        const drive::ChangedLocale inLocale(form(), locale);
        drive::applySettings(form(), settings);
        PinnedView* view = pinRowFromTheMenu(row);
        QVERIFY(view != nullptr);
        PicturePanel& pictures = picturesOf(*view);
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("probeText"))->text(),
                 QStringLiteral("Point at a pixel, or use the arrow keys."));

        // The pointer on the pixel's block in any of the four pictures.
        const QPoint block = pictures.pictureRect(picture).topLeft() +
                             pixel * PicturePanel::PictureScale + QPoint(1, 1);
        movePointer(pictures, block);
        QTRY_COMPARE(view->probedPixel(), std::optional<QPoint>(pixel));
        const QStringList wanted = rowProbe(row, settings, pixel);
        QCOMPARE(view->probeLines(), wanted);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("probeText"))->text(),
                 wanted.join(QLatin1Char('\n')));
        // The comparison above would also pass if both sides ignored the locale, so the German
        // form is asked for outright: a comma before two decimals, and a point before the last
        // three digits of the sum. The sum must have at least four digits for this to match.
        if (locale == QLatin1String("de_DE")) {
            QVERIFY2(QRegularExpression(
                         QStringLiteral(" \\d+,\\d\\d percent of the sum \\d+\\.\\d{3}\\."))
                         .match(view->probeLines().join(QLatin1Char(' ')))
                         .hasMatch(),
                     qPrintable(view->probeLines().join(QLatin1Char(' '))));
        }
        // A screen reader gets the same lines as the label, joined by spaces instead of line
        // breaks. The joined text is also passed through the check for symbols that would be
        // spoken as words, which must find none.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&pictures);
        QCOMPARE(accessible->text(QAccessible::Description), wanted.join(QLatin1Char(' ')));
        QCOMPARE(ex::symbolSpokenAsAWord(wanted.join(QLatin1Char(' '))), QString());

        // The pixel is outlined in every picture, just outside its block.
        const QImage shot = pictures.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < pictures.pictureCount(); ++i) {
            // This is the black frame's top left corner, two pixels up and left of the block. It
            // is looked at only where it falls inside the grabbed image; the full comparison that
            // follows covers the rest of the frame and the pictures under it.
            const QPoint corner = pictures.pictureRect(i).topLeft() +
                                  pixel * PicturePanel::PictureScale - QPoint(2, 2);
            if (QRect(QPoint(0, 0), shot.size()).contains(corner)) {
                QCOMPARE(QColor(shot.pixel(corner)), QColor(Qt::black));
            }
        }
        QCOMPARE(checkProbeDrawn(pictures, ex::rowViewPicturesFor(row, settings), pixel),
                 QString());

        // The arrow keys move it, as far as the pictures' edge.
        pictures.setFocus();
        // The expected positions are clamped to 0 and 39, just as the probe has to be. From (20,
        // 28) the keys lead to (21, 28) and then (21, 27); from (39, 39) Right changes nothing and
        // Up gives (39, 38).
        const int right = std::min(pixel.x() + 1, 39);
        QTest::keyClick(&pictures, Qt::Key_Right);
        QCOMPARE(view->probedPixel(), std::optional<QPoint>(QPoint(right, pixel.y())));
        QCOMPARE(view->probeLines(), rowProbe(row, settings, QPoint(right, pixel.y())));
        QTest::keyClick(&pictures, Qt::Key_Up);
        const QPoint up(right, std::max(pixel.y() - 1, 0));
        QCOMPARE(view->probedPixel(), std::optional<QPoint>(up));

        // A change of settings probes the same pixel afresh.
        ex::Settings changed = settings;
        // The new pass count always differs from the old one and never goes below 0: 0 becomes 3,
        // 1 becomes 0 and 7 becomes 6. No pointer or key event follows, so the text can only
        // become right if the view probes its remembered pixel again by itself.
        changed.passes = settings.passes == 0 ? 3 : settings.passes - 1;
        drive::applySettings(form(), changed);
        QTRY_COMPARE(view->probeLines(), rowProbe(row, changed, up));
    }

    // A missing `from` stands for a view that hasn't been probed yet, which needs the optional
    // type declared as a metatype at the top. Keys travel as int and are cast back to Qt::Key when
    // pressed.
    void theArrowKeysMoveTheProbe_data() {
        QTest::addColumn<std::optional<QPoint>>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("to");
        const std::optional<QPoint> none;
        // Before any pixel is probed, any arrow key probes the top left one.
        QTest::newRow("the first key, Left") << none << int(Qt::Key_Left) << QPoint(0, 0);
        QTest::newRow("the first key, Down") << none << int(Qt::Key_Down) << QPoint(0, 0);
        const std::optional<QPoint> inside = QPoint(20, 13);
        QTest::newRow("Left") << inside << int(Qt::Key_Left) << QPoint(19, 13);
        QTest::newRow("Right") << inside << int(Qt::Key_Right) << QPoint(21, 13);
        QTest::newRow("Up") << inside << int(Qt::Key_Up) << QPoint(20, 12);
        QTest::newRow("Down") << inside << int(Qt::Key_Down) << QPoint(20, 14);
        // Onto the outer ring, and on at the edges, where they stay.
        QTest::newRow("Left onto the ring")
            << std::optional(QPoint(1, 30)) << int(Qt::Key_Left) << QPoint(0, 30);
        QTest::newRow("Right onto the ring")
            << std::optional(QPoint(38, 7)) << int(Qt::Key_Right) << QPoint(39, 7);
        QTest::newRow("Up onto the ring")
            << std::optional(QPoint(9, 1)) << int(Qt::Key_Up) << QPoint(9, 0);
        QTest::newRow("Down onto the ring")
            << std::optional(QPoint(26, 38)) << int(Qt::Key_Down) << QPoint(26, 39);
        QTest::newRow("Left at the left edge")
            << std::optional(QPoint(0, 30)) << int(Qt::Key_Left) << QPoint(0, 30);
        QTest::newRow("Right at the right edge")
            << std::optional(QPoint(39, 7)) << int(Qt::Key_Right) << QPoint(39, 7);
        QTest::newRow("Up at the top edge")
            << std::optional(QPoint(9, 0)) << int(Qt::Key_Up) << QPoint(9, 0);
        QTest::newRow("Down at the bottom edge")
            << std::optional(QPoint(26, 39)) << int(Qt::Key_Down) << QPoint(26, 39);
        QTest::newRow("Up in the top left corner")
            << std::optional(QPoint(0, 0)) << int(Qt::Key_Up) << QPoint(0, 0);
        QTest::newRow("Left in the top left corner")
            << std::optional(QPoint(0, 0)) << int(Qt::Key_Left) << QPoint(0, 0);
        QTest::newRow("Right in the bottom right corner")
            << std::optional(QPoint(39, 39)) << int(Qt::Key_Right) << QPoint(39, 39);
        QTest::newRow("Down in the bottom right corner")
            << std::optional(QPoint(39, 39)) << int(Qt::Key_Down) << QPoint(39, 39);
        // In a corner only the keys pointing outward are held back. At (39, 0) Left still moves to
        // (38, 0), so a check that froze the probe whenever it touched an edge would fail here.
        QTest::newRow("Left in the top right corner")
            << std::optional(QPoint(39, 0)) << int(Qt::Key_Left) << QPoint(38, 0);
        QTest::newRow("Up in the bottom left corner")
            << std::optional(QPoint(0, 39)) << int(Qt::Key_Up) << QPoint(0, 38);
    }

    // Each arrow key moves the probed pixel one step its way, within the
    // pictures: the text, what a screen reader reads and the frame in every
    // picture all tell the new pixel.
    void theArrowKeysMoveTheProbe() {
        QFETCH(std::optional<QPoint>, from);
        QFETCH(int, key);
        QFETCH(QPoint, to);
        const ex::Settings settings{5, 3, true, true};
        constexpr int Row = 16;
        drive::applySettings(form(), settings);
        PinnedView* view = pinRowFromTheMenu(Row);
        QVERIFY(view != nullptr);
        PicturePanel& pictures = picturesOf(*view);
        // The pointer is placed only when a starting pixel is given, here on the very first screen
        // pixel of the block in the third picture. Waiting for the probe to arrive matters,
        // because the key that follows moves from wherever the probe is at that moment.
        if (from) {
            movePointer(pictures,
                        pictures.pictureRect(2).topLeft() + *from * PicturePanel::PictureScale);
            QTRY_COMPARE(view->probedPixel(), from);
        }
        pictures.setFocus();
        QTest::keyClick(&pictures, static_cast<Qt::Key>(key));
        QCOMPARE(view->probedPixel(), std::optional<QPoint>(to));
        const QStringList wanted = rowProbe(Row, settings, to);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("probeText"))->text(),
                 wanted.join(QLatin1Char('\n')));
        QCOMPARE(QAccessible::queryAccessibleInterface(&pictures)->text(QAccessible::Description),
                 wanted.join(QLatin1Char(' ')));
        QCOMPARE(checkProbeDrawn(pictures, ex::rowViewPicturesFor(Row, settings), to), QString());
    }

    // The template's pinned view: its two pictures probed alike.
    void theArrowKeysMoveTheTemplatesProbe() {
        drive::applySettings(form(), ex::Settings{0, 1, true, true});
        drive::chooseFromContextMenu(form(), *form().Image2, QPoint(10, 10),
                                     QStringLiteral("pinTemplateView"));
        QTRY_COMPARE(pinnedViews().size(), 1);
        PinnedView* view = pinnedViews().first();
        PicturePanel& pictures = picturesOf(*view);
        // Offset (13, 5) halves to (6, 2) with the remainders dropped, in the first of the two
        // pictures. Left must then give (5, 2).
        movePointer(pictures, pictures.pictureRect(0).topLeft() + QPoint(13, 5));
        QTRY_COMPARE(view->probedPixel(), std::optional<QPoint>(QPoint(6, 2)));
        pictures.setFocus();
        QTest::keyClick(&pictures, Qt::Key_Left);
        QCOMPARE(view->probedPixel(), std::optional<QPoint>(QPoint(5, 2)));
        // The README's pixel.
        QCOMPARE(view->probeLines().mid(1, 2),
                 (QStringList{QStringLiteral("Before smoothing, gray level 192, stored value 63."),
                              QStringLiteral("After 1 pass, gray level 211, stored value 44.")}));
        // From (5, 2) the path is (5, 3), (6, 3), (6, 2) and (6, 1), so each key has to start from
        // where the one before it ended.
        QTest::keyClick(&pictures, Qt::Key_Down);
        QTest::keyClick(&pictures, Qt::Key_Right);
        QTest::keyClick(&pictures, Qt::Key_Up);
        QTest::keyClick(&pictures, Qt::Key_Up);
        QCOMPARE(view->probedPixel(), std::optional<QPoint>(QPoint(6, 1)));
        QCOMPARE(view->probeLines().front(), QStringLiteral("Pixel at column 6, row 1."));
    }

    void aPinnedViewIsWhollyOnTheScreenWhereverItOpens_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QPoint>("edge");
        const QStringList ways{QStringLiteral("the list's menu"),
                               QStringLiteral("the template's menu"),
                               QStringLiteral("a click on a row's tool tip"),
                               QStringLiteral("P in the template's tool tip")};
        // Where on the screen the place it opens at lies: -1 the low edge,
        // 1 the high one, 0 the middle, across and down.
        const std::pair<const char*, std::pair<int, QPoint>> places[] = {
            {"the right edge", {0, QPoint(1, 0)}},
            {"the bottom edge", {0, QPoint(0, 1)}},
            {"the bottom right corner", {0, QPoint(1, 1)}},
            {"the top left corner", {0, QPoint(-1, -1)}},
            {"the second screen's right edge", {1, QPoint(1, 0)}},
            {"the second screen's bottom left corner", {1, QPoint(-1, 1)}},
        };
        // The four ways and six places are crossed into 24 rows. The way is passed as its plain
        // text, and the test below picks its steps by comparing that text, so the wording here and
        // there must change together.
        for (const QString& way : ways) {
            for (const auto& [name, place] : places) {
                QTest::addRow("%s, %s", qPrintable(way), name)
                    << way << place.first << place.second;
            }
        }
    }

    // Wherever it opens, a pinned view stands wholly on the screen where it
    // was asked to open, however it was pinned.
    void aPinnedViewIsWhollyOnTheScreenWhereverItOpens() {
        QFETCH(QString, way);
        QFETCH(int, screen);
        QFETCH(QPoint, edge);
        const QRect free = screenOfAtLeast(screen, QSize(1200, 900));
        if (free.isEmpty()) {
            QSKIP("a pinned view is wider than this screen; ctest runs this on two large ones");
        }
        // The word "template" in the way's text decides what is used as the anchor: Image2 for two
        // of the ways, the list for the other two. A new way that mentions the template for
        // another reason would be taken for one of its own.
        const bool ofTheTemplate = way.contains(QStringLiteral("template"));
        constexpr int Row = 6;
        // The cast gives both branches of the conditional the type QWidget&, which it needs to
        // yield a reference to one of the two widgets.
        QWidget& anchor =
            ofTheTemplate ? static_cast<QWidget&>(*form().Image2) : *form().ListBox1->viewport();
        const QPoint at = ofTheTemplate ? QPoint(10, 10) : rowCentre(Row);
        // The window at the top left corner itself, else with the place at
        // the edge.
        const QPoint wanted(edge.x() > 0 ? free.right() - 5 : free.center().x(),
                            edge.y() > 0 ? free.bottom() - 5 : free.center().y());
        // The window moves by the distance between where the anchor's place is and where it should
        // be. If the place is at (300, 200) and should be at (1914, 500), the window moves by
        // (1614, 300), and frame and layout needn't be known.
        form().move(form().pos() + wanted - anchor.mapToGlobal(at));
        if (edge.x() < 0 || edge.y() < 0) {
            // For a low edge the window's own corner goes to the edge of the screen, and the other
            // coordinate keeps what the move above gave it. In the second screen's bottom left
            // corner x becomes the screen's left, while y still has the place near the bottom.
            form().move(edge.x() < 0 ? free.left() : form().x(),
                        edge.y() < 0 ? free.top() : form().y());
        }
        QTRY_VERIFY(free.contains(anchor.mapToGlobal(at)));

        // Where the view is asked to open: at the menu's place, or where
        // the tool tip that it pins stood.
        QPoint asked = anchor.mapToGlobal(at);
        if (way == QLatin1String("the list's menu")) {
            QVERIFY(pinRowFromTheMenu(Row) != nullptr);
        } else if (way == QLatin1String("the template's menu")) {
            drive::chooseFromContextMenu(form(), anchor, at, QStringLiteral("pinTemplateView"));
        } else if (way == QLatin1String("a click on a row's tool tip")) {
            drive::restPointer(anchor, at);
            PicturePanel* tip = toolTip("differenceToolTip");
            QTRY_VERIFY(tip->isVisible());
            asked = tip->pos();
            QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
        } else {
            form().ListBox1->setFocus();
            QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
            PicturePanel* tip = toolTip("templateToolTip");
            QTRY_VERIFY(tip->isVisible());
            asked = tip->pos();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
        }
        QTRY_COMPARE(pinnedViews().size(), 1);
        // The screen is looked up from the asked place and not taken from `free`, as a tool tip
        // can stand somewhere other than its anchor. The frame geometry is compared, so the title
        // bar and borders must fit as well as the contents.
        const QRect onScreen = QGuiApplication::screenAt(asked)->availableGeometry();
        const QRect view = pinnedViews().first()->frameGeometry();
        QVERIFY2(onScreen.contains(view), qPrintable(QStringLiteral("the view at %1, %2, %3 by %4")
                                                         .arg(view.x())
                                                         .arg(view.y())
                                                         .arg(view.width())
                                                         .arg(view.height())));
    }

    void theViewsBesideTheWindowStayOnItsScreen_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QPoint>("corner");
        // Two windows, two screens and four corners make 16 rows. A corner is told by signs, as
        // with the edges above: -1 is left or top, 1 is right or bottom.
        for (const char* view : {"everyTileWindow", "searchPanel"}) {
            for (int screen = 0; screen < 2; ++screen) {
                for (const QPoint corner :
                     {QPoint(-1, -1), QPoint(1, -1), QPoint(1, 1), QPoint(-1, 1)}) {
                    QTest::addRow("%s, screen %d, corner %d %d", view, screen, corner.x(),
                                  corner.y())
                        << QString::fromLatin1(view) << screen << corner;
                }
            }
        }
    }

    // Every tile across the passes and the search's window open beside the
    // main window, wholly on its screen, in whichever corner of which screen
    // it stands.
    void theViewsBesideTheWindowStayOnItsScreen() {
        QFETCH(QString, view);
        QFETCH(int, screen);
        QFETCH(QPoint, corner);
        const QRect free = screenOfAtLeast(screen, QSize(1200, 900));
        if (free.isEmpty()) {
            QSKIP("every tile across the passes is wider than this screen; ctest runs this on two "
                  "large ones");
        }
        const QSize size = form().frameGeometry().size();
        // move() places the window's frame, so the frame's size is subtracted. QRect::right() is
        // the last column inside, hence the + 1: with a last column of 1919 and a frame 800 wide,
        // x is 1120 and the frame ends exactly at 1919.
        form().move(corner.x() < 0 ? free.left() : free.right() + 1 - size.width(),
                    corner.y() < 0 ? free.top() : free.bottom() + 1 - size.height());
        QTRY_VERIFY(free.contains(form().frameGeometry()));
        QWidget* window = nullptr;
        if (view == QLatin1String("everyTileWindow")) {
            drive::chooseFromContextMenu(form(), *form().Image2, QPoint(10, 10),
                                         QStringLiteral("everyTileAcrossPasses"));
        } else {
            QTest::keyClick(form().ListBox1, Qt::Key_F, Qt::ControlModifier);
        }
        // The search for the window is part of the condition, so it is repeated on every try. A
        // window that is created only some time after the menu or key is still found, and the
        // pointer is set when the loop ends.
        QTRY_VERIFY((window = form().findChild<QWidget*>(view)) != nullptr && window->isVisible());
        const QRect placed = window->frameGeometry();
        QVERIFY2(free.contains(placed), qPrintable(QStringLiteral("at %1, %2, %3 by %4")
                                                       .arg(placed.x())
                                                       .arg(placed.y())
                                                       .arg(placed.width())
                                                       .arg(placed.height())));
    }

    void theViewsBesideTheWindowStandWhereTheyJustFit_data() {
        QTest::addColumn<QString>("view");
        QTest::newRow("every tile across the passes") << "everyTileWindow";
        QTest::newRow("the search's window") << "searchPanel";
    }

    // The main window at each place from where a view just has room on its
    // right to where it just has none: the view, frame and all, stays wholly
    // on the screen.
    void theViewsBesideTheWindowStandWhereTheyJustFit() {
        QFETCH(QString, view);
        const QRect free = screenOfAtLeast(0, QSize(1200, 900));
        if (free.isEmpty()) {
            QSKIP("every tile across the passes is wider than this screen; ctest runs this on two "
                  "large ones");
        }
        // The view, once it shows; null when it does not.
        const auto open = [&]() -> QWidget* {
            if (view == QLatin1String("everyTileWindow")) {
                drive::chooseFromContextMenu(form(), *form().Image2, QPoint(10, 10),
                                             QStringLiteral("everyTileAcrossPasses"));
            } else {
                QTest::keyClick(form().ListBox1, Qt::Key_F, Qt::ControlModifier);
            }
            QWidget* window = form().findChild<QWidget*>(view);
            return window != nullptr && QTest::qWaitFor([window] { return window->isVisible(); })
                       ? window
                       : nullptr;
        };
        form().move(free.left(), free.top() + 100);
        QWidget* window = open();
        QVERIFY(window != nullptr);
        // The first opening, with the form at the far left, only serves to measure the view with
        // and without its frame. The difference between the two widths is what the loop below has
        // to sweep across.
        const int framed = window->frameGeometry().width();
        const int unframed = window->width();
        // Each time in a new window, whose view has never been framed; in
        // steps narrower than a frame is wide.
        for (int room = unframed; room <= framed + 16; room += 2) {
            QVERIFY(openForm());
            // The position leaves exactly `room` columns free to the right of the form. The
            // frame's last column comes to free.right() - room, which the next line waits for
            // before the view is opened, so the view is placed against the final position.
            form().move(free.right() + 1 - room - form().frameGeometry().width(), free.top() + 100);
            QTRY_COMPARE(form().frameGeometry().right(), free.right() - room);
            window = open();
            QVERIFY(window != nullptr);
            const QRect placed = window->frameGeometry();
            QVERIFY2(free.contains(placed),
                     qPrintable(QStringLiteral("%1 pixels right of the window, the view at %2, %3, "
                                               "%4 by %5")
                                    .arg(room)
                                    .arg(placed.x())
                                    .arg(placed.y())
                                    .arg(placed.width())
                                    .arg(placed.height())));
        }
    }

    // Within each row the template's tile and the number of the tile looked at stay the same, and
    // only passes or smoothing change. The growth therefore comes from what the view has to show,
    // not from another subject.
    void aPinnedViewThatGrowsStaysOnTheScreen_data() {
        QTest::addColumn<bool>("ofTheTemplate");
        QTest::addColumn<QPoint>("edge");
        QTest::addColumn<ex::Settings>("before");
        QTest::addColumn<ex::Settings>("after");
        // The template's view gains a picture, a row's view the lines of
        // both sides' last passes.
        QTest::newRow("the template's view at the right edge")
            << true << QPoint(1, 0) << ex::Settings{12, 0, true, true}
            << ex::Settings{12, 3, true, true};
        QTest::newRow("the template's view in the bottom right corner")
            << true << QPoint(1, 1) << ex::Settings{12, 5, false, false}
            << ex::Settings{12, 5, false, true};
        QTest::newRow("a row's view at the bottom edge")
            << false << QPoint(0, 1) << ex::Settings{30, 4, false, false}
            << ex::Settings{30, 4, true, true};
    }

    // Pinned near the screen's edge, a view that grows with what it shows
    // stays wholly on the screen.
    void aPinnedViewThatGrowsStaysOnTheScreen() {
        QFETCH(bool, ofTheTemplate);
        QFETCH(QPoint, edge);
        QFETCH(ex::Settings, before);
        QFETCH(ex::Settings, after);
        const QRect free = screenOfAtLeast(0, QSize(1200, 900));
        if (free.isEmpty()) {
            QSKIP("a pinned view is wider than this screen; ctest runs this on two large ones");
        }
        // The smaller settings must be in force before pinning, so that the view finds its place
        // at its small size and has to grow afterwards where it stands.
        drive::applySettings(form(), before);
        constexpr int Row = 3;
        QWidget& anchor =
            ofTheTemplate ? static_cast<QWidget&>(*form().Image2) : *form().ListBox1->viewport();
        const QPoint at = ofTheTemplate ? QPoint(10, 10) : rowCentre(Row);
        const QPoint wanted(edge.x() > 0 ? free.right() - 5 : free.center().x(),
                            edge.y() > 0 ? free.bottom() - 5 : free.center().y());
        form().move(form().pos() + wanted - anchor.mapToGlobal(at));
        // The place must be met exactly here, unlike in the test of opening places, as no row asks
        // for a low edge and the window isn't moved a second time.
        QTRY_COMPARE(anchor.mapToGlobal(at), wanted);
        if (ofTheTemplate) {
            drive::chooseFromContextMenu(form(), anchor, at, QStringLiteral("pinTemplateView"));
        } else {
            QVERIFY(pinRowFromTheMenu(Row) != nullptr);
        }
        QTRY_COMPARE(pinnedViews().size(), 1);
        PinnedView* view = pinnedViews().first();
        QVERIFY(free.contains(view->frameGeometry()));
        const QSize small = view->frameGeometry().size();
        drive::applySettings(form(), after);
        // The growth has to be seen before the placement is judged. Without this wait the old,
        // smaller geometry could be compared and would pass, since it was already found to be on
        // the screen.
        QTRY_VERIFY2(view->frameGeometry().width() > small.width() ||
                         view->frameGeometry().height() > small.height(),
                     "the view kept its size");
        const QRect grown = view->frameGeometry();
        QVERIFY2(free.contains(grown), qPrintable(QStringLiteral("the view at %1, %2, %3 by %4")
                                                      .arg(grown.x())
                                                      .arg(grown.y())
                                                      .arg(grown.width())
                                                      .arg(grown.height())));
    }

    void theTemplatesViewIsPinnedAndOpensEveryTile() {
        const ex::Settings settings{0, 1, true, true};
        drive::applySettings(form(), settings);
        QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        PicturePanel* tip = toolTip("templateToolTip");
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(
            tip->content().lines.last(),
            QStringLiteral("Press P to pin this view, or A to see every tile across the passes."));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
        QTRY_COMPARE(pinnedViews().size(), 1);
        PinnedView* view = pinnedViews().first();
        QCOMPARE(view->windowTitle(), QStringLiteral("Template, tile 0"));

        // The README's pixel, before and after the template's one pass.
        PicturePanel& pictures = picturesOf(*view);
        // Offset (11, 5) in the second picture halves to pixel (5, 2), so the picture after
        // smoothing must answer for the same pixel as the one before it.
        movePointer(pictures, pictures.pictureRect(1).topLeft() + QPoint(11, 5));
        QTRY_COMPARE(view->probedPixel(), std::optional<QPoint>(QPoint(5, 2)));
        // These lines are written out by hand instead of coming from sideLines, which makes them a
        // check on the shared reckoning too. The middle row gives 63 + 126 + 63 = 252, the lower
        // one 189, together 441; cut to 44, that is gray level 211.
        QCOMPARE(view->probeLines(),
                 (QStringList{QStringLiteral("Pixel at column 5, row 2."),
                              QStringLiteral("Before smoothing, gray level 192, stored value 63."),
                              QStringLiteral("After 1 pass, gray level 211, stored value 44."),
                              QStringLiteral("Template, stored values before its last pass."),
                              QStringLiteral("0, 0, 0, weighted 1, 1, 1."),
                              QStringLiteral("63, 63, 63, weighted 1, 2, 1."),
                              QStringLiteral("63, 63, 63, weighted 1, 1, 1."),
                              QStringLiteral("Weighted sum 441."),
                              QStringLiteral("Divided by 10 and cut toward zero, 44, gray level "
                                             "211.")}));

        auto* everyTile = view->findChild<QPushButton*>(QStringLiteral("everyTileButton"));
        QVERIFY(everyTile != nullptr);
        everyTile->click();
        // The window is looked up once, straight after the click, and only its visibility is
        // retried. The button must therefore create the window before click() returns.
        auto* window = form().findChild<QWidget*>(QStringLiteral("everyTileWindow"));
        QTRY_VERIFY(window != nullptr && window->isVisible());
    }

    void everyTilePicksASteepLineBetweenPassCounts_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<QString>("locale");
        // The tiles smoothed alone, or the template alone: lines that fall or
        // rise steeply with the first passes.
        QTest::newRow("template 7, the tiles smoothed, 3 passes")
            << ex::Settings{7, 3, true, false} << "";
        QTest::newRow("template 107, the template smoothed, 1 pass")
            << ex::Settings{107, 1, false, true} << "";
        // With 0 passes the current count is also the first point of the line, so the row's text
        // names "no passes" for both. The row with 20 passes does the same at the other end.
        QTest::newRow("template 107, both smoothed, no passes")
            << ex::Settings{107, 0, true, true} << "";
        QTest::newRow("template 99, both smoothed, 20 passes")
            << ex::Settings{99, 20, true, true} << "";
        QTest::newRow("a decimal comma") << ex::Settings{7, 2, true, false} << "fr_FR";
    }

    // Between two pass counts, the pointer on a line that changes steeply
    // there draws it strongly and tells its tile's scores, as the rows have
    // them.
    void everyTilePicksASteepLineBetweenPassCounts() {
        QFETCH(ex::Settings, settings);
        QFETCH(QString, locale);
        const drive::ChangedLocale inLocale(form(), locale);
        drive::applySettings(form(), settings);
        drive::chooseFromContextMenu(form(), *form().Image2, QPoint(10, 10),
                                     QStringLiteral("everyTileAcrossPasses"));
        auto* chart = form().findChild<EveryTileChart*>(QStringLiteral("everyTileChart"));
        QVERIFY(chart != nullptr);
        QTRY_VERIFY(chart->isVisible());
        // The chart can be visible before it holds the scores for these settings. The references
        // and axis points below are taken from its scores, so they are read only once its template
        // row is the selected one.
        QTRY_COMPARE(chart->scores().settings.templateRow, settings.selectedRow);

        // The chart's axes, from two points of its lines: where a pass count
        // and a score lie, in between straight.
        const std::vector<std::vector<double>>& lines = chart->scores().scores;
        int other = 0;
        while (lines[static_cast<std::size_t>(other)][0] == lines[0][0]) {
            ++other;
        }
        const QPointF first = chart->pointOf(0, 0);
        const QPointF second = chart->pointOf(other, 20);
        // Pass counts are spaced evenly between the points for 0 and 20, so fractions work too. If
        // the lines run from x 40 to x 440, 2.5 passes lie at 40 + 400 * 2.5 / 20 = 90.
        const auto xOf = [&](double passes) {
            return first.x() + (second.x() - first.x()) * passes / 20;
        };
        const auto yOf = [&](double score) {
            return first.y() + (second.y() - first.y()) * (score - lines[0][0]) /
                                   (lines[static_cast<std::size_t>(other)][20] - lines[0][0]);
        };
        // The steepest line halfway between two pass counts, of those that
        // lie there well apart from every other line.
        const auto heightAt = [&](int row, int passes) {
            const std::vector<double>& line = lines[static_cast<std::size_t>(row)];
            return yOf((line[static_cast<std::size_t>(passes)] +
                        line[static_cast<std::size_t>(passes) + 1]) /
                       2);
        };
        // If no line qualifies, steepest stays -1 and steepness 0. The QVERIFY2 after the loops
        // then ends the test before -1 could be used as an index.
        int steepest = -1;
        int between = 0;
        double steepness = 0;
        for (int row = 0; row < 108; ++row) {
            const std::vector<double>& line = lines[static_cast<std::size_t>(row)];
            for (int passes = 0; passes < 20; ++passes) {
                const double rise = std::abs(yOf(line[static_cast<std::size_t>(passes) + 1]) -
                                             yOf(line[static_cast<std::size_t>(passes)]));
                // Rises are measured in pixels, not in scores, as the pointer works in pixels. A
                // gap no steeper than the best so far is dropped before the costly comparison with
                // the other lines, and of equal ones the first is kept.
                if (rise <= steepness) {
                    continue;
                }
                bool apart = true;
                for (int next = 0; next < 108 && apart; ++next) {
                    // Every other line must be more than 9 pixels away at the same halfway point,
                    // or the pointer there could rightly pick a neighbour. The loop stops at the
                    // first line that is too near.
                    apart =
                        next == row || std::abs(heightAt(next, passes) - heightAt(row, passes)) > 9;
                }
                if (apart) {
                    steepest = row;
                    between = passes;
                    steepness = rise;
                }
            }
        }
        // Steep enough that the line halfway lies far from both its ends.
        QVERIFY2(steepness > 16, qPrintable(QStringLiteral("at most %1 pixels").arg(steepness)));
        const std::vector<double> scores = ex::scoresByPassesFor(steepest, settings);
        QCOMPARE(chart->scores().scores[static_cast<std::size_t>(steepest)], scores);

        const QPointF halfway(xOf(between + 0.5), heightAt(steepest, between));
        movePointer(*chart, halfway.toPoint());
        QTRY_COMPARE(chart->highlightedRow(), steepest);
        // Its line is drawn strongly: halfway between pass counts, but where
        // its tile's number is written over it.
        const QImage shot = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int strong = 0;
        for (int passes = 0; passes < 20; ++passes) {
            // Coordinates are rounded to the nearest pixel by adding a half and taking the floor.
            // The places are the 20 gaps' midpoints along the highlighted line, and the image is
            // grabbed only after the highlight has been seen.
            const QColor drawn = shot.pixelColor(
                QPoint(static_cast<int>(std::floor(xOf(passes + 0.5) + 0.5)),
                       static_cast<int>(std::floor(heightAt(steepest, passes) + 0.5))));
            strong += std::abs(drawn.red() - 220) <= 2 && std::abs(drawn.green() - 110) <= 2 &&
                              drawn.blue() <= 2
                          ? 1
                          : 0;
        }
        // Two of the 20 places may miss the colour, which leaves room for the tile's number. Each
        // channel may also be off by 2, so slight blending at the line's edge doesn't count
        // against it.
        QVERIFY2(strong >= 18, qPrintable(QStringLiteral("strong at %1 places of 20").arg(strong)));
        const auto score = [&](int passes) {
            return QString::fromStdString(formatScore(scores[static_cast<std::size_t>(passes)],
                                                      ex::decimalSeparator().toStdString()));
        };
        const auto passCount = [](int passes) {
            return passes == 0   ? QStringLiteral("no passes")
                   : passes == 1 ? QStringLiteral("1 pass")
                                 : QStringLiteral("%1 passes").arg(passes);
        };
        // The tile's number is filled in first, and the four texts then go in together, so a text
        // just inserted isn't searched for place markers. For template 7 with 3 passes the middle
        // part reads "with 3 passes, as now".
        QCOMPARE(form().findChild<QLabel*>(QStringLiteral("everyTileRow"))->text(),
                 QStringLiteral("Tile %1, %2 with no passes, %3 with %4, as now and %5 with 20 "
                                "passes.")
                     .arg(steepest)
                     .arg(score(0), score(settings.passes), passCount(settings.passes), score(20)));
    }

    void everyTileShowsTheRowsScoresAcrossThePasses() {
        ex::Settings settings{21, 2, true, false};
        drive::applySettings(form(), settings);
        drive::chooseFromContextMenu(form(), *form().Image2, QPoint(10, 10),
                                     QStringLiteral("everyTileAcrossPasses"));
        auto* chart = form().findChild<EveryTileChart*>(QStringLiteral("everyTileChart"));
        QVERIFY(chart != nullptr);
        QTRY_VERIFY(chart->isVisible());

        for (const ex::Settings& shown : {settings, ex::Settings{64, 9, false, true}}) {
            drive::applySettings(form(), shown);
            // The two settings have different template rows, 21 and 64, so waiting for the row
            // shows that the chart has taken up the new settings. Until then it could still hold
            // the scores of the round before.
            QTRY_COMPARE(chart->scores().settings.templateRow, shown.selectedRow);
            const std::vector<std::vector<double>>& scores = chart->scores().scores;
            QCOMPARE(scores.size(), std::size_t{108});
            // There is one count for each pass count from 0 to 20. The loop below writes by index
            // without a check, so a line of the chart may hold no more than 21 scores.
            std::vector<int> marked(21, 0);
            // Six of the 108 rows are compared score by score: the first two, the last, both
            // template rows and row 7. The remaining rows are covered only by the marks counted
            // from them.
            for (const int row : {0, 1, 7, 21, 64, 107}) {
                QCOMPARE(scores[static_cast<std::size_t>(row)], ex::scoresByPassesFor(row, shown));
            }
            for (const std::vector<double>& row : scores) {
                for (std::size_t passes = 0; passes < row.size(); ++passes) {
                    marked[passes] += isMarked(row[passes]) ? 1 : 0;
                }
            }
            QCOMPARE(EveryTileChart::markedCounts(chart->scores()), marked);
            // Under the axis, each count as the rows at that pass count mark.
            int markedNow = 0;
            for (int row = 0; row < 108; ++row) {
                // A row's result text ends in '#' when it is marked, so counting those gives the
                // number from the rows' side. It has to equal the chart's count at the current
                // passes, index 2 in the first round and 9 in the second.
                markedNow += ex::resultTextFor(row, shown, ".").endsWith('#') ? 1 : 0;
            }
            QCOMPARE(marked[static_cast<std::size_t>(shown.passes)], markedNow);
        }

        // The template's own line is drawn strongly, and the pointer on a
        // line draws it strongly too and tells its tile's scores.
        const ex::Settings shown{64, 9, false, true};
        const QImage shot = chart->grab().toImage();
        const QPointF own = chart->pointOf(shown.selectedRow, 10);
        QCOMPARE(QColor(shot.pixel(own.toPoint())), QColor(0, 90, 200));
        int lowest = 0;
        // The tile with the smallest score at 10 passes is chosen because no line lies beyond it
        // on that side, which leaves fewer lines for the pointer to pick by mistake. Of equal
        // scores the lowest row number is kept.
        for (int row = 0; row < 108; ++row) {
            if (chart->scores().scores[static_cast<std::size_t>(row)][10] <
                chart->scores().scores[static_cast<std::size_t>(lowest)][10]) {
                lowest = row;
            }
        }
        movePointer(*chart, chart->pointOf(lowest, 10).toPoint());
        QTRY_COMPARE(chart->highlightedRow(), lowest);
        const QString told = form().findChild<QLabel*>(QStringLiteral("everyTileRow"))->text();
        QVERIFY2(told.startsWith(QStringLiteral("Tile %1, ").arg(lowest)), qPrintable(told));
        QCOMPARE(ex::symbolSpokenAsAWord(told), QString());
        QCOMPARE(ex::symbolSpokenAsAWord(chart->accessibleDescription()), QString());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code that moc makes for it is included at the
// end, after the class is complete. Without that include its slots and meta object would be
// missing when the program is linked.
NITEIRU_WINDOW_TEST_MAIN(PinnedViewTest)
#include "pinned_view_test.moc"
