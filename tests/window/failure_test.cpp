// Failures inside the handlers. A handler of each kind throws once; then each
// allocation that a selection or a drawing of the list makes is set to fail in
// turn, however many there are and in whatever order they come: the failure
// ends the handler where it happens, reaches the error box, and leaves nothing
// half-done behind; and every palette the window makes is released exactly
// once.

#include "allocation_sweep.h"
#include "escaped_exceptions.h"
#include "form_driver.h"
#include "form_test_case.h"
#include "gray_bitmaps.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "errors.h"
#include "form.h"
#include "resource_seam_testing.h"
#include "unit1.h"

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
const QString HandlerFailed = QStringLiteral("The handler failed.");

bool samePixels(const TBitmap& actual, const TBitmap& wanted) {
    return ex::firstDifference(ex::shownGray(actual), ex::shownGray(wanted)).isEmpty();
}

long alivePalettes() {
    return resource_seam_testing::palettesCreated() - resource_seam_testing::palettesReleased();
}

// The palettes made and released from its making on.
class PaletteLedger {
public:
    [[nodiscard]] long created() const {
        return resource_seam_testing::palettesCreated() - m_createdBefore;
    }
    [[nodiscard]] long released() const {
        return resource_seam_testing::palettesReleased() - m_releasedBefore;
    }

private:
    long m_createdBefore = resource_seam_testing::palettesCreated();
    long m_releasedBefore = resource_seam_testing::palettesReleased();
};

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

// A form whose stored picture cannot be read.
class UnreadableForm : public QWidget {
public:
    UnreadableForm() { throw EInvalidGraphic("Bitmap image is not valid"); }
};

// The templates that a selection of `failingRow` goes through, from the one
// selected before to the one it is to make.
struct TemplateStates {
    TemplateStates(const ex::Settings& before, int failingRow) : previous(ex::templateFor(before)) {
        ex::Settings after = before;
        after.selectedRow = failingRow;
        wanted = ex::templateFor(after);
        // The region copy, then each finished pass when the template box is ticked.
        finished.push_back(previous);
        for (int done = 0; done <= (before.smoothTemplate ? before.passes : 0); ++done) {
            finished.push_back(ex::templateFor({failingRow, done, before.smoothTiles, true}));
        }
    }

    TBitmap previous;
    TBitmap wanted;
    std::vector<TBitmap> finished;
};

} // namespace

class FailureTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QImage m_pane;

    void verifyWindowMatchesSettings() {
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
    }

    void verifyPaneUntouched() {
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().PaintBox1), m_pane), QString());
    }

    void verifyTemplateUnchanged(const QImage& before) {
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().Image2), before), QString());
    }

    // After a selection that failed: the template is one of the states the
    // selection goes through, never a pass half-done, and Image2 shows a
    // complete one, the previous or, once it is complete, the new. Returns
    // whether Image2 shows the new one.
    bool verifyTemplateIsAStateOf(const TemplateStates& states) {
        const TBitmap templ = ex::templateAsCompared(form());
        [&] {
            QVERIFY(test::isGrayWorkBitmap(templ));
            QCOMPARE(templ.Width(), TileSize);
            QCOMPARE(templ.Height(), TileSize);
            QVERIFY2(std::any_of(states.finished.begin(), states.finished.end(),
                                 [&](const TBitmap& state) { return samePixels(templ, state); }),
                     "the template holds none of the states a selection goes through");
        }();
        const QImage shown = ex::grabWidget(*form().Image2);
        const bool showsNew = ex::firstDifference(shown, ex::shownGray(states.wanted)).isEmpty();
        [&] {
            QVERIFY2(showsNew ||
                         ex::firstDifference(shown, ex::shownGray(states.previous)).isEmpty(),
                     "Image2 shows neither the previous template nor the new one");
            QVERIFY(samePixels(form().Image2->Picture().Bitmap(),
                               showsNew ? states.wanted : states.previous));
            QVERIFY(!showsNew || samePixels(templ, states.wanted));
        }();
        return showsNew;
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

    // After a list drawing that failed: every row in view but one was drawn
    // whole, and that one shows its background alone.
    void verifyOneRowLeftBlank(const QList<int>& drawn) {
        QList<int> notDrawn;
        for (const int index : ex::rowsInView(form())) {
            if (!drawn.contains(index)) {
                notDrawn.append(index);
            }
        }
        QCOMPARE(notDrawn.size(), 1);
        QCOMPARE(ex::checkRowsOnScreen(form(), notDrawn.front()), QString());
    }

    // The window goes on after a failed selection of `failingRow`: the next
    // selection shows what the core computes, so does selecting the row that
    // failed once more, and so does the next drawing of the list.
    void verifyTheWindowGoesOn(int nextRow, int failingRow) {
        clickRow(nextRow);
        QCOMPARE(form().ListBox1->ItemIndex(), nextRow);
        verifyWindowMatchesSettings();
        QCOMPARE(ex::checkRowsOnScreen(form()), QString());
        clickRow(failingRow);
        verifyWindowMatchesSettings();
        form().ListBox1->Repaint();
        QCOMPARE(ex::checkRowsOnScreen(form()), QString());
    }

private slots:
    void initTestCase() {
        // The core's copy of the picture lives to the end of the program; make
        // it before palettes are counted.
        QVERIFY(ex::sourcePicture().Width() > 0);
        QCOMPARE(drive::takeEscapedExceptions(), QStringList());
    }

    void init() { boxes().clear(); }

    void cleanup() {
        resource_seam_testing::failNthAllocation(0);
        // A box still to open opens, and is closed, here.
        QCoreApplication::processEvents();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        closeForm();
        // Every failure was caught where it happened, none by the last resort.
        QCOMPARE(drive::takeEscapedExceptions(), QStringList());
    }

    void aFormThatCannotBeBuiltIsReportedAndNothingRuns() {
        UnreadableForm* unreadable = nullptr;
        Application()->CreateForm(unreadable);
        QCOMPARE(checkOneErrorBox("Bitmap image is not valid."), QString());
        QVERIFY(unreadable == nullptr);
        QCOMPARE(Application()->Run(), 1);
    }

    void theErrorBoxEndsItsTextWithAFullStop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A "." is added when the last character sorts after "." itself.
        QTest::newRow("a letter") << "Out of system resources"
                                  << "Out of system resources.";
        QTest::newRow("a digit") << "Tile 108"
                                 << "Tile 108.";
        QTest::newRow("a full stop") << "Bitmap image is not valid."
                                     << "Bitmap image is not valid.";
        QTest::newRow("an ellipsis of stops") << "Reading..."
                                              << "Reading...";
        QTest::newRow("a closing parenthesis") << "No tile (108)"
                                               << "No tile (108)";
        QTest::newRow("an exclamation mark") << "Stop!"
                                             << "Stop!";
        QTest::newRow("a space") << "Out of memory "
                                 << "Out of memory ";
        QTest::newRow("a comma") << "Width, height,"
                                 << "Width, height,";
        QTest::newRow("a hyphen") << "Tile -"
                                  << "Tile -";
        QTest::newRow("a newline") << "Two lines\nend\n"
                                   << "Two lines\nend\n";
        QTest::newRow("a slash") << "Folder /"
                                 << "Folder /.";
        QTest::newRow("a colon") << "Reason:"
                                 << "Reason:.";
        QTest::newRow("a question mark") << "Why?"
                                         << "Why?.";
        QTest::newRow("a closing bracket") << "Index [108]"
                                           << "Index [108].";
        QTest::newRow("an accented letter") << "Donnée invalide é"
                                            << "Donnée invalide é.";
        QTest::newRow("Japanese") << "画像が読めません"
                                  << "画像が読めません.";
        QTest::newRow("beyond the basic plane") << "Tile 🧩"
                                                << "Tile 🧩.";
        QTest::newRow("one character") << "x"
                                       << "x.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void theErrorBoxEndsItsTextWithAFullStop() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        TApplication::invokeHandler([&] { throw std::runtime_error(message.toStdString()); });
        QCOMPARE(checkOneErrorBox(shown), QString());
    }
    void aFailingHandlerReachesTheErrorBoxAndTheWindowGoesOn() {
        QVERIFY(openForm());
        resource_seam_testing::failNthAllocation(1);
        clickRow(4);
        resource_seam_testing::failNthAllocation(0);
        QCOMPARE(checkOneErrorBox(OutOfResources), QString());

        // The next selection works as if nothing had happened.
        clickRow(6);
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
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
        QVERIFY(openForm());
        const ex::Settings before = ex::settingsOf(form());
        const QImage templateBefore = ex::grabWidget(*form().Image2);
        TListBox& list = *form().ListBox1;

        if (event == "ListBox1.OnClick") {
            failOnce(list.OnClick);
            clickRow(4);
            QCOMPARE(checkOneErrorBox(HandlerFailed), QString());
            // The list selected the row; the template stayed what it was.
            QCOMPARE(list.ItemIndex(), 4);
            verifyTemplateUnchanged(templateBefore);
            clickRow(6);
        } else if (event == "CheckBox2.OnClick") {
            failOnce(form().CheckBox2->OnClick);
            QTest::mouseClick(form().CheckBox2, Qt::LeftButton);
            QCOMPARE(checkOneErrorBox(HandlerFailed), QString());
            QVERIFY(!form().CheckBox2->Checked());
            verifyTemplateUnchanged(templateBefore);
            QTest::mouseClick(form().CheckBox2, Qt::LeftButton);
        } else if (event == "Edit1.OnChange") {
            failOnce(form().Edit1->OnChange);
            drive::arrow(form(), "up")->click();
            QCOMPARE(checkOneErrorBox(HandlerFailed), QString());
            QCOMPARE(form().Edit1->text(), QString::number(before.passes + 1));
            verifyTemplateUnchanged(templateBefore);
            drive::arrow(form(), "up")->click();
        } else if (event == "ListBox1.OnDrawItem") {
            failOnce(list.OnDrawItem);
            list.Repaint();
            QCOMPARE(checkOneErrorBox(HandlerFailed), QString());
            // The row whose drawing failed before it began keeps what it
            // showed; the others are drawn anew.
            QCOMPARE(ex::checkRowsOnScreen(form()), QString());
            list.Repaint();
            QCOMPARE(ex::checkRowsOnScreen(form()), QString());
        } else if (event == "PaintBox1.OnPaint") {
            failOnce(form().PaintBox1->OnPaint);
            form().PaintBox1->repaint();
            QCOMPARE(checkOneErrorBox(HandlerFailed), QString());
            QCOMPARE(ex::firstDifference(ex::grabWidget(*form().PaintBox1),
                                         ex::paneFor(form().PaintBox1->font())),
                     QString());
        } else {
            auto other = std::make_unique<FailingForm>();
            if (event == "OnCreate") {
                QCOMPARE(checkOneErrorBox(HandlerFailed), QString());
                other->show();
                QVERIFY(other->isVisible());
            }
            other.reset();
            QCOMPARE(checkOneErrorBox(HandlerFailed), QString());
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
        const PaletteLedger ledger;
        QVERIFY(openForm());
        drive::applySettings(form(), {PreviousRow, passes, smoothTiles, smoothTemplate});
        m_pane = ex::paneFor(form().PaintBox1->font());
        verifyWindowMatchesSettings();
        // The window's own palettes, apart from those of the expectations.
        const long alive = alivePalettes();
        const TemplateStates states(ex::settingsOf(form()), FailingRow);
        QVERIFY(!samePixels(states.previous, states.wanted));
        const long expectationPalettes = alivePalettes() - alive;

        const long count = drive::allocationsOf([&] { clickRow(FailingRow); });
        clickRow(PreviousRow);
        const auto drawn = followDrawnRows(*form().ListBox1);
        drive::sweepAllocations(count, [&](long n) {
            const QImage before = ex::listViewOnScreen(form());
            drawn->clear();
            resource_seam_testing::failNthAllocation(n);
            clickRow(FailingRow);
            resource_seam_testing::failNthAllocation(0);

            QCOMPARE(form().ListBox1->ItemIndex(), FailingRow);
            const bool showsNew = verifyTemplateIsAStateOf(states);
            verifyRowsAfterFailure(before, *drawn);
            QVERIFY(showsNew || drawn->isEmpty());
            const QImage shown = ex::grabWidget(*form().Image2);
            QCOMPARE(checkOneErrorBox(OutOfResources), QString());
            // Drawn again after the box, Image2 still shows what it showed.
            verifyTemplateUnchanged(shown);
            verifyPaneUntouched();

            verifyTheWindowGoesOn(NextRow, FailingRow);
            QVERIFY(boxes().shown().isEmpty());
            QCOMPARE(alivePalettes() - expectationPalettes, alive);
            // Back to where the next failure starts.
            clickRow(PreviousRow);
            verifyWindowMatchesSettings();
        });

        closeForm();
        QCOMPARE(ledger.released(), ledger.created() - expectationPalettes);
    }

    void aRowDrawingFailingAnywhereIsDrawnAfreshNextTime_data() {
        QTest::addColumn<int>("passes");
        QTest::addColumn<int>("topIndex");
        QTest::addColumn<int>("selectedRow");
        QTest::newRow("two passes, a row in the middle selected") << 2 << 0 << 4;
        // With no passes a drawing captures into the bitmaps the form holds
        // and has nothing to fail: every row here smooths.
        QTest::newRow("three passes, scrolled") << 3 << 50 << 53;
        QTest::newRow("scrolled to the end, the last row partly shown") << 1 << 98 << 100;
    }

    void aRowDrawingFailingAnywhereIsDrawnAfreshNextTime() {
        QFETCH(int, passes);
        QFETCH(int, topIndex);
        QFETCH(int, selectedRow);
        const PaletteLedger ledger;
        QVERIFY(openForm());
        TListBox& list = *form().ListBox1;
        drive::applySettings(form(), {selectedRow, passes, true, true});
        list.verticalScrollBar()->setValue(topIndex);
        QCOMPARE(list.TopIndex(), topIndex);
        list.Repaint();
        QCOMPARE(ex::checkRowsOnScreen(form()), QString());
        m_pane = ex::paneFor(form().PaintBox1->font());
        const QImage templateShown = ex::grabWidget(*form().Image2);
        const long alive = alivePalettes();

        const long count = drive::allocationsOf([&] { list.Repaint(); });
        // Every drawing captures each row's tile afresh, so there is always
        // something to fail.
        QVERIFY2(count > 0, "drawing the list allocated nothing: there was nothing to fail");
        const auto drawn = followDrawnRows(list);
        drive::sweepAllocations(count, [&](long n) {
            drawn->clear();
            resource_seam_testing::failNthAllocation(n);
            list.Repaint();
            resource_seam_testing::failNthAllocation(0);
            verifyOneRowLeftBlank(*drawn);
            QCOMPARE(checkOneErrorBox(OutOfResources), QString());

            // The next drawing draws every row afresh and correctly; nothing
            // else was touched.
            list.Repaint();
            QCOMPARE(ex::checkRowsOnScreen(form()), QString());
            QCOMPARE(list.ItemIndex(), selectedRow);
            QCOMPARE(list.TopIndex(), topIndex);
            verifyTemplateUnchanged(templateShown);
            verifyPaneUntouched();
            verifyWindowMatchesSettings();
            QCOMPARE(alivePalettes(), alive);
        });

        closeForm();
        QCOMPARE(ledger.released(), ledger.created());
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
        const PaletteLedger ledger;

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
                drive::selectRow(form(), row);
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
        drive::selectRow(form(), list.ItemIndex());
        verifyWindowMatchesSettings();

        form().close();
        closeForm();
        std::printf("%ld palettes created and %ld released\n", ledger.created(), ledger.released());
        QVERIFY(ledger.created() > Selections);
        QCOMPARE(ledger.released(), ledger.created());
    }
};

NITEIRU_WINDOW_TEST_MAIN(FailureTest)
#include "failure_test.moc"
