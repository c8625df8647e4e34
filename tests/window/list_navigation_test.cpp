/*
 * Drives the list box of a newly opened form with simulated keys, typing and mouse drags, and
 * checks which row ends up selected and which is at the top. init opens the form and hooks a
 * recorder to OnClick, so each report holds the list's state at the moment of the event; cleanup
 * releases the button and closes the form. The tests then compare the selection, the recorded
 * reports and usually the whole window. The numbers rely on rows 0 to 107, ten of them fully in
 * view.
 */
#include "form_driver.h"
#include "form_test_case.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "qt_geometry.h"
#include "resource_seam_testing.h"
#include "unit1.h"

#include <QApplication>
#include <QList>
#include <QTest>

#include <memory>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

// What the list showed when it raised OnClick.
struct Report {
    int selected;
    int top;
};

} // namespace

// The list's keys, its type-to-search and its mouse drags, as a user of a
// single-column list expects them.
class ListNavigationTest : public drive::FormTestCase {
    Q_OBJECT

private:
    // The OnClick handler holds its own copy of this pointer, so the reports live as long as the
    // handler does. init makes a new list, so each test counts from zero.
    std::shared_ptr<QList<Report>> m_reports;

    TListBox& list() { return *form().ListBox1; }
    // Mouse events are sent to the viewport, key events to the list itself.
    QWidget& view() { return *list().viewport(); }

    // The result depends on the scroll position, so compute it after any scrolling and for a row
    // that is in view.
    QPoint rowCentre(int index) { return toQRect(list().ItemRect(index)).center(); }
    QPoint pastEdge(int direction) {
        return {view().width() / 2, direction < 0 ? -20 : view().height() + 20};
    }
    // The fully visible rows: ten, with part of an eleventh below them.
    int bottomRow() { return list().TopIndex() + 9; }

private slots:
    void init() {
        boxes().clear();
        QVERIFY(openForm());
        m_reports = std::make_shared<QList<Report>>();
        // Hooked once the form is open, because the handler keeps a reference to that form's list.
        // It reads the list when the event comes, not when the test looks.
        drive::followEvent(list().OnClick, [reports = m_reports, &list = list()](QObject*) {
            reports->append({list.ItemIndex(), list.TopIndex()});
        });
    }

    void cleanup() {
        // A test that failed part-way may have left the button held.
        if (hasForm()) {
            // The top row is in view wherever the list has scrolled to, so the release lands
            // inside the viewport.
            QTest::mouseRelease(&view(), Qt::LeftButton, {}, rowCentre(list().TopIndex()));
        }
        closeForm();
    }

