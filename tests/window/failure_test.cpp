// Allocations that fail inside the handlers. Each allocation that a selection
// or a drawing of the list makes is set to fail in turn, however many there
// are and in whatever order they come: the failure ends the handler where it
// happens, reaches the error box, and leaves nothing half-done behind; and
// every palette the window makes is released exactly once.

#include "form_driver.h"
#include "form_test_case.h"
#include "gray_bitmaps.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "form.h"
#include "resource_seam_testing.h"
#include "unit1.h"
#include "unit1_testing.h"

#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace niteiru;
namespace ex = niteiru::expected;
namespace drive = niteiru::drive;

namespace {

const QString OutOfResources = QStringLiteral("Out of system resources.");

bool samePixels(const TBitmap& actual, const TBitmap& wanted) {
    return ex::firstDifference(ex::shownGray(actual), ex::shownGray(wanted)).isEmpty();
}

long alivePalettes() {
    return resource_seam_testing::palettesCreated() - resource_seam_testing::palettesReleased();
}

// How many allocations `action` makes, counted through the seam. The count only
// says how far to sweep: nothing depends on which allocation is which.
long allocationsOf(const std::function<void()>& action) {
    const long before = resource_seam_testing::allocationCount();
    action();
    return resource_seam_testing::allocationCount() - before;
}

// The rows whose drawing finished from now on, in order: a drawing that
// failed is not among them.
std::shared_ptr<QList<int>> followDrawnRows(TListBox& list) {
    auto rows = std::make_shared<QList<int>>();
    drive::followEvent(list.OnDrawItem, [rows](QWidget*, int index, TRect, TOwnerDrawState) {
        rows->append(index);
    });
    return rows;
}

// Makes the handler bound to `event` fail the next time it is called, before
// it does anything, and run as bound from then on.
template <typename... Arguments> void failOnce(std::function<void(Arguments...)>& event) {
    event = [bound = event, failed = std::make_shared<bool>(false)](Arguments... arguments) {
        if (!*failed) {
            *failed = true;
            throw std::runtime_error("The handler failed");
        }
        if (bound) {
            bound(arguments...);
        }
    };
}

// A form of the platform's kind whose own events fail.
class FailingForm : public TForm {
public:
    FailingForm() {
        OnDestroy = [](QObject*) {};
        failOnce(OnCreate);
        failOnce(OnDestroy);
        DoCreate();
    }
    ~FailingForm() override { DoDestroy(); }
};

} // namespace

class FailureTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QImage m_pane;

    void verifyWindowMatchesSettings() {
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    // Ticks the boxes and sets the pass count without a failure armed.
    void applySettings(int passes, bool smoothTiles, bool smoothTemplate) {
        form().UpDown1->setPosition(passes);
        for (auto [box, ticked] : {std::pair{form().CheckBox1, smoothTiles},
                                   std::pair{form().CheckBox2, smoothTemplate}}) {
            if (box->Checked() != ticked) {
                box->click();
            }
        }
        QCOMPARE(ex::settingsOf(form()).passes, passes);
        QCOMPARE(ex::settingsOf(form()).smoothTiles, smoothTiles);
        QCOMPARE(ex::settingsOf(form()).smoothTemplate, smoothTemplate);
    }

    // The one error box the failure opened says so; then the window has the
    // focus back, so that the list shows its rows in an active window's colours.
    void verifyOneErrorBox(const QString& text = OutOfResources) {
        QTRY_COMPARE(boxes().shown(), QStringList{text});
        QVERIFY(boxes().critical());
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

    void verifyPaneUntouched() {
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().PaintBox1), m_pane), QString());
    }

    // Runs `failAt(n)` for every n from 1 to `count`, saying which one broke.
    void sweep(long count, const std::function<void(long)>& failAt) {
        std::printf("%s: %ld allocations to fail in turn\n", QTest::currentDataTag(), count);
        for (long n = 1; n <= count; ++n) {
            failAt(n);
            if (QTest::currentTestFailed()) {
                qInfo("with allocation %ld of %ld set to fail", n, count);
                return;
            }
        }
    }

    // Each row in view after a list drawing that may have failed part-way: a
    // row reported drawn shows what the core computes; any other row is as it
    // was before, or shows its background alone where its drawing failed.
    // Once one row was drawn, every row in view but at most one was.
    void verifyRowsAfterFailure(const QImage& before, const QList<int>& drawn) {
        const QImage view = ex::listViewOnScreen(form());
        const ex::Settings settings = ex::settingsOf(form());
        const TBitmap templ = ex::templateFor(settings);
        const QList<int> inView = ex::rowsInView(form());
        for (const int index : inView) {
            if (drawn.contains(index)) {
                const QString difference = ex::rowDifference(
                    form(), view, index, ex::rowFor(form(), index, view.width(), settings, templ));
                QVERIFY2(difference.isEmpty(),
                         qPrintable(QStringLiteral("row %1 %2").arg(index).arg(difference)));
                continue;
            }
            const bool asBefore =
                ex::rowDifference(form(), view, index, before.copy(ex::rowRect(form(), index)))
                    .isEmpty();
            const bool blank =
                ex::rowDifference(form(), view, index,
                                  ex::blankRowFor(form(), index, view.width(), settings))
                    .isEmpty();
            QVERIFY2(asBefore || blank,
                     qPrintable(QStringLiteral("row %1 was not drawn, yet changed").arg(index)));
        }
        for (const int index : drawn) {
            QVERIFY2(inView.contains(index),
                     qPrintable(QStringLiteral("row %1 drawn out of view").arg(index)));
        }
        if (!drawn.isEmpty()) {
            QVERIFY2(
                drawn.size() >= inView.size() - 1,
                qPrintable(
                    QStringLiteral("%1 of %2 rows drawn").arg(drawn.size()).arg(inView.size())));
        }
    }

