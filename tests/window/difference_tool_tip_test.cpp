// The row's tool tip: the template, the tile, their difference plain and
// stretched, each pixel a block, pixel for pixel against the core; the score
// across the pass counts; the facts behind the score in the language the test
// runs in (NITEIRU_EXPECTED_LANGUAGE, "en" or "ja"), as assistive technology
// reads them. It stays true after every change, opens wholly on the screen
// and off the pointer, and the keyboard browses the rows with it.

#include "form_driver.h"
#include "form_test_case.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "drawing/picture_panel.h"
#include "drawing/tool_tip_placement.h"
#include "qt_geometry.h"
#include "tiles.h"
#include "unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

using Action = std::function<void(TForm1&)>;

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(niteiru::expected::Settings)

class DifferenceToolTipTest : public drive::FormTestCase {
    Q_OBJECT

private:
    PicturePanel* toolTip() {
        return form().findChild<PicturePanel*>(QStringLiteral("differenceToolTip"));
    }

    TListBox& list() { return *form().ListBox1; }

    [[nodiscard]] QPoint rowCentre(int row) { return toQRect(list().ItemRect(row)).center(); }

    void hover(int row) { drive::restPointer(*list().viewport(), rowCentre(row)); }

    // Ctrl+F1 in the list, which has the focus then.
    void openFromTheKeyboard() {
        list().setFocus();
        QTRY_VERIFY(list().hasFocus());
        QTest::keyClick(&list(), Qt::Key_F1, Qt::ControlModifier);
    }

    // The tool tip against the core for row `row` under `settings`: what
    // assistive technology reads of it, its four pictures block by block, and
    // its plot's scores.
    QString checkToolTip(int row, const ex::Settings& settings) {
        PicturePanel* tip = toolTip();
        if (tip == nullptr || !tip->isVisible()) {
            return QStringLiteral("no tool tip shows");
        }
        const QString separator = ex::decimalSeparator();
        const ex::RowNumbers numbers = ex::rowNumbersFor(row, settings);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tip);
        if (accessible->role() != QAccessible::ToolTip) {
            return QStringLiteral("the tool tip is no tool tip to assistive technology");
        }
        const QString name = ex::rowName(numbers, separator);
        if (accessible->text(QAccessible::Name) != name) {
            return QStringLiteral("named %1, not %2")
                .arg(accessible->text(QAccessible::Name), name);
        }
        const QString description = ex::rowDescription(numbers, separator);
        if (accessible->text(QAccessible::Description) != description) {
            return QStringLiteral("described as %1, not %2")
                .arg(accessible->text(QAccessible::Description), description);
        }
        const QStringList captions = ex::spokenToolTipCaptions(row, settings);
        if (accessible->childCount() != captions.size() + 1) {
            return QStringLiteral("%1 parts").arg(accessible->childCount());
        }
        for (int i = 0; i < captions.size(); ++i) {
            QAccessibleInterface* picture = accessible->child(i);
            if (picture->role() != QAccessible::Graphic ||
                picture->text(QAccessible::Name) != captions[i]) {
                return QStringLiteral("picture %1 is called %2, not %3")
                    .arg(i)
                    .arg(picture->text(QAccessible::Name), captions[i]);
            }
        }
        QAccessibleInterface* plot = accessible->child(static_cast<int>(captions.size()));
        const QString points = ex::plotDescription(ex::scoresByPassesFor(row, settings), separator);
        if (plot->role() != QAccessible::Chart || plot->text(QAccessible::Name) != ex::plotName() ||
            plot->text(QAccessible::Description) != points) {
            return QStringLiteral("the plot says %1: %2, not %3")
                .arg(plot->text(QAccessible::Name), plot->text(QAccessible::Description), points);
        }

