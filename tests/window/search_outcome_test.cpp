// Which search the search of the whole picture shows: the newest asked for,
// whatever changed and however quickly, and never one older after it; and a
// search failing anywhere on its worker thread shows no outcome, says so,
// keeps the views pinned from it where they are, and is searched anew when
// the same settings are asked for again.

#include "allocation_sweep.h"
#include "escaped_exceptions.h"
#include "form_driver.h"
#include "form_test_case.h"
#include "resource_seam_testing.h"
#include "search_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "picture_tool_tip.h"
#include "pinned_view.h"
#include "unit1.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>

using namespace niteiru;
namespace ex = niteiru::expected;

Q_DECLARE_METATYPE(niteiru::expected::SearchSettings)

namespace {

// How long a search may take at most, under the sanitizers too.
constexpr int SearchDeadline = 60000;

} // namespace

class SearchOutcomeTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QAction* toggle() {
        for (QAction* action : form().actions()) {
            if (action->objectName() == QLatin1String("searchTheWholePicture")) {
                return action;
            }
        }
        return nullptr;
    }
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

    // Waits until no search runs or waits, every outcome handed over.
    static QString waitForTheSearches() {
        QDeadlineTimer deadline(SearchDeadline);
        do {
            QThreadPool::globalInstance()->waitForDone(100);
            // A search that ended hands its outcome over, and may start the next.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            if (QThreadPool::globalInstance()->activeThreadCount() == 0) {
                return {};
            }
        } while (!deadline.hasExpired());
        return QStringLiteral("a search still runs after %1 ms").arg(SearchDeadline);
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

    // Waits for the searches, then the window lists the best offsets of
    // `settings`; nothing older comes after.
    QString checkShowsOnceSettled(const ex::SearchSettings& settings) {
        QString difference = waitForTheSearches();
        if (difference.isEmpty()) {
            difference = checkShows(settings);
        }
        return difference;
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
        QCOMPARE(waitForTheSearches(), QString());
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        closeForm();
        QCOMPARE(drive::takeEscapedExceptions(), QStringList());
    }

    void theNewestSearchWins_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<ex::SearchSettings>("between");
        QTest::addColumn<QString>("second");
        QTest::addColumn<ex::SearchSettings>("last");
        // Whether the first change's search has ended on its thread, its
        // outcome still on its way, when the second change comes.
        QTest::addColumn<bool>("firstEnded");
        const ex::Settings rows{30, 0, false, false};
        QTest::newRow("the brightness twice")
            << "brightness" << ex::SearchSettings{rows, 24} << "brightness"
            << ex::SearchSettings{rows, -40} << false;
        QTest::newRow("the brightness and back")
            << "brightness" << ex::SearchSettings{rows, 24} << "brightness"
            << ex::SearchSettings{rows, 0} << false;
        QTest::newRow("the brightness, then the row")
            << "brightness" << ex::SearchSettings{rows, 24} << "row"
            << ex::SearchSettings{{41, 0, false, false}, 24} << false;
        QTest::newRow("the row, then the brightness")
            << "row" << ex::SearchSettings{{41, 0, false, false}, 0} << "brightness"
            << ex::SearchSettings{{41, 0, false, false}, 24} << false;
        QTest::newRow("the pass count, then the brightness")
            << "passes" << ex::SearchSettings{{30, 3, false, false}, 0} << "brightness"
            << ex::SearchSettings{{30, 3, false, false}, -12} << false;
        QTest::newRow("the brightness twice, the first outcome on its way")
            << "brightness" << ex::SearchSettings{rows, 24} << "brightness"
            << ex::SearchSettings{rows, -40} << true;
        QTest::newRow("the brightness and back, the first outcome on its way")
            << "brightness" << ex::SearchSettings{rows, 24} << "brightness"
            << ex::SearchSettings{rows, 0} << true;
        QTest::newRow("the row, then the brightness, the first outcome on its way")
            << "row" << ex::SearchSettings{{41, 0, false, false}, 0} << "brightness"
            << ex::SearchSettings{{41, 0, false, false}, 24} << true;
    }

    // Two changes, the second while the search of the first runs, or before
    // it starts: the second's search is shown, and nothing older after it.
    void theNewestSearchWins() {
        QFETCH(QString, first);
        QFETCH(ex::SearchSettings, between);
        QFETCH(QString, second);
        QFETCH(ex::SearchSettings, last);
        QFETCH(bool, firstEnded);
        const ex::SearchSettings start{{30, 0, false, false}, 0};
        drive::applySettings(form(), start.rows);
        toggle()->trigger();
        QCOMPARE(checkShowsOnceSettled(start), QString());

        make(first, between);
        if (firstEnded) {
            QVERIFY(QThreadPool::globalInstance()->waitForDone(SearchDeadline));
        }
        make(second, last);
        QCOMPARE(checkShowsOnceSettled(last), QString());
        QCOMPARE(drive::takeEscapedExceptions(), QStringList());
    }

    void aSearchFailingAnywhereIsSearchedAgain_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<ex::SearchSettings>("changed");
        const ex::Settings rows{30, 1, true, true};
        QTest::newRow("the brightness") << "brightness" << ex::SearchSettings{rows, 20};
        QTest::newRow("the template's row") << "row" << ex::SearchSettings{{41, 1, true, true}, 0};
    }

    // Each allocation of the search that a change asks for fails in turn on
    // the search's thread: one error box says so; the search's window lists
    // nothing and says that it failed, the pane says so too, and the view
    // pinned from it stays where it was; the same settings asked for again
    // search anew, and every view shows that search.
    void aSearchFailingAnywhereIsSearchedAgain() {
        QFETCH(QString, change);
        QFETCH(ex::SearchSettings, changed);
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
            pinned->findChild<PictureToolTip*>(QStringLiteral("pinnedPictures"));
        const auto* pinnedFailure = pinned->findChild<QLabel*>(QStringLiteral("pinnedViewFailure"));
        const QString offsetName =
            QStringLiteral("Offset x %1, y %2, ").arg(offset.x()).arg(offset.y());
        QVERIFY2(pinnedPictures->content().name.startsWith(offsetName),
                 qPrintable(pinnedPictures->content().name));

        const long count = drive::allocationsElsewhereOf([&] {
            make(change, changed);
            QCOMPARE(checkShowsOnceSettled(changed), QString());
        });
        QVERIFY(count > 0);
        make(change, start);
        QCOMPARE(checkShowsOnceSettled(start), QString());
        drive::sweepAllocations(count, [&](long n) {
            resource_seam_testing::failNthAllocationElsewhere(n);
            make(change, changed);
            QCOMPARE(waitForTheSearches(), QString());
            resource_seam_testing::failNthAllocation(0);
            QCOMPARE(checkOneErrorBox(QStringLiteral("Out of system resources.")), QString());

            QCOMPARE(listedBest(), QStringList(10, QString()));
            QCOMPARE(notes()->text(), QStringLiteral("The last search failed."));
            QCOMPARE(form().PaintBox1->accessibleDescription(),
                     QStringLiteral("The search of the whole picture failed."));
            QVERIFY2(pinned != nullptr && pinned->isVisible(), "the pinned view closed");
            QCOMPARE(pinned->pos(), pinnedAt);
            QVERIFY(pinnedFailure->isVisible());
            QCOMPARE(pinnedFailure->text(),
                     QStringLiteral("The last change failed. This view shows what it showed "
                                    "before."));

            // Asked for again, the same settings search anew.
            askAgain();
            QCOMPARE(checkShowsOnceSettled(changed), QString());
            QVERIFY(!pinnedFailure->isVisible());
            QVERIFY(pinnedPictures->content().name.startsWith(offsetName));
            QCOMPARE(pinned->pos(), pinnedAt);
            make(change, start);
            QCOMPARE(checkShowsOnceSettled(start), QString());
            QVERIFY(boxes().shown().isEmpty());
        });
    }
};

NITEIRU_WINDOW_TEST_MAIN(SearchOutcomeTest)
#include "search_outcome_test.moc"