private slots:
    void initTestCase() {
        // The core's copy of the picture lives to the end of the program; make
        // it before palettes are counted.
        QVERIFY(ex::sourcePicture().Width() > 0);
    }

    void init() { boxes().clear(); }

    void cleanup() {
        resource_seam_testing::failNthAllocation(0);
        // A box still to open opens, and is closed, here.
        QCoreApplication::processEvents();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        closeForm();
    }

    void aHandlerOfAnyKindThatThrowsReachesTheErrorBox_data() {
        QTest::addColumn<QString>("event");
        QTest::newRow("the list's OnClick") << "ListBox1.OnClick";
        QTest::newRow("a box's OnClick") << "CheckBox2.OnClick";
        QTest::newRow("the edit's OnChange") << "Edit1.OnChange";
        QTest::newRow("the list's OnDrawItem") << "ListBox1.OnDrawItem";
        QTest::newRow("the paint box's OnPaint") << "PaintBox1.OnPaint";
        QTest::newRow("a form's OnCreate") << "OnCreate";
        QTest::newRow("a form's OnDestroy") << "OnDestroy";
    }

    // The exception ends the handler, nothing of Qt's lies between it and the
    // application's handler, one box says what went wrong, and the window goes
    // on from the state that the failure left.
    void aHandlerOfAnyKindThatThrowsReachesTheErrorBox() {
        QFETCH(QString, event);
        const QString failed = QStringLiteral("The handler failed.");
        QVERIFY(openForm());
        const ex::Settings before = ex::settingsOf(form());
        const QImage templateBefore = ex::grabWidget(*form().Image2);
        TListBox& list = *form().ListBox1;

        if (event == "ListBox1.OnClick") {
            failOnce(list.OnClick);
            clickRow(4);
            verifyOneErrorBox(failed);
            // The list selected the row; the template stayed what it was.
            QCOMPARE(list.ItemIndex(), 4);
            QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), templateBefore),
                     QString());
            clickRow(6);
        } else if (event == "CheckBox2.OnClick") {
            failOnce(form().CheckBox2->OnClick);
            QTest::mouseClick(form().CheckBox2, Qt::LeftButton);
            verifyOneErrorBox(failed);
            QVERIFY(!form().CheckBox2->Checked());
            QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), templateBefore),
                     QString());
            QTest::mouseClick(form().CheckBox2, Qt::LeftButton);
        } else if (event == "Edit1.OnChange") {
            failOnce(form().Edit1->OnChange);
            drive::arrow(form(), "up")->click();
            verifyOneErrorBox(failed);
            QCOMPARE(form().Edit1->text(), QString::number(before.passes + 1));
            QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), templateBefore),
                     QString());
            drive::arrow(form(), "up")->click();
        } else if (event == "ListBox1.OnDrawItem") {
            failOnce(list.OnDrawItem);
            list.Repaint();
            verifyOneErrorBox(failed);
            // The row whose drawing failed before it began keeps what it
            // showed; the others are drawn anew.
            QCOMPARE(ex::checkRowsOnScreen(form()), QString());
            list.Repaint();
            QCOMPARE(ex::checkRowsOnScreen(form()), QString());
        } else if (event == "PaintBox1.OnPaint") {
            failOnce(form().PaintBox1->OnPaint);
            form().PaintBox1->repaint();
            verifyOneErrorBox(failed);
            QCOMPARE(ex::firstDifference(ex::grabWidget(*form().PaintBox1),
                                         ex::paneFor(form().PaintBox1->font())),
                     QString());
        } else {
            auto other = std::make_unique<FailingForm>();
            if (event == "OnCreate") {
                verifyOneErrorBox(failed);
                other->show();
                QVERIFY(other->isVisible());
                boxes().clear();
            }
            other.reset();
            verifyOneErrorBox(failed);
        }
        verifyWindowMatchesSettings();
    }

    void aSelectionFailingAnywhereLeavesACompleteTemplateShown_data() {
        QTest::addColumn<int>("passes");
        QTest::addColumn<bool>("smoothTiles");
        QTest::addColumn<bool>("smoothTemplate");
        QTest::newRow("no passes") << 0 << true << true;
        QTest::newRow("one pass") << 1 << true << true;
        QTest::newRow("two passes") << 2 << true << true;
        QTest::newRow("two passes, template only") << 2 << false << true;
        QTest::newRow("two passes, tiles only") << 2 << true << false;
        QTest::newRow("twenty passes, template only") << 20 << false << true;
        QTest::newRow("one pass, neither") << 1 << false << false;
    }

    void aSelectionFailingAnywhereLeavesACompleteTemplateShown() {
        QFETCH(int, passes);
        QFETCH(bool, smoothTiles);
        QFETCH(bool, smoothTemplate);
        constexpr int PreviousRow = 3;
        constexpr int FailingRow = 8;
        constexpr int NextRow = 5;
        const long createdBefore = resource_seam_testing::palettesCreated();
        const long releasedBefore = resource_seam_testing::palettesReleased();
        QVERIFY(openForm());
        applySettings(passes, smoothTiles, smoothTemplate);
        m_pane = ex::paneFor(form().PaintBox1->font());
        clickRow(PreviousRow);
        verifyWindowMatchesSettings();
        // The window's own palettes, apart from those of the expectations.
        const long alive = alivePalettes();

        ex::Settings settings = ex::settingsOf(form());
        const TBitmap previous = ex::templateFor(settings);
        settings.selectedRow = FailingRow;
        const TBitmap wanted = ex::templateFor(settings);
        QVERIFY(!samePixels(previous, wanted));
        // What the template may hold when a failure ends the selection: the
        // previous template, or the new one after a finished pass.
        std::vector<TBitmap> finished{previous};
        for (int done = 0; done <= (smoothTemplate ? passes : 0); ++done) {
            finished.push_back(ex::templateFor({FailingRow, done, smoothTiles, true}));
        }

        const long expectationPalettes = alivePalettes() - alive;
        const long count = allocationsOf([&] { clickRow(FailingRow); });
        clickRow(PreviousRow);
        const auto drawn = followDrawnRows(*form().ListBox1);
        sweep(count, [&](long n) {
            const QImage before = ex::listViewOnScreen(form());
            drawn->clear();
            resource_seam_testing::failNthAllocation(n);
            clickRow(FailingRow);
            resource_seam_testing::failNthAllocation(0);

            // The list has the new row selected; the template is one of the
            // states the selection goes through, never a pass half-done.
            QCOMPARE(form().ListBox1->ItemIndex(), FailingRow);
            const TBitmap& templ = *unit1_testing::templateBitmap(form());
            QVERIFY(test::isGrayWorkBitmap(templ));
            QCOMPARE(templ.Width(), TileSize);
            QCOMPARE(templ.Height(), TileSize);
            QVERIFY2(std::any_of(finished.begin(), finished.end(),
                                 [&](const TBitmap& state) { return samePixels(templ, state); }),
                     "the template holds none of the states a selection goes through");
            // Image2 shows a complete template: the previous one, or the new
            // one once the template is complete.
            const QImage shown = ex::grabWidget(*form().Image2);
            const bool showsNew = ex::firstDifference(shown, ex::shownGray(wanted)).isEmpty();
            QVERIFY2(showsNew || ex::firstDifference(shown, ex::shownGray(previous)).isEmpty(),
                     "Image2 shows neither the previous template nor the new one");
            QVERIFY(samePixels(form().Image2->Picture().Bitmap(), showsNew ? wanted : previous));
            QVERIFY(!showsNew || samePixels(templ, wanted));
            verifyRowsAfterFailure(before, *drawn);
            QVERIFY(showsNew || drawn->isEmpty());

            verifyOneErrorBox();
            // Drawn again after the box, Image2 still shows what it showed.
            QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), shown), QString());
            verifyPaneUntouched();

            // The window goes on: the next selection shows what the core
            // computes, and so does selecting the row that failed once more;
            // so does the next drawing of the list.
            clickRow(NextRow);
            QCOMPARE(form().ListBox1->ItemIndex(), NextRow);
            verifyWindowMatchesSettings();
            QCOMPARE(ex::checkRowsOnScreen(form()), QString());
            clickRow(FailingRow);
            verifyWindowMatchesSettings();
            form().ListBox1->Repaint();
            QCOMPARE(ex::checkRowsOnScreen(form()), QString());
            QCOMPARE(boxes().shown().size(), 1);
            QCOMPARE(alivePalettes() - expectationPalettes, alive);

            // Back to where the next failure starts.
            clickRow(PreviousRow);
            verifyWindowMatchesSettings();
            boxes().clear();
        });

        closeForm();
        QCOMPARE(resource_seam_testing::palettesReleased() - releasedBefore,
                 resource_seam_testing::palettesCreated() - createdBefore - expectationPalettes);
    }

    void aRowDrawingFailingAnywhereIsDrawnAfreshNextTime_data() {
        QTest::addColumn<int>("passes");
        QTest::addColumn<int>("topIndex");
        QTest::addColumn<int>("selectedRow");
        QTest::newRow("two passes, a row in the middle selected") << 2 << 0 << 4;
        QTest::newRow("no passes, scrolled") << 0 << 50 << 53;
        QTest::newRow("scrolled to the end, the last row partly shown") << 1 << 98 << 100;
    }

    void aRowDrawingFailingAnywhereIsDrawnAfreshNextTime() {
        QFETCH(int, passes);
        QFETCH(int, topIndex);
        QFETCH(int, selectedRow);
        const long createdBefore = resource_seam_testing::palettesCreated();
        const long releasedBefore = resource_seam_testing::palettesReleased();
        QVERIFY(openForm());
        TListBox& list = *form().ListBox1;
        form().UpDown1->setPosition(passes);
        list.setItemIndex(selectedRow);
        form().ListBox1Click(&list);
        list.verticalScrollBar()->setValue(topIndex);
        QCOMPARE(list.TopIndex(), topIndex);
        list.Repaint();
        QCOMPARE(ex::checkRowsOnScreen(form()), QString());
        m_pane = ex::paneFor(form().PaintBox1->font());
        const QImage templateShown = ex::grabWidget(*form().Image2);
        const long alive = alivePalettes();

        const long count = allocationsOf([&] { list.Repaint(); });
        if (count == 0) {
            QSKIP("drawing the list allocates nothing here: nothing to fail");
        }
        const auto drawn = followDrawnRows(list);
        sweep(count, [&](long n) {
            drawn->clear();
            resource_seam_testing::failNthAllocation(n);
            list.Repaint();
            resource_seam_testing::failNthAllocation(0);

            // Every row in view but the failing one was drawn whole; the
            // failing one shows its background alone.
            QList<int> notDrawn;
            for (const int index : ex::rowsInView(form())) {
                if (!drawn->contains(index)) {
                    notDrawn.append(index);
                }
            }
            QCOMPARE(notDrawn.size(), 1);
            QCOMPARE(ex::checkRowsOnScreen(form(), notDrawn.front()), QString());

            verifyOneErrorBox();

            // The next drawing draws every row afresh and correctly; nothing
            // else was touched.
            list.Repaint();
            QCOMPARE(ex::checkRowsOnScreen(form()), QString());
            QCOMPARE(list.ItemIndex(), selectedRow);
            QCOMPARE(list.TopIndex(), topIndex);
            QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), templateShown), QString());
            verifyPaneUntouched();
            verifyWindowMatchesSettings();
            QCOMPARE(alivePalettes(), alive);
            boxes().clear();
        });

        closeForm();
        QCOMPARE(resource_seam_testing::palettesReleased() - releasedBefore,
                 resource_seam_testing::palettesCreated() - createdBefore);
    }

    void palettesAreReleasedExactlyOnce_data() {
        QTest::addColumn<bool>("withFailures");
        QTest::newRow("selections") << false;
        QTest::newRow("selections, every third one set to fail") << true;
    }

    void palettesAreReleasedExactlyOnce() {
        QFETCH(bool, withFailures);
        constexpr int Selections = 1000;
        constexpr int MaxPasses = 20;
        const long createdBefore = resource_seam_testing::palettesCreated();
        const long releasedBefore = resource_seam_testing::palettesReleased();

        QVERIFY(openForm());
        const long aliveAfterStartUp = alivePalettes();
        QVERIFY(aliveAfterStartUp > 0);
        std::mt19937 random(20261215u);
        const auto uniform = [&](int low, int high) {
            return std::uniform_int_distribution(low, high)(random);
        };
        TListBox& list = *form().ListBox1;
        int armed = 0;
        for (int selection = 1; selection <= Selections; ++selection) {
            const bool fail = withFailures && selection % 3 == 0;
            if (fail) {
                // Anywhere in the selection or in the rows it draws.
                resource_seam_testing::failNthAllocation(uniform(1, 60));
            }
            // Each of these runs exactly one template selection.
            switch (uniform(0, 3)) {
            case 0: {
                int row = uniform(0, TileCount - 2);
                row += row >= list.ItemIndex() ? 1 : 0;
                list.setItemIndex(row);
                TApplication::invokeHandler([&] { form().ListBox1Click(&list); });
                break;
            }
            case 1: {
                int passes = uniform(0, MaxPasses - 1);
                passes += passes >= form().UpDown1->Position() ? 1 : 0;
                form().UpDown1->setPosition(passes);
                break;
            }
            case 2:
                form().CheckBox1->click();
                break;
            default:
                form().CheckBox2->click();
                break;
            }
            resource_seam_testing::failNthAllocation(0);
            armed += fail ? 1 : 0;
            if (selection % 50 == 0) {
                QCoreApplication::processEvents();
            }
            const long alive = alivePalettes();
            // A failed selection may leave the template apart from Image2's
            // picture, each with its palette, until the next one completes.
            const long allowed = aliveAfterStartUp + (withFailures ? 1 : 0);
            if (alive < aliveAfterStartUp || alive > allowed) {
                QFAIL(qPrintable(QStringLiteral("%1 palettes alive after selection %2, not %3")
                                     .arg(alive)
                                     .arg(selection)
                                     .arg(aliveAfterStartUp)));
            }
        }
        std::printf("%d selections, %d of them with an allocation set to fail\n", Selections,
                    armed);
        if (withFailures) {
            QTRY_VERIFY(!boxes().shown().isEmpty());
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            std::printf("%lld error boxes\n", static_cast<long long>(boxes().shown().size()));
        } else {
            QVERIFY(boxes().shown().isEmpty());
        }
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // One more selection, and the window shows what the core computes.
        TApplication::invokeHandler([&] { form().ListBox1Click(&list); });
        verifyWindowMatchesSettings();

        form().close();
        closeForm();
        const long created = resource_seam_testing::palettesCreated() - createdBefore;
        const long released = resource_seam_testing::palettesReleased() - releasedBefore;
        std::printf("%ld palettes created and %ld released\n", created, released);
        QVERIFY(created > Selections);
        QCOMPARE(released, created);
    }
};

NITEIRU_WINDOW_TEST_MAIN(FailureTest)
#include "failure_test.moc"
