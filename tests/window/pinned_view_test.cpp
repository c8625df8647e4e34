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
#include "every_tile_chart.h"
#include "every_tile_view.h"
#include "list_box.h"
#include "picture_tool_tip.h"
#include "pinned_view.h"
#include "qt_geometry.h"
#include "score.h"
#include "unit1.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

using namespace niteiru;
namespace ex = niteiru::expected;

Q_DECLARE_METATYPE(niteiru::expected::Settings)

namespace {

// The stored value at (x, y) of a gray work bitmap.
int storedAt(const TBitmap& bitmap, int x, int y) {
    return test::valuesOf(bitmap)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

// One side's lines: its value, then, where it was smoothed, the last pass
// over the side as it was one pass before.
QStringList sideLines(const QString& side, const TBitmap& compared, const TBitmap& beforeLast,
                      int passes, QPoint pixel, QStringList* lastPass) {
    const int stored = storedAt(compared, pixel.x(), pixel.y());
    const QStringList value{QStringLiteral("%1, gray level %2, stored value %3.")
                                .arg(side)
                                .arg(255 - stored)
                                .arg(stored)};
    if (passes == 0) {
        *lastPass << QStringLiteral("%1 not smoothed.").arg(side);
        return value;
    }
    const bool ring = pixel.x() == 0 || pixel.y() == 0 || pixel.x() == 39 || pixel.y() == 39;
    if (ring) {
        *lastPass << QStringLiteral("%1, this pixel is on the outer ring, which no pass changes.")
                         .arg(side);
        return value;
    }
    *lastPass << QStringLiteral("%1, stored values before its last pass.").arg(side);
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
    ex::Settings before = settings;
    before.passes = std::max(0, settings.passes - 1);
    const TBitmap tile = ex::tileFor(row, settings);
    const TBitmap templ = ex::templateFor(settings);
    QStringList lastPasses;
    QStringList lines{QStringLiteral("Pixel at column %1, row %2.").arg(pixel.x()).arg(pixel.y())};
    lines << sideLines(QStringLiteral("Template"), templ, ex::templateFor(before),
                       settings.smoothTemplate ? settings.passes : 0, pixel, &lastPasses);
    lines << sideLines(QStringLiteral("Tile %1").arg(row), tile, ex::tileFor(row, before),
                       settings.smoothTiles ? settings.passes : 0, pixel, &lastPasses);
    const int difference =
        std::abs(storedAt(tile, pixel.x(), pixel.y()) - storedAt(templ, pixel.x(), pixel.y()));
    const int sad = sumOfAbsoluteDifferences(tile, templ);
    lines << (sad > 0 ? QStringLiteral("Difference %1, %2 percent of the sum %3.")
                            .arg(difference)
                            .arg(QLocale().toString(100.0 * difference / sad, 'f', 2))
                            .arg(QLocale().toString(sad))
                      : QStringLiteral("Difference %1, and the sum is 0.").arg(difference));
    return lines + lastPasses;
}

// The pointer moved to `at` in `widget`, as the window system tells the
// widget under it; several windows overlap here, and the offscreen screen
// would tell the first one that holds the place.
void movePointer(QWidget& widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

} // namespace

class PinnedViewTest : public drive::FormTestCase {
    Q_OBJECT

private:
    PictureToolTip* toolTip(const char* name) {
        return form().findChild<PictureToolTip*>(QLatin1String(name));
    }

    QList<PinnedView*> pinnedViews() {
        QList<PinnedView*> shown;
        for (PinnedView* view : form().findChildren<PinnedView*>()) {
            if (view->isVisible()) {
                shown << view;
            }
        }
        return shown;
    }

    static PictureToolTip& picturesOf(PinnedView& view) {
        return *view.findChild<PictureToolTip*>(QStringLiteral("pinnedPictures"));
    }

    QPoint rowCentre(int row) { return toQRect(form().ListBox1->ItemRect(row)).center(); }

    // The row's pinned view, from the list's menu.
    PinnedView* pinRowFromTheMenu(int row) {
        form().ListBox1->ensureVisible(row);
        const int before = static_cast<int>(pinnedViews().size());
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), rowCentre(row),
                                     QStringLiteral("pinRowView"));
        const QList<PinnedView*> views = pinnedViews();
        return views.size() == before + 1 ? views.last() : nullptr;
    }

