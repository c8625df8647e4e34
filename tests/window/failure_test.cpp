// Allocations that fail inside the handlers: the failure ends the handler where
// it happens, reaches the error box, and leaves nothing half-done behind; and
// every palette the window makes is released exactly once.

#include "form_driver.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "core/graphics/palette.h"
#include "core/graphics/resource_seam_testing.h"
#include "window/controls/application.h"
#include "window/controls/qt_geometry.h"
#include "window/unit1.h"

#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <random>

using namespace niteiru;
namespace ex = niteiru::expected;
namespace drive = niteiru::drive;

namespace {

// The order in which a template selection allocates bitmap content and palettes,
// starting from what a completed selection leaves (the template sharing its
// content with Image2's picture):
// - the capture detaches the template from that picture: a content, then the
//   copy of its palette;
// - the pass run sets up its output bitmap: a palette, a content, then the
//   halftone palette and a content for the 8-bit format;
// - every pass detaches its output from its input: a content, then a palette.
// A row drawing with smoothed tiles makes the same pass run, and only that: the
// list's tile bitmap is its own, so the capture into it allocates nothing.
constexpr long CaptureAllocations = 2;
constexpr long PassRunSetupAllocations = 4;
constexpr long AllocationsPerPass = 2;

constexpr long selectionAllocations(int passes) {
    return CaptureAllocations + PassRunSetupAllocations + AllocationsPerPass * passes;
}

constexpr long rowDrawingAllocations(int passes) {
    return PassRunSetupAllocations + AllocationsPerPass * passes;
}

const QString OutOfResources = QStringLiteral("Out of system resources.");

bool samePixels(const TBitmap& actual, const TBitmap& wanted) {
    return ex::firstDifference(ex::shownGray(actual), ex::shownGray(wanted)).isEmpty();
}

long alivePalettes() {
    return resource_seam_testing::palettesCreated() - resource_seam_testing::palettesReleased();
}

} // namespace

class FailureTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<drive::ErrorBoxCloser> m_boxes;

    TForm1& form() { return *m_form; }
    drive::ErrorBoxCloser& boxes() { return *m_boxes; }

    void openForm() {
        m_form = drive::openActiveForm();
        QVERIFY(m_form != nullptr);
    }

    void clickRow(int index) { drive::clickRow(form(), index); }

    // Waits until the box is gone and the window has the focus back, so that the
    // list shows its rows in the colours of an active window again.
    void waitForTheWindowAgain(qsizetype count) {
        QTRY_COMPARE(boxes().shown.size(), count);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QCOMPARE(boxes().announced.size(), count);
        QVERIFY(boxes().critical);
    }

    // The rows whose drawing the list reported. The report comes after the
    // window's own handler, so a drawing that failed is not among them.
    static QList<int> drawnRows(const QSignalSpy& draws) {
        QList<int> rows;
        for (const QList<QVariant>& arguments : draws) {
            rows.append(arguments.at(1).toInt());
        }
        return rows;
    }

    // The rows in view, all but `leftOut`.
    QList<int> rowsInViewBut(int leftOut) {
        const TListBox& list = *form().ListBox1;
        QList<int> rows;
        for (int index = list.TopIndex(); index < list.Count(); ++index) {
            if ((index - list.TopIndex()) * list.ItemHeight() >= list.viewport()->height()) {
                break;
            }
            if (index != leftOut) {
                rows.append(index);
            }
        }
        return rows;
    }

    void verifyWindowMatchesSettings() {
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    QString checkRowsOnScreen(int blankRow) { return ex::checkRowsOnScreen(form(), blankRow); }

    // What the template holds, in words, for a failure message.
    QString describeTemplate(int previousRow, int row, int passes) {
        const TBitmap& templ = *form().templateBitmap();
        if (samePixels(templ, ex::templateFor({previousRow, passes, true, true}))) {
            return QStringLiteral("the previous template");
        }
        for (int done = 0; done <= passes; ++done) {
            if (samePixels(templ, ex::templateFor({row, done, true, true}))) {
                return QStringLiteral("the capture after %1 passes").arg(done);
            }
        }
        return QStringLiteral("none of the states a selection goes through");
    }

private slots:
    void initTestCase() { m_boxes = std::make_unique<drive::ErrorBoxCloser>(); }

    void init() { boxes().clear(); }

    void cleanup() {
        resource_seam_testing::failNthAllocation(0);
        // A box still to open opens, and is closed, here.
        QCoreApplication::processEvents();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        m_form.reset();
    }

    void cleanupTestCase() { m_boxes.reset(); }

    void aFailingSelectionKeepsTheLastCompletedPass_data() {
        QTest::addColumn<int>("passes");
        QTest::addColumn<long>("failAt");
        // Passes the template has been through when the failure ends the
        // selection; -1 when the capture itself failed and the template is still
        // the previous one.
        QTest::addColumn<int>("completed");
        QTest::newRow("capture, content") << 5 << 1L << -1;
        QTest::newRow("capture, palette") << 5 << 2L << -1;
        QTest::newRow("pass run set-up, first") << 5 << 3L << 0;
        QTest::newRow("pass run set-up, last") << 5 << 6L << 0;
        QTest::newRow("pass run set-up, no passes") << 0 << 4L << 0;
        QTest::newRow("pass 1, content") << 5 << 7L << 0;
        QTest::newRow("pass 1, palette") << 5 << 8L << 0;
        QTest::newRow("pass 2, content") << 5 << 9L << 1;
        QTest::newRow("pass 3, palette") << 5 << 12L << 2;
        QTest::newRow("pass 5 of 5, palette") << 5 << selectionAllocations(5) << 4;
        QTest::newRow("pass 11 of 20") << 20 << selectionAllocations(10) + 1 << 10;
        QTest::newRow("pass 20 of 20, palette") << 20 << selectionAllocations(20) << 19;
    }

    void aFailingSelectionKeepsTheLastCompletedPass() {
        QFETCH(int, passes);
        QFETCH(long, failAt);
        QFETCH(int, completed);
        constexpr int PreviousRow = 3;
        constexpr int FailingRow = 8;
        constexpr int NextRow = 5;
        openForm();
        form().UpDown1->setPosition(passes);
        clickRow(PreviousRow);
        verifyWindowMatchesSettings();
        const TBitmap previous = ex::templateFor(ex::settingsOf(form()));
        // Where the allocation schedule above starts.
        QVERIFY(form().templateBitmap()->sharesContentWith(form().Image2->Picture().Bitmap()));

        QSignalSpy draws(form().ListBox1, &TListBox::OnDrawItem);
        resource_seam_testing::failNthAllocation(failAt);
        clickRow(FailingRow);
        resource_seam_testing::failNthAllocation(0);

        // The handler ended at the failure: it never got to show the template or
        // to repaint the list, but the list has the new row selected.
        QCOMPARE(draws.count(), 0);
        QCOMPARE(form().ListBox1->ItemIndex(), FailingRow);
        QVERIFY(form().templateBitmap()->isGrayWorkBitmap());
        QCOMPARE(form().templateBitmap()->Width(), TileSize);
        QCOMPARE(form().templateBitmap()->Height(), TileSize);
        const QString wanted = completed < 0
                                   ? QStringLiteral("the previous template")
                                   : QStringLiteral("the capture after %1 passes").arg(completed);
        const TBitmap wantedTemplate =
            completed < 0 ? previous : ex::templateFor({FailingRow, completed, true, true});
        QVERIFY2(samePixels(*form().templateBitmap(), wantedTemplate),
                 qPrintable(QStringLiteral("the template holds %1, not %2")
                                .arg(describeTemplate(PreviousRow, FailingRow, passes), wanted)));
        // A capture that went through wrote into a copy of its own, never into
        // the content Image2 shows.
        QCOMPARE(form().templateBitmap()->sharesContentWith(form().Image2->Picture().Bitmap()),
                 completed < 0);
        QVERIFY(samePixels(form().Image2->Picture().Bitmap(), previous));
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), ex::shownGray(previous)),
                 QString());

        QTRY_COMPARE(boxes().announced, QStringList{OutOfResources});
        waitForTheWindowAgain(1);
        QCOMPARE(boxes().shown, QStringList{OutOfResources});
        // Drawn again after the box, the template picture still shows the
        // previous template.
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), ex::shownGray(previous)),
                 QString());

        // The window goes on: the next selection shows what the core computes,
        // and so does selecting the row that failed once more.
        clickRow(NextRow);
        QCOMPARE(form().ListBox1->ItemIndex(), NextRow);
        verifyWindowMatchesSettings();
        clickRow(FailingRow);
        verifyWindowMatchesSettings();
        QCOMPARE(boxes().shown.size(), 1);
    }

    // One allocation past the template's: the selection completes, and the
    // failure lands in the first row that its repaint of the list draws.
    void aFailureJustAfterTheTemplateLandsInTheRowDrawing() {
        constexpr int Passes = 3;
        openForm();
        form().UpDown1->setPosition(Passes);
        clickRow(2);
        verifyWindowMatchesSettings();

        QSignalSpy draws(form().ListBox1, &TListBox::OnDrawItem);
        resource_seam_testing::failNthAllocation(selectionAllocations(Passes) + 1);
        clickRow(7);
        resource_seam_testing::failNthAllocation(0);

        const TBitmap wanted = ex::templateFor(ex::settingsOf(form()));
        QVERIFY(samePixels(*form().templateBitmap(), wanted));
        QVERIFY(samePixels(form().Image2->Picture().Bitmap(), wanted));
        QCOMPARE(drawnRows(draws), rowsInViewBut(form().ListBox1->TopIndex()));
        QCOMPARE(checkRowsOnScreen(form().ListBox1->TopIndex()), QString());

        waitForTheWindowAgain(1);
        QCOMPARE(boxes().shown, QStringList{OutOfResources});
        verifyWindowMatchesSettings();
    }

    void aFailingRowDrawingIsDrawnAfreshNextTime_data() {
        QTest::addColumn<int>("passes");
        QTest::addColumn<int>("topIndex");
        QTest::addColumn<int>("selectedRow");
        // The row that fails, counted from the top of the view, and the
        // allocation within its drawing that fails (from 1).
        QTest::addColumn<int>("rowInView");
        QTest::addColumn<long>("allocation");
        QTest::newRow("top row, pass run set-up") << 2 << 0 << 0 << 0 << 1L;
        QTest::newRow("top row, last pass") << 2 << 0 << 4 << 0 << rowDrawingAllocations(2);
        QTest::newRow("selected row, pass run set-up") << 2 << 0 << 3 << 3 << 4L;
        QTest::newRow("selected row, pass 7 of 12") << 12 << 0 << 6 << 6 << 17L;
        QTest::newRow("no passes") << 0 << 0 << 1 << 5 << 2L;
        QTest::newRow("last whole row, pass 1") << 4 << 0 << 0 << 9 << 5L;
        QTest::newRow("partly shown row, pass 20 of 20")
            << 20 << 0 << 0 << 10 << rowDrawingAllocations(20);
        QTest::newRow("scrolled, selected row")
            << 6 << 50 << 53 << 3 << rowDrawingAllocations(6) - 3;
        QTest::newRow("scrolled to the end, last row") << 1 << 98 << 100 << 9 << 6L;
    }

    void aFailingRowDrawingIsDrawnAfreshNextTime() {
        QFETCH(int, passes);
        QFETCH(int, topIndex);
        QFETCH(int, selectedRow);
        QFETCH(int, rowInView);
        QFETCH(long, allocation);
        openForm();
        TListBox& list = *form().ListBox1;
        form().UpDown1->setPosition(passes);
        list.setItemIndex(selectedRow);
        form().ListBox1Click(&list);
        list.verticalScrollBar()->setValue(topIndex);
        QCOMPARE(list.TopIndex(), topIndex);
        list.Repaint();
        QCOMPARE(checkRowsOnScreen(-1), QString());
        const QImage paneBefore = ex::grabWidget(*form().PaintBox1);
        const QImage templateBefore = ex::grabWidget(*form().Image2);

        QSignalSpy draws(&list, &TListBox::OnDrawItem);
        resource_seam_testing::failNthAllocation(rowInView * rowDrawingAllocations(passes) +
                                                 allocation);
        list.Repaint();
        resource_seam_testing::failNthAllocation(0);

        // Every row in view but the failing one was drawn whole; the failing one
        // ended after filling its background.
        QCOMPARE(drawnRows(draws), rowsInViewBut(topIndex + rowInView));
        QCOMPARE(checkRowsOnScreen(topIndex + rowInView), QString());

        waitForTheWindowAgain(1);
        QCOMPARE(boxes().shown, QStringList{OutOfResources});

        // The next drawing draws every row afresh and correctly.
        list.Repaint();
        QCOMPARE(checkRowsOnScreen(-1), QString());
        QCOMPARE(ex::checkVisibleRows(form()), QString());
        // Nothing else was touched.
        QCOMPARE(list.ItemIndex(), selectedRow);
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), templateBefore), QString());
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().PaintBox1), paneBefore), QString());
        verifyWindowMatchesSettings();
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
        // The core's copy of the picture lives to the end of the program; make it
        // before counting.
        QVERIFY(ex::sourcePicture().Width() > 0);
        const long createdBefore = resource_seam_testing::palettesCreated();
        const long releasedBefore = resource_seam_testing::palettesReleased();

        openForm();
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
            QTRY_VERIFY(!boxes().shown.isEmpty());
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            QCOMPARE(boxes().shown.size(), boxes().announced.size());
            std::printf("%lld error boxes\n", static_cast<long long>(boxes().shown.size()));
        } else {
            QVERIFY(boxes().announced.isEmpty());
        }
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // One more selection, and the window shows what the core computes.
        TApplication::invokeHandler([&] { form().ListBox1Click(&list); });
        verifyWindowMatchesSettings();

        form().close();
        m_form.reset();
        const long created = resource_seam_testing::palettesCreated() - createdBefore;
        const long released = resource_seam_testing::palettesReleased() - releasedBefore;
        std::printf("%ld palettes created and %ld released\n", created, released);
        QVERIFY(created > Selections);
        QCOMPARE(released, created);
    }
};

NITEIRU_WINDOW_TEST_MAIN(FailureTest)
#include "failure_test.moc"