        const QImage shot = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int scale = qRound(shot.devicePixelRatio());
        const std::array<QImage, 4> wanted = ex::rowViewPicturesFor(row, settings);
        for (int i = 0; i < 4; ++i) {
            const QRect place = tip->pictureRect(i);
            if (place.size() != QSize(2 * TileSize, 2 * TileSize)) {
                return QStringLiteral("picture %1 is %2 x %3")
                    .arg(i)
                    .arg(place.width())
                    .arg(place.height());
            }
            const QString difference =
                ex::checkBlocks(shot, place.topLeft() * scale, 2 * scale, wanted[i]);
            if (!difference.isEmpty()) {
                return QStringLiteral("picture %1: ").arg(i) + difference;
            }
        }
        return {};
    }

    // Where the tool tip stands against row `row`: beside the list and not over
    // it, level with the row as far as the screen lets it. Returns what is
    // wrong, or an empty string.
    QString checkBesideRow(int row) {
        const QRect listOnScreen(list().mapToGlobal(QPoint(0, 0)), list().size());
        const QRect tip = toolTip()->geometry();
        if (tip.left() <= listOnScreen.right() && tip.right() >= listOnScreen.left()) {
            return QStringLiteral("the tool tip covers the list");
        }
        const QRect screen = form().screen()->availableGeometry();
        const int rowTop =
            std::min(list().viewport()->mapToGlobal(toQRect(list().ItemRect(row)).topLeft()).y(),
                     screen.bottom() + 1 - tip.height());
        if (tip.top() != rowTop) {
            return QStringLiteral("the tool tip's top at %1, the row's at %2")
                .arg(tip.top())
                .arg(rowTop);
        }
        return {};
    }

    // Whether the focus frame runs round row `row`: its top left pixel is
    // inverted, the one right of it is not.
    bool focusFrameOn(int row) {
        const QImage view = ex::grabListView(form());
        const QRect rect = toQRect(list().ItemRect(row));
        const QColor background = list().palette().color(
            row == list().ItemIndex() ? QPalette::Highlight : QPalette::Base);
        return view.pixel(rect.topLeft()) == (background.rgb() ^ 0x00ffffffu) &&
               view.pixel(rect.topLeft() + QPoint(1, 0)) == background.rgb();
    }