    // The pinned view's pictures against the tool tip's, but for the tool
    // tip's last line, which tells how to pin it.
    static QString checkSameView(PinnedView& view, const PictureToolTip::Content& toolTip) {
        const PictureToolTip::Content& pinned = picturesOf(view).content();
        QStringList lines = toolTip.lines;
        lines.removeLast();
        if (pinned.name != toolTip.name || pinned.lines != lines ||
            pinned.pictures.size() != toolTip.pictures.size()) {
            return QStringLiteral("the pinned view shows %1").arg(pinned.lines.join(" | "));
        }
        QString title = toolTip.name;
        title.chop(1);
        return view.windowTitle() == title ? QString()
                                           : QStringLiteral("titled %1").arg(view.windowTitle());
    }

private slots:
    void init() { QVERIFY(openForm()); }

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
        PictureToolTip* tip = toolTip("differenceToolTip");
        QVERIFY(tip != nullptr);
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(tip->content().lines.last(), QStringLiteral("Click this view to pin it."));
        const PictureToolTip::Content clicked = tip->content();
        QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(pinnedViews().size(), 1);
        QVERIFY(!tip->isVisible());
        QCOMPARE(checkSameView(*pinnedViews().first(), clicked), QString());

        // Opened from the keyboard, it pins with P.
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        form().ListBox1->setFocus();
        QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier);
        QTest::keyClick(form().ListBox1, Qt::Key_Down);
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(tip->content().lines.last(), QStringLiteral("Press P to pin this view."));
        const PictureToolTip::Content pressed = tip->content();
        QTest::keyClick(form().ListBox1, Qt::Key_P);
        QTRY_COMPARE(pinnedViews().size(), 2);
        QVERIFY(!tip->isVisible());
        QCOMPARE(checkSameView(*pinnedViews().last(), pressed), QString());

        // From the list's menu; the three stand side by side.
        PinnedView* fromMenu = pinRowFromTheMenu(7);
        QVERIFY(fromMenu != nullptr);
        QCOMPARE(
            fromMenu->windowTitle(),
            QStringLiteral("Tile 7, %1").arg(ex::resultTextFor(7, ex::Settings{}, ".").trimmed()));
        QCOMPARE(pinnedViews().size(), 3);
    }

    void aPinnedViewFollowsEveryChangeUntilItIsClosed() {
        PinnedView* first = pinRowFromTheMenu(4);
        PinnedView* second = pinRowFromTheMenu(9);
        QVERIFY(first != nullptr && second != nullptr);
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
        QVERIFY(QTest::qWaitForWindowActive(first));
        QTest::keyClick(&picturesOf(*first), Qt::Key_Escape);
        QTRY_COMPARE(pinnedViews().size(), 1);
        QVERIFY(second->close());
        QTRY_VERIFY(pinnedViews().isEmpty());
    }

    void theProbeTellsAPixelsArithmetic_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("picture");
        QTest::newRow("both smoothed, inside")
            << ex::Settings{0, 2, true, true} << 3 << QPoint(20, 28) << 0;
        QTest::newRow("on the ring") << ex::Settings{0, 2, true, true} << 3 << QPoint(0, 17) << 1;
        QTest::newRow("the corner") << ex::Settings{5, 4, true, true} << 60 << QPoint(39, 39) << 2;
        QTest::newRow("tiles only") << ex::Settings{10, 1, true, false} << 11 << QPoint(1, 1) << 3;
        QTest::newRow("template only")
            << ex::Settings{33, 7, false, true} << 70 << QPoint(38, 5) << 1;
        QTest::newRow("no passes") << ex::Settings{0, 0, true, true} << 8 << QPoint(12, 30) << 0;
        QTest::newRow("the template's own tile")
            << ex::Settings{0, 3, true, true} << 0 << QPoint(6, 2) << 2;
    }

    void theProbeTellsAPixelsArithmetic() {
        QFETCH(ex::Settings, settings);
        QFETCH(int, row);
        QFETCH(QPoint, pixel);
        QFETCH(int, picture);
        drive::applySettings(form(), settings);
        PinnedView* view = pinRowFromTheMenu(row);
        QVERIFY(view != nullptr);
        PictureToolTip& pictures = picturesOf(*view);
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("probeText"))->text(),
                 QStringLiteral("Point at a pixel, or use the arrow keys."));

        // The pointer on the pixel's block in any of the four pictures.
        const QPoint block = pictures.pictureRect(picture).topLeft() +
                             pixel * PictureToolTip::PictureScale + QPoint(1, 1);
        movePointer(pictures, block);
        QTRY_COMPARE(view->probedPixel(), std::optional<QPoint>(pixel));
        const QStringList wanted = rowProbe(row, settings, pixel);
        QCOMPARE(view->probeLines(), wanted);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("probeText"))->text(),
                 wanted.join(QLatin1Char('\n')));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&pictures);
        QCOMPARE(accessible->text(QAccessible::Description), wanted.join(QLatin1Char(' ')));
        QCOMPARE(ex::symbolSpokenAsAWord(wanted.join(QLatin1Char(' '))), QString());

        // The pixel is outlined in every picture, just outside its block.
        const QImage shot = pictures.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < pictures.pictureCount(); ++i) {
            const QPoint corner = pictures.pictureRect(i).topLeft() +
                                  pixel * PictureToolTip::PictureScale - QPoint(2, 2);
            if (QRect(QPoint(0, 0), shot.size()).contains(corner)) {
                QCOMPARE(QColor(shot.pixel(corner)), QColor(Qt::black));
            }
        }

        // The arrow keys move it, as far as the pictures' edge.
        pictures.setFocus();
        const int right = std::min(pixel.x() + 1, 39);
        QTest::keyClick(&pictures, Qt::Key_Right);
        QCOMPARE(view->probedPixel(), std::optional<QPoint>(QPoint(right, pixel.y())));
        QCOMPARE(view->probeLines(), rowProbe(row, settings, QPoint(right, pixel.y())));
        QTest::keyClick(&pictures, Qt::Key_Up);
        const QPoint up(right, std::max(pixel.y() - 1, 0));
        QCOMPARE(view->probedPixel(), std::optional<QPoint>(up));

        // A change of settings probes the same pixel afresh.
        ex::Settings changed = settings;
        changed.passes = settings.passes == 0 ? 3 : settings.passes - 1;
        drive::applySettings(form(), changed);
        QTRY_COMPARE(view->probeLines(), rowProbe(row, changed, up));
    }

    void theTemplatesViewIsPinnedAndOpensEveryTile() {
        const ex::Settings settings{0, 1, true, true};
        drive::applySettings(form(), settings);
        QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        PictureToolTip* tip = toolTip("templateToolTip");
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(
            tip->content().lines.last(),
            QStringLiteral("Press P to pin this view, or A to see every tile across the passes."));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
        QTRY_COMPARE(pinnedViews().size(), 1);
        PinnedView* view = pinnedViews().first();
        QCOMPARE(view->windowTitle(), QStringLiteral("Template, tile 0"));

        // The README's pixel, before and after the template's one pass.
        PictureToolTip& pictures = picturesOf(*view);
        movePointer(pictures, pictures.pictureRect(1).topLeft() + QPoint(11, 5));
        QTRY_COMPARE(view->probedPixel(), std::optional<QPoint>(QPoint(5, 2)));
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
        auto* window = form().findChild<QWidget*>(QStringLiteral("everyTileWindow"));
        QTRY_VERIFY(window != nullptr && window->isVisible());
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
            QTRY_COMPARE(chart->scores().settings.templateRow, shown.selectedRow);
            const std::vector<std::vector<double>>& scores = chart->scores().scores;
            QCOMPARE(scores.size(), std::size_t{108});
            std::vector<int> marked(21, 0);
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

NITEIRU_WINDOW_TEST_MAIN(PinnedViewTest)
#include "pinned_view_test.moc"
