// Which search the search of the whole picture shows: the newest asked for,
// whatever changed and however quickly, and never one older after it; a
// search failing anywhere on its worker thread shows no outcome, says so,
// keeps the views pinned from it where they are, and is searched anew when
// the same settings are asked for again; and a failure as an outcome is
// shown leaves the pinned view where it is, saying so.

#include "allocation_sweep.h"
#include "escaped_exceptions.h"
#include "form_driver.h"
#include "form_test_case.h"
#include "resource_seam_testing.h"
#include "search_listing.h"
#include "search_waiting.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "drawing/picture_panel.h"
#include "pinned/pinned_view.h"
#include "unit1.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

// A change of what the search is made with: "brightness", "row" or
// "passes", toward `settings`; with `endFirst`, the searches that run then
// end on their thread before the next change.
struct Change {
    QString kind;
    ex::SearchSettings settings;
    bool endFirst = false;
};
using Changes = QList<Change>;

} // namespace

Q_DECLARE_METATYPE(niteiru::expected::SearchSettings)
Q_DECLARE_METATYPE(Changes)

class SearchOutcomeTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QAction* toggle() { return formAction(QLatin1String("searchTheWholePicture")); }
    QSpinBox* brightness() {
        return form().findChild<QSpinBox*>(QStringLiteral("templateBrightness"));
    }
    QLabel* notes() { return form().findChild<QLabel*>(QStringLiteral("searchTies")); }

    // The best offsets by the sum of absolute differences as the search's
    // window lists them.
    QStringList listedBest() {
        QStringList cells;
        auto* table = form().findChild<QTableWidget*>(QStringLiteral("bestOffsets"));
        for (int row = 0; table != nullptr && row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, 0);
            cells << (item != nullptr ? item->text() : QString());
        }
        return cells;
    }

    QString checkShows(const ex::SearchSettings& settings) {
        const QStringList wanted = ex::listedBestFor(settings, ex::decimalSeparator());
        const QStringList listed = listedBest();
        if (listed != wanted) {
            return QStringLiteral("listed %1, not %2")
                .arg(listed.join(QStringLiteral(" | ")), wanted.join(QStringLiteral(" | ")));
        }
        return notes()->text() == QStringLiteral("The last search failed.")
                   ? QStringLiteral("the search says it failed")
                   : QString();
    }

    // Waits until the window lists the best offsets of `settings`; nothing
    // older comes after, once every search has ended.
    QString checkShowsOnceSettled(const ex::SearchSettings& settings) {
        QString difference = drive::waitUntilRight([&] { return checkShows(settings); });
        if (difference.isEmpty()) {
            difference = drive::waitForTheSearchesToEnd();
        }
        return difference.isEmpty() ? checkShows(settings) : difference;
    }

    void setBrightness(int gray) { brightness()->setValue(gray); }

    // Makes the change `change` toward `settings`.
    void make(const QString& change, const ex::SearchSettings& settings) {
        if (change == "brightness") {
            setBrightness(settings.brightness);
        } else if (change == "row") {
            drive::selectRow(form(), settings.rows.selectedRow);
        } else {
            drive::setPassesWithArrows(form(), settings.rows.passes);
        }
    }

    // The same settings asked for again: the row selected once more.
    void askAgain() { drive::selectRow(form(), form().ListBox1->ItemIndex()); }