    void arrowKeysStepThroughTheColumn_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        struct Place {
            const char* name;
            int start;
            int back;
            int forward;
        };
        // At either end the row stays where it is, and with nothing selected (-1) all four keys
        // choose row 0.
        const Place places[] = {
            {"first row", 0, 0, 1},
            {"middle", 50, 49, 51},
            {"last row", 107, 106, 107},
            {"no selection", -1, 0, 0},
        };
        const std::pair<const char*, Qt::Key> backKeys[] = {{"left", Qt::Key_Left},
                                                            {"up", Qt::Key_Up}};
        const std::pair<const char*, Qt::Key> forwardKeys[] = {{"right", Qt::Key_Right},
                                                               {"down", Qt::Key_Down}};
        for (const Place& place : places) {
            for (const auto& [name, key] : backKeys) {
                QTest::addRow("%s at %s", name, place.name)
                    << place.start << int(key) << place.back;
            }
            for (const auto& [name, key] : forwardKeys) {
                QTest::addRow("%s at %s", name, place.name)
                    << place.start << int(key) << place.forward;
            }
        }
    }

    void arrowKeysStepThroughTheColumn() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        // selectRow must not raise OnClick itself: the reports are not cleared after it, and the
        // count below allows one for a moved selection, as from 50 to 51, and none for Up at row
        // 0.
        drive::selectRow(form(), start);
        QCOMPARE(list().ItemIndex(), start);

        QTest::keyClick(&list(), static_cast<Qt::Key>(key));
        QCOMPARE(list().ItemIndex(), expected);
        // OnClick comes exactly when the selection moved.
        QCOMPARE(m_reports->size(), expected == start ? 0 : 1);
        QVERIFY(list().TopIndex() <= expected && expected <= bottomRow());
        // The template and every row in view follow the selection.
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    void keysMoveTheSelection_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("up at the top") << 0 << int(Qt::Key_Up) << 0;
        // A page moves by nine rows, one less than the ten in view: 0 goes to 9, and 30 goes to
        // 21.
        QTest::newRow("page down") << 0 << int(Qt::Key_PageDown) << 9;
        QTest::newRow("page up") << 30 << int(Qt::Key_PageUp) << 21;
        QTest::newRow("end") << 4 << int(Qt::Key_End) << 107;
        QTest::newRow("home") << 80 << int(Qt::Key_Home) << 0;
    }

    void keysMoveTheSelection() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        drive::selectRow(form(), start);
        QTest::keyClick(form().ListBox1, static_cast<Qt::Key>(key));
        QCOMPARE(form().ListBox1->ItemIndex(), expected);
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    void typeToSearch() {
        TListBox& list = *form().ListBox1;
        clickRow(5);
        QCOMPARE(list.ItemIndex(), 5);

        // Letters find nothing and change nothing.
        QTest::qWait(TListBox::SearchPauseMs + 50);
        QTest::keyClicks(&list, "ab");
        QCOMPARE(list.ItemIndex(), 5);

        // One Backspace leaves "a": still nothing.
        QTest::keyClick(&list, Qt::Key_Backspace);
        QCOMPARE(list.ItemIndex(), 5);

        // A character after a pause, then Backspace: empty text selects row 0.
        QTest::qWait(TListBox::SearchPauseMs + 50);
        // Without the wait before it, the x would join the "a" left from above; Backspace would
        // then leave "a" again, and row 5 would stay selected.
        QTest::keyClicks(&list, "x");
        QTest::keyClick(&list, Qt::Key_Backspace);
        QCOMPARE(list.ItemIndex(), 0);
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());

        // Backspace after a pause selects row 0 again, and reports it.
        const qsizetype before = m_reports->size();
        QTest::qWait(TListBox::SearchPauseMs + 50);
        QTest::keyClick(&list, Qt::Key_Backspace);
        QCOMPARE(list.ItemIndex(), 0);
        // Row 0 was selected already, so the report is the sign that the key did something. The
        // arrow keys, in contrast, report nothing when the row stays the same.
        QCOMPARE(m_reports->size(), before + 1);
    }
    void draggingInsideTheViewSelectsTheRowUnderThePointer() {
        QTest::mousePress(&view(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseMove(&view(), rowCentre(6));
        QCOMPARE(list().ItemIndex(), 6);
        QTest::mouseMove(&view(), rowCentre(3));
        QCOMPARE(list().ItemIndex(), 3);
        // Beside the view, the row at the pointer's height.
        QTest::mouseMove(&view(), rowCentre(8) - QPoint(view().width(), 0));
        QCOMPARE(list().ItemIndex(), 8);
        QTest::mouseMove(&view(), rowCentre(5) + QPoint(view().width(), 0));
        QCOMPARE(list().ItemIndex(), 5);
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, rowCentre(5));

        // One report comes from the press and one from each of the four moves. The release over
        // row 5, which is selected already, adds none.
        QList<int> selections;
        for (const Report& report : *m_reports) {
            selections.append(report.selected);
        }
        QCOMPARE(selections, QList<int>({1, 6, 3, 8, 5}));
        QCOMPARE(list().TopIndex(), 0);
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    void draggingPastAnEdgeScrollsRowByRow_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastTop");
        // With ten rows in view the last possible top is 107 - 9 = 98. The pressed row must be in
        // view at the given top: 92 lies within 90 to 99, and 15 within 12 to 21.
        QTest::newRow("below") << 90 << 92 << 1 << 107 << 98;
        QTest::newRow("above") << 12 << 15 << -1 << 0 << 0;
    }

    void draggingPastAnEdgeScrollsRowByRow() {
        QFETCH(int, top);
        QFETCH(int, pressed);
        QFETCH(int, direction);
        QFETCH(int, lastRow);
        QFETCH(int, lastTop);
        list().setTopIndex(top);
        QCOMPARE(list().TopIndex(), top);
        QTest::mousePress(&view(), Qt::LeftButton, {}, rowCentre(pressed));
        QTest::mouseMove(&view(), pastEdge(direction));
        // At once the row at that edge, without scrolling yet.
        QCOMPARE(list().TopIndex(), top);
        QCOMPARE(list().ItemIndex(), direction < 0 ? top : top + 9);

        // Then one row per tick of the autoscroll, up to the end of the list.
        QTRY_COMPARE(list().ItemIndex(), lastRow);
        QCOMPARE(list().TopIndex(), lastTop);
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, pastEdge(direction));

        // At least the press, the jump to the edge and one tick. Going down, the full sequence is
        // 92, 99, 100 and so on to 107.
        QVERIFY(m_reports->size() >= 3);
        QCOMPARE(m_reports->front().selected, pressed);
        // Report 0 is the press, inside the view. Each later one must have its row at the edge for
        // the top recorded with it: 99 with top 90, then 100 with top 91. The list must therefore
        // have scrolled before it raises OnClick.
        for (qsizetype i = 1; i < m_reports->size(); ++i) {
            const Report& report = (*m_reports)[i];
            const int edge = direction < 0 ? report.top : report.top + 9;
            QVERIFY2(report.selected == edge,
                     qPrintable(QStringLiteral("report %1: row %2 with row %3 at the top")
                                    .arg(i)
                                    .arg(report.selected)
                                    .arg(report.top)));
            // From report 0 to 1 the selection jumps, as from 92 to 99, so single steps are
            // required from report 2 on.
            if (i >= 2) {
                QCOMPARE(report.selected, (*m_reports)[i - 1].selected + direction);
            }
        }
        QCOMPARE(m_reports->back().selected, lastRow);
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    void theAutoscrollStopsWhenThePointerLetsGo_data() {
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("button released") << false;
        QTest::newRow("pointer back in the view") << true;
    }

    void theAutoscrollStopsWhenThePointerLetsGo() {
        QFETCH(bool, comesBack);
        QTest::mousePress(&view(), Qt::LeftButton, {}, rowCentre(2));
        QTest::mouseMove(&view(), pastEdge(1));
        QTRY_VERIFY(list().TopIndex() >= 3);
        if (comesBack) {
            // The fifth row in view, away from both edges. In this case the button stays down
            // until cleanup releases it.
            const int row = list().TopIndex() + 4;
            QTest::mouseMove(&view(), rowCentre(row));
            QCOMPARE(list().ItemIndex(), row);
        } else {
            QTest::mouseRelease(&view(), Qt::LeftButton, {}, pastEdge(1));
        }
        const int top = list().TopIndex();
        const int selected = list().ItemIndex();
        // Five intervals give an autoscroll that is still running time to show itself.
        QTest::qWait(5 * TListBox::AutoScrollIntervalMs);
        QCOMPARE(list().TopIndex(), top);
        QCOMPARE(list().ItemIndex(), selected);
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    void aFailureWhileTheListAutoscrollsShowsOneBoxAndStopsIt() {
        QTest::mousePress(&view(), Qt::LeftButton, {}, rowCentre(2));
        QTest::mouseMove(&view(), pastEdge(1));
        // Set after the press and the move past the edge, so that the drag is under way before an
        // allocation fails.
        resource_seam_testing::failNthAllocation(1);
        QCOMPARE(checkOneErrorBox("Out of system resources."), QString());
        resource_seam_testing::failNthAllocation(0);

        // The box ended the drag: the list stays where it was.
        const int top = list().TopIndex();
        const int selected = list().ItemIndex();
        QTest::qWait(5 * TListBox::AutoScrollIntervalMs);
        QCOMPARE(list().TopIndex(), top);
        QCOMPARE(list().ItemIndex(), selected);
        // checkOneErrorBox has dealt with the first box, so one found here would be a second,
        // raised since then.
        QVERIFY(boxes().shown().isEmpty());
    }
};

NITEIRU_WINDOW_TEST_MAIN(ListNavigationTest)

#include "list_navigation_test.moc"