private slots:
    void init() { QVERIFY(openForm()); }

    void cleanup() { closeForm(); }

    void hoveringShowsTheRowAgainstTheTemplate_data() {
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<int>("passes");
        QTest::addColumn<bool>("smoothTiles");
        QTest::addColumn<bool>("smoothTemplate");
        QTest::addColumn<int>("row");
        QTest::newRow("at start, the template's own row") << 0 << 2 << true << true << 0;
        QTest::newRow("no passes") << 17 << 0 << true << true << 53;
        QTest::newRow("no passes, last row") << 17 << 0 << false << false << 107;
        QTest::newRow("20 passes on both") << 40 << 20 << true << true << 41;
        QTest::newRow("20 passes on both, own row") << 40 << 20 << true << true << 40;
        QTest::newRow("20 passes on the tiles only") << 62 << 20 << true << false << 62;
        QTest::newRow("20 passes on the template only") << 62 << 20 << false << true << 5;
        QTest::newRow("one pass") << 12 << 1 << true << true << 9;
        QTest::newRow("neither ticked") << 99 << 20 << false << false << 98;
    }

    void hoveringShowsTheRowAgainstTheTemplate() {
        QFETCH(int, selectedRow);
        QFETCH(int, passes);
        QFETCH(bool, smoothTiles);
        QFETCH(bool, smoothTemplate);
        QFETCH(int, row);
        const ex::Settings settings{selectedRow, passes, smoothTiles, smoothTemplate};
        drive::applySettings(form(), settings);
        QCOMPARE(ex::settingsOf(form()).selectedRow, selectedRow);
        list().setTopIndex(row);
        hover(row);
        QCOMPARE(checkToolTip(row, settings), QString());

        // The row's description for assistive technology says the same.
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(&list());
        QCOMPARE(rows->child(row)->text(QAccessible::Description),
                 ex::rowDescription(ex::rowNumbersFor(row, settings), ex::decimalSeparator()));
    }

    void theViewFollowsEveryChange_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<Action>("change");
        const auto tick = [](TCheckBox* TForm1::*box) {
            return Action([box](TForm1& f) {
                (f.*box)->setFocus();
                QTest::keyClick(f.*box, Qt::Key_Space);
            });
        };
        const Action tenUpsInTheEdit = [](TForm1& f) {
            f.Edit1->setFocus();
            for (int i = 0; i < 10; ++i) {
                QTest::keyClick(f.Edit1, Qt::Key_Up);
            }
        };
        const Action upArrow = [](TForm1& f) { drive::arrow(f, "up")->click(); };
        const Action downArrowToNone = [](TForm1& f) { drive::setPassesWithArrows(f, 0); };
        const Action decimalComma = [](TForm1& f) {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            QEvent change(QEvent::LocaleChange);
            QApplication::sendEvent(&f, &change);
        };
        const Action enterOnTheNextRow = [](TForm1& f) {
            QTest::keyClick(f.ListBox1, Qt::Key_Down);
            QTest::keyClick(f.ListBox1, Qt::Key_Return);
        };
        QTest::newRow("pointer, Space on the tile box") << false << tick(&TForm1::CheckBox1);
        QTest::newRow("pointer, Space on the template box") << false << tick(&TForm1::CheckBox2);
        QTest::newRow("pointer, Up ten times in the pass count") << false << tenUpsInTheEdit;
        QTest::newRow("pointer, the decimal separator") << false << decimalComma;
        QTest::newRow("keyboard, an arrow of the up-down") << true << upArrow;
        QTest::newRow("keyboard, the up-down down to no passes") << true << downArrowToNone;
        QTest::newRow("keyboard, Enter on another row") << true << enterOnTheNextRow;
        QTest::newRow("keyboard, the decimal separator") << true << decimalComma;
    }

    // Whatever changes what the rows show updates an open view at once,
    // computed afresh for its row.
    void theViewFollowsEveryChange() {
        QFETCH(bool, byKeyboard);
        QFETCH(Action, change);
        drive::applySettings(form(), {3, 2, true, true});
        int row = 5;
        if (byKeyboard) {
            openFromTheKeyboard();
            for (int i = 3; i < row; ++i) {
                QTest::keyClick(&list(), Qt::Key_Down);
            }
        } else {
            hover(row);
        }
        QCOMPARE(checkToolTip(row, ex::settingsOf(form())), QString());

        change(form());
        if (byKeyboard && ex::settingsOf(form()).selectedRow != 3) {
            // Enter on the inspected row made it the template.
            row = ex::settingsOf(form()).selectedRow;
        }
        QCOMPARE(checkToolTip(row, ex::settingsOf(form())), QString());
        QLocale::setDefault(QLocale::system());
    }

    void theToolTipFollowsThePointerAndTheScrolling() {
        const ex::Settings settings = ex::settingsOf(form());
        list().setTopIndex(0);
        hover(2);
        QCOMPARE(checkToolTip(2, settings), QString());

        QTest::mouseMove(list().viewport(), rowCentre(4));
        QTRY_COMPARE(checkToolTip(4, settings), QString());

        // The pointer stays where it is as the list scrolls under it.
        list().verticalScrollBar()->setValue(3);
        QCOMPARE(checkToolTip(7, settings), QString());

        // A click closes it.
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, rowCentre(7));
        QVERIFY(!toolTip()->isVisible());
    }

    void theToolTipOpensOnTheScreenAndOffThePointer_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1280, 800);
        const QRect second(1280, 0, 1024, 768);
        // A tool tip of 360 x 300 opens 2 right of and 16 below the pointer,
        // or 4 above or left of it where the screen has no room.
        QTest::newRow("top left") << screen << QPoint(10, 10) << QPoint(12, 26);
        QTest::newRow("top right") << screen << QPoint(1270, 10) << QPoint(906, 26);
        QTest::newRow("bottom left") << screen << QPoint(10, 790) << QPoint(12, 486);
        QTest::newRow("bottom right") << screen << QPoint(1270, 790) << QPoint(906, 486);
        QTest::newRow("the last row, low on the screen")
            << screen << QPoint(600, 780) << QPoint(602, 476);
        QTest::newRow("a second screen, bottom right")
            << second << QPoint(2290, 760) << QPoint(1926, 456);
        QTest::newRow("a second screen, top left") << second << QPoint(1285, 5) << QPoint(1287, 21);
    }

    void theToolTipOpensOnTheScreenAndOffThePointer() {
        QFETCH(QRect, screen);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, topLeft);
        const QSize size(360, 300);
        const QRect place = toolTipNearPointer(size, pointer, screen);
        QCOMPARE(place.topLeft(), topLeft);
        QCOMPARE(place.size(), size);
        QVERIFY(screen.contains(place));
        QVERIFY(!place.contains(pointer));
    }

    // The window low on the screen and the list scrolled to its end: the last
    // rows' views open, wholly on the screen and off the pointer.
    void theLastRowsOpenLowOnTheScreen() {
        const QRect screen = form().screen()->availableGeometry();
        form().move(form().x(), screen.bottom() - form().frameGeometry().height());
        list().setTopIndex(TileCount);
        for (const int row : {106, 107}) {
            QVERIFY(toQRect(list().ItemRect(row)).intersects(list().viewport()->rect()));
            hover(row);
            QCOMPARE(checkToolTip(row, ex::settingsOf(form())), QString());
            const QRect tip = toolTip()->geometry();
            QVERIFY2(screen.contains(tip), "the tool tip leaves the screen");
            QVERIFY(!tip.contains(list().viewport()->mapToGlobal(rowCentre(row))));
            toolTip()->hide();
        }
    }

    void ctrlF1OpensTheCurrentRowBesideItAndEscapeClosesIt() {
        list().setFocus();
        QTRY_VERIFY(list().hasFocus());
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(&list(), Qt::Key_Down);
        }
        // Without the view, the keys select.
        const ex::Settings settings = ex::settingsOf(form());
        QCOMPARE(settings.selectedRow, 9);
        QTest::keyClick(&list(), Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(checkToolTip(9, settings), QString());
        QCOMPARE(checkBesideRow(9), QString());

        QTest::keyClick(&list(), Qt::Key_Escape);
        QVERIFY(!toolTip()->isVisible());
        // The selection stays where it was.
        QCOMPARE(list().ItemIndex(), 9);
    }

    // The selected row scrolled out of view, either way: Ctrl+F1 brings it
    // back into view with its focus frame, then opens its view beside it.
    void ctrlF1BringsTheSelectedRowIntoViewFirst_data() {
        QTest::addColumn<int>("topIndex");
        QTest::newRow("the row above the view") << 40;
        QTest::newRow("the row below the view") << 0;
    }

    void ctrlF1BringsTheSelectedRowIntoViewFirst() {
        QFETCH(int, topIndex);
        constexpr int Selected = 30;
        drive::selectRow(form(), Selected);
        list().setTopIndex(topIndex);
        QVERIFY(!list().viewport()->rect().contains(toQRect(list().ItemRect(Selected))));
        openFromTheKeyboard();
        QVERIFY(list().viewport()->rect().contains(toQRect(list().ItemRect(Selected))));
        QVERIFY(focusFrameOn(Selected));
        QCOMPARE(checkToolTip(Selected, ex::settingsOf(form())), QString());
        QCOMPARE(checkBesideRow(Selected), QString());
    }

    // Opened near the screen's right edge, left of the pointer, the view
    // changes its size with each box: it takes its place afresh each time,
    // its right edge kept clear of the pointer, wholly on the screen.
    void aViewThatChangesSizeStaysOffThePointer() {
        const QRect screen = form().screen()->availableGeometry();
        form().move(screen.right() - form().frameGeometry().width(), form().y());
        drive::applySettings(form(), {12, 2, true, true});
        const QPoint pointer = list().viewport()->mapToGlobal(rowCentre(5));
        hover(5);
        QVERIFY(toolTip()->isVisible());
        // Both ticked, then the template only, neither, the tiles only.
        for (QAbstractButton* box : {static_cast<QAbstractButton*>(form().CheckBox1),
                                     static_cast<QAbstractButton*>(form().CheckBox2),
                                     static_cast<QAbstractButton*>(form().CheckBox1)}) {
            const QSize before = toolTip()->size();
            box->click();
            QCOMPARE(checkToolTip(5, ex::settingsOf(form())), QString());
            QVERIFY2(toolTip()->size() != before, "the view kept its size");
            // Where it would open afresh at that size, not stretched from
            // where it stood.
            const QRect tip = toolTip()->geometry();
            QCOMPARE(tip, toolTipNearPointer(tip.size(), pointer, screen));
            QVERIFY2(screen.contains(tip), "the view leaves the screen");
            QVERIFY2(!tip.contains(pointer), "the view lies under the pointer");
        }
    }

    void theKeysBrowseTheRowsWithoutSelecting_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("inspected");
        // From row 30, at the top of the view.
        QTest::newRow("Up") << int(Qt::Key_Up) << 29;
        QTest::newRow("Left") << int(Qt::Key_Left) << 29;
        QTest::newRow("Down") << int(Qt::Key_Down) << 31;
        QTest::newRow("Right") << int(Qt::Key_Right) << 31;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 21;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 39;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 107;
    }

    // The movement keys move the inspected row, which carries the focus frame
    // and the view, and leave the selection, the template and OnClick alone.
    void theKeysBrowseTheRowsWithoutSelecting() {
        QFETCH(int, key);
        QFETCH(int, inspected);
        drive::applySettings(form(), {30, 2, true, true});
        list().setTopIndex(30);
        const ex::Settings settings = ex::settingsOf(form());
        const QImage templateShown = ex::grabWidget(*form().Image2);
        const auto clicks = std::make_shared<int>(0);
        drive::followEvent(list().OnClick, [clicks](QObject*) { ++*clicks; });
        openFromTheKeyboard();
        QCOMPARE(checkToolTip(30, settings), QString());

        QTest::keyClick(&list(), static_cast<Qt::Key>(key));
        QCOMPARE(list().ItemIndex(), 30);
        QCOMPARE(list().CaretIndex(), inspected);
        QCOMPARE(*clicks, 0);
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), templateShown), QString());
        QCOMPARE(checkToolTip(inspected, settings), QString());
        // The list shows the inspected row whole, the view stays level with it.
        const QRect shown = toQRect(list().ItemRect(inspected));
        QVERIFY(list().viewport()->rect().contains(shown));
        QCOMPARE(checkBesideRow(inspected), QString());
        QVERIFY2(focusFrameOn(inspected), "the focus frame is not on the inspected row");
        QCOMPARE(ex::checkVisibleRows(form()), QString());

        // Assistive technology sees the inspected row focused, the template's selected.
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(&list());
        QCOMPARE(rows->focusChild(), rows->child(inspected));
        QVERIFY(rows->child(inspected)->state().focused);
        QVERIFY(!rows->child(inspected)->state().selected);
        QVERIFY(rows->child(30)->state().selected);
    }

    void browsingEnds_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("viewOpen");
        QTest::newRow("Enter selects the inspected row") << "Enter" << 33 << true;
        QTest::newRow("Space selects the inspected row") << "Space" << 33 << true;
        QTest::newRow("Escape closes the view") << "Escape" << 30 << false;
        QTest::newRow("the list losing the focus closes it") << "focus out" << 30 << false;
    }

    void browsingEnds() {
        QFETCH(QString, how);
        QFETCH(int, selected);
        QFETCH(bool, viewOpen);
        drive::applySettings(form(), {30, 2, true, true});
        const auto clicks = std::make_shared<int>(0);
        drive::followEvent(list().OnClick, [clicks](QObject*) { ++*clicks; });
        openFromTheKeyboard();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(&list(), Qt::Key_Down);
        }
        QCOMPARE(list().CaretIndex(), 33);

        if (how == "Enter") {
            QTest::keyClick(&list(), Qt::Key_Return);
        } else if (how == "Space") {
            QTest::keyClick(&list(), Qt::Key_Space);
        } else if (how == "Escape") {
            QTest::keyClick(&list(), Qt::Key_Escape);
        } else {
            form().CheckBox1->setFocus();
            QTRY_VERIFY(!list().hasFocus());
        }
        QCOMPARE(list().ItemIndex(), selected);
        QCOMPARE(list().CaretIndex(), selected);
        QCOMPARE(*clicks, selected == 30 ? 0 : 1);
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
        QCOMPARE(toolTip()->isVisible(), viewOpen);
        if (viewOpen) {
            QCOMPARE(checkToolTip(selected, ex::settingsOf(form())), QString());
            // Browsing goes on from the new template's row.
            QTest::keyClick(&list(), Qt::Key_Down);
            QCOMPARE(list().CaretIndex(), selected + 1);
            QCOMPARE(list().ItemIndex(), selected);
        } else if (list().hasFocus()) {
            QVERIFY2(focusFrameOn(selected), "the focus frame did not come back to the selection");
        }
    }
};

NITEIRU_WINDOW_TEST_MAIN(DifferenceToolTipTest)

#include "difference_tool_tip_test.moc"