private slots:
    void initTestCase() { QCOMPARE(drive::takeEscapedExceptions(), QStringList()); }

    void init() { QVERIFY(openForm()); }

    void cleanup() {
        resource_seam_testing::failNthAllocation(0);
        QCOMPARE(drive::waitForTheSearchesToEnd(), QString());
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        closeForm();
        QCOMPARE(drive::takeEscapedExceptions(), QStringList());
    }

    void theNewestSearchWins_data() {
        QTest::addColumn<Changes>("changes");
        const ex::Settings rows{30, 0, false, false};
        const ex::Settings other{41, 0, false, false};
        const ex::Settings passes{30, 3, false, false};
        QTest::newRow("the brightness twice")
            << Changes{{"brightness", {rows, 24}}, {"brightness", {rows, -40}}};
        QTest::newRow("the brightness and back")
            << Changes{{"brightness", {rows, 24}}, {"brightness", {rows, 0}}};
        QTest::newRow("the brightness, then the row")
            << Changes{{"brightness", {rows, 24}}, {"row", {other, 24}}};
        QTest::newRow("the row, then the brightness")
            << Changes{{"row", {other, 0}}, {"brightness", {other, 24}}};
        QTest::newRow("the pass count, then the brightness")
            << Changes{{"passes", {passes, 0}}, {"brightness", {passes, -12}}};
        // A search ends on its thread while another waits for its turn, and
        // the next change comes before its end is handed over.
        QTest::newRow("the brightness thrice, the first search ended")
            << Changes{{"brightness", {rows, 24}},
                       {"brightness", {rows, -40}, /*endFirst=*/true},
                       {"brightness", {rows, 10}}};
        QTest::newRow("the brightness and back, the first search ended")
            << Changes{{"brightness", {rows, 24}},
                       {"brightness", {rows, -40}, /*endFirst=*/true},
                       {"brightness", {rows, 0}}};
        QTest::newRow("the pass count, then the brightness, the first search ended")
            << Changes{{"passes", {passes, 0}, /*endFirst=*/true}, {"brightness", {passes, -12}}};
    }

    // Changes in a row, each while the search of the one before runs, waits
    // or has just ended: the last one's search is shown, and nothing older
    // after it.
    void theNewestSearchWins() {
        QFETCH(Changes, changes);
        const ex::SearchSettings start{{30, 0, false, false}, 0};
        drive::applySettings(form(), start.rows);
        toggle()->trigger();
        QCOMPARE(checkShowsOnceSettled(start), QString());

        for (const Change& change : changes) {
            make(change.kind, change.settings);
            if (change.endFirst) {
                // Without handing anything over to the window.
                QVERIFY(QThreadPool::globalInstance()->waitForDone(drive::SearchDeadline));
            }
        }
        QCOMPARE(checkShowsOnceSettled(changes.back().settings), QString());
        QCOMPARE(drive::takeEscapedExceptions(), QStringList());
    }

    void aSearchFailingAnywhereIsSearchedAgain_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<ex::SearchSettings>("changed");
        // Whether the allocations swept are the search's own, on its thread,
        // or the interface's as the outcome is shown.
        QTest::addColumn<bool>("onTheSearchsThread");
        // How many of them are set to fail, spread over them; 0 for all.
        QTest::addColumn<long>("most");
        const ex::Settings rows{30, 1, true, true};
        QTest::newRow("the brightness")
            << "brightness" << ex::SearchSettings{rows, 20} << true << 0L;
        // The same search as for the brightness, asked for by a selection.
        QTest::newRow("the template's row")
            << "row" << ex::SearchSettings{{41, 1, true, true}, 0} << true << 4L;
        QTest::newRow("the brightness, its outcome shown")
            << "brightness" << ex::SearchSettings{rows, 20} << false << 0L;
    }

    // Each allocation of the search that a change asks for fails in turn on
    // the search's thread: one error box says so; the search's window lists
    // nothing and says that it failed, the pane says so too, and the view
    // pinned from it stays where it was and says so; the same settings asked
    // for again search anew, and every view shows that search. Failing as
    // the outcome is shown, the search shows it, and the pinned view stays
    // and says that it could not follow.
    void aSearchFailingAnywhereIsSearchedAgain() {
        QFETCH(QString, change);
        QFETCH(ex::SearchSettings, changed);
        QFETCH(bool, onTheSearchsThread);
        QFETCH(long, most);
        const ex::SearchSettings start{{30, 1, true, true}, 0};
        drive::applySettings(form(), start.rows);
        toggle()->trigger();
        QCOMPARE(checkShowsOnceSettled(start), QString());
        // The view of an offset pinned from the pane's menu.
        const QPoint offset(100, 60);
        drive::chooseFromContextMenu(form(), *form().PaintBox1, offset + QPoint(20, 20),
                                     QStringLiteral("pinSearchView"));
        QPointer<PinnedView> pinned = form().findChild<PinnedView*>();
        QVERIFY(pinned != nullptr && pinned->isVisible());
        const QPoint pinnedAt = pinned->pos();
        const auto* pinnedPictures =
            pinned->findChild<PicturePanel*>(QStringLiteral("pinnedPictures"));
        const auto* pinnedFailure = pinned->findChild<QLabel*>(QStringLiteral("pinnedViewFailure"));
        const QString separator = ex::decimalSeparator();
        QCOMPARE(pinnedPictures->content().name, ex::offsetViewName(start, offset, separator));

        const auto changeAndWait = [&] {
            make(change, changed);
            QCOMPARE(checkShowsOnceSettled(changed), QString());
        };
        const long count = onTheSearchsThread ? drive::allocationsElsewhereOf(changeAndWait)
                                              : drive::allocationsOf(changeAndWait);
        QVERIFY(count > 0);
        make(change, start);
        QCOMPARE(checkShowsOnceSettled(start), QString());
        drive::sweepSpreadAllocations(count, most > 0 ? most : count, [&](long n) {
            if (onTheSearchsThread) {
                resource_seam_testing::failNthAllocationElsewhere(n);
            } else {
                resource_seam_testing::failNthAllocation(n);
            }
            make(change, changed);
            // The search fails, or its outcome does as it is shown.
            QCOMPARE(drive::waitUntilRight([&] {
                         return boxes().shown().isEmpty() ? QStringLiteral("no error box opened")
                                                          : QString();
                     }),
                     QString());
            QCOMPARE(drive::waitForTheSearchesToEnd(), QString());
            resource_seam_testing::failNthAllocation(0);
            QCOMPARE(checkOneErrorBox(QStringLiteral("Out of system resources.")), QString());

            if (onTheSearchsThread) {
                QCOMPARE(listedBest(), QStringList(10, QString()));
                QCOMPARE(notes()->text(), QStringLiteral("The last search failed."));
                QCOMPARE(form().PaintBox1->accessibleDescription(),
                         QStringLiteral("The search of the whole picture failed."));
            } else {
                QCOMPARE(checkShows(changed), QString());
            }
            QVERIFY2(pinned != nullptr && pinned->isVisible(), "the pinned view closed");
            QCOMPARE(pinned->pos(), pinnedAt);
            // The search that failed leaves the view saying so; a failure as
            // the outcome was shown, until the next drawing shows it.
            const bool failed = pinnedFailure->isVisible();
            QVERIFY(failed || !onTheSearchsThread);
            QCOMPARE(pinnedFailure->text(),
                     QStringLiteral("The last change failed. This view shows what it showed "
                                    "before."));
            QCOMPARE(pinnedPictures->content().name,
                     ex::offsetViewName(failed ? start : changed, offset, separator));

            // Asked for again, the same settings search anew, or show again.
            askAgain();
            QCOMPARE(checkShowsOnceSettled(changed), QString());
            QVERIFY(!pinnedFailure->isVisible());
            QCOMPARE(pinnedPictures->content().name,
                     ex::offsetViewName(changed, offset, separator));
            QCOMPARE(pinned->pos(), pinnedAt);
            make(change, start);
            QCOMPARE(checkShowsOnceSettled(start), QString());
            QVERIFY(boxes().shown().isEmpty());
        });
    }
};

NITEIRU_WINDOW_TEST_MAIN(SearchOutcomeTest)
#include "search_outcome_test.moc"
