// Failures with the program's views open. With the score map on, a row's tool
// tip open, the rows browsed from the keyboard, the template's tool tip open,
// the search shown, a row's or the template's view pinned with a pixel
// probed, or every tile across the passes shown, each allocation that one
// template selection or pass count change makes, the views' own included, is
// set to fail in turn (where every step is slow, a spread of them): the
// failure is caught where it happens, never by the application's last
// resort; one error box says so; the rows in view and every view show the
// template that Image2 shows, also when drawn again; a pinned view keeps its
// place and its pixel, and says when it could not follow; and the window and
// the view go on. A picture load failing anywhere takes the picture
// everywhere or nowhere.

#include "allocation_sweep.h"
#include "bitmaps/gray_bitmaps.h"
#include "escaped_exceptions.h"
#include "form_driver.h"
#include "form_test_case.h"
#include "resource_seam_testing.h"
#include "search_listing.h"
#include "search_waiting.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_layout.h"
#include "window_test_main.h"

#include "application.h"
#include "drawing/picture_panel.h"
#include "every_tile/every_tile_chart.h"
#include "picture_commands.h"
#include "pinned/pinned_view.h"
#include "unit1.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

const QString OutOfResources = QStringLiteral("Out of system resources.");

// The pixel that the pinned views probe, inside the ring.
const QPoint ProbedPixel(2, 2);

// The sweeps ask for the same few settings' references again and again.
using SettingsKey = std::tuple<int, int, bool, bool>;
SettingsKey keyOf(const ex::Settings& settings) {
    return {settings.selectedRow, settings.passes, settings.smoothTiles, settings.smoothTemplate};
}

QString scoreMapDescription(const ex::Settings& settings) {
    static std::map<SettingsKey, QString> known;
    auto found = known.find(keyOf(settings));
    if (found == known.end()) {
        found =
            known
                .emplace(keyOf(settings), ex::scoreMapDescription(settings, ex::decimalSeparator()))
                .first;
    }
    return found->second;
}

const std::vector<double>& scoresByPasses(int row, const ex::Settings& settings) {
    static std::map<std::pair<int, SettingsKey>, std::vector<double>> known;
    const auto key = std::pair(row, keyOf(settings));
    auto found = known.find(key);
    if (found == known.end()) {
        found = known.emplace(key, ex::scoresByPassesFor(row, settings)).first;
    }
    return found->second;
}

} // namespace

class ViewFailureTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QPointer<PinnedView> m_pinned;
    QPoint m_pinnedAt;

    QAction* mapToggle() { return drive::scoreMapToggle(form()); }
    QAction* searchToggle() {
        for (QAction* action : form().actions()) {
            if (action->objectName() == QLatin1String("searchTheWholePicture")) {
                return action;
            }
        }
        return nullptr;
    }
    PicturePanel* toolTip(const QString& name) { return form().findChild<PicturePanel*>(name); }
    EveryTileChart* everyTileChart() {
        return form().findChild<EveryTileChart*>(QStringLiteral("everyTileChart"));
    }

    // Pins the view of row 2 or of the template from its menu, and probes
    // ProbedPixel with the arrow keys: the first key probes the top left.
    void pin(const QString& view) {
        if (view == "pinned row") {
            drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(),
                                         QPoint(80, layout::RowHeight * 2 + layout::RowHeight / 2),
                                         QStringLiteral("pinRowView"));
        } else {
            drive::chooseFromContextMenu(form(), *form().Image2, QPoint(20, 20),
                                         QStringLiteral("pinTemplateView"));
        }
        m_pinned = form().findChild<PinnedView*>();
        QVERIFY(m_pinned != nullptr && m_pinned->isVisible());
        m_pinnedAt = m_pinned->pos();
        QWidget* pictures = m_pinned->findChild<PicturePanel*>(QStringLiteral("pinnedPictures"));
        for (const Qt::Key key :
             {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}) {
            QTest::keyClick(pictures, key);
        }
        QCOMPARE(m_pinned->probedPixel(), std::optional<QPoint>(ProbedPixel));
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

    // Opens `view` where it is not open; a pinned view only the first time.
    void open(const QString& view) {
        if (view == "map") {
            if (!mapToggle()->isChecked()) {
                mapToggle()->trigger();
            }
        } else if (view == "row") {
            if (!toolTip(QStringLiteral("differenceToolTip"))->isVisible()) {
                drive::restPointer(*form().ListBox1->viewport(),
                                   QPoint(80, layout::RowHeight * 2 + layout::RowHeight / 2));
            }
        } else if (view == "browsing") {
            if (!toolTip(QStringLiteral("differenceToolTip"))->isVisible()) {
                form().ListBox1->setFocus();
                QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier);
            }
        } else if (view == "template") {
            if (!toolTip(QStringLiteral("templateToolTip"))->isVisible()) {
                drive::restPointer(*form().Image2, QPoint(20, 20));
            }
        } else if (view == "search") {
            if (!searchToggle()->isChecked()) {
                searchToggle()->trigger();
            }
        } else if (view == "every tile") {
            if (everyTileChart() == nullptr || !everyTileChart()->isVisible()) {
                drive::chooseFromContextMenu(form(), *form().Image2, QPoint(20, 20),
                                             QStringLiteral("everyTileAcrossPasses"));
                form().activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&form()));
            }
        } else if (m_pinned == nullptr) {
            pin(view);
        }
    }

    static QString checkPinnedContent(const QString& view, const PicturePanel& pictures,
                                      const ex::Settings& settings) {
        const QString separator = ex::decimalSeparator();
        const bool ofRow = view == "pinned row";
        const QString name = ofRow ? ex::rowName(ex::rowNumbersFor(2, settings), separator)
                                   : ex::templateToolTipName(settings);
        const QStringList captions =
            ofRow ? ex::spokenToolTipCaptions(2, settings) : ex::templateToolTipCaptions(settings);
        QStringList shown;
        for (int i = 0; i < pictures.pictureCount(); ++i) {
            shown << pictures.spokenCaption(i);
        }
        if (pictures.content().name != name || shown != captions) {
            return QStringLiteral("the pinned view shows %1, %2, not %3, %4")
                .arg(pictures.content().name, shown.join(QStringLiteral(" | ")), name,
                     captions.join(QStringLiteral(" | ")));
        }
        return {};
    }

    // The view shows what the rows are compared with, `shown`. One that
    // could not follow the last change may say so and show `before` instead,
    // where `mayHaveFailed`.
    QString checkView(const QString& view, const ex::Settings& shown, const ex::Settings& before,
                      bool mayHaveFailed) {
        if (view == "map") {
            const QString wanted = scoreMapDescription(shown);
            const QString said = form().PaintBox1->accessibleDescription();
            return said == wanted ? QString() : QStringLiteral("the pane says %1").arg(said);
        }
        if (view == "row" || view == "browsing" || view == "template") {
            // A tool tip whose content failed closes, as it does when the
            // pointer leaves.
            const QString name = view == "template" ? QStringLiteral("templateToolTip")
                                                    : QStringLiteral("differenceToolTip");
            return toolTip(name)->isVisible() || mayHaveFailed
                       ? QString()
                       : QStringLiteral("the tool tip is closed");
        }
        if (view == "search") {
            const QStringList wanted = ex::listedBestFor({shown, 0}, ex::decimalSeparator());
            const auto checkListed = [&]() -> QString {
                QStringList listed;
                auto* table = form().findChild<QTableWidget*>(QStringLiteral("bestOffsets"));
                for (int row = 0; row < table->rowCount(); ++row) {
                    const QTableWidgetItem* item = table->item(row, 0);
                    listed << (item != nullptr ? item->text() : QString());
                }
                return listed == wanted ? QString()
                                        : QStringLiteral("the search lists %1, not %2")
                                              .arg(listed.join(QStringLiteral(" | ")),
                                                   wanted.join(QStringLiteral(" | ")));
            };
            return drive::waitUntilRight(checkListed);
        }
        if (view == "every tile") {
            const EveryTileChart* chart = everyTileChart();
            if (chart == nullptr || !chart->isVisible()) {
                return QStringLiteral("every tile across the passes is closed");
            }
            const bool failed =
                form().findChild<QLabel*>(QStringLiteral("everyTileFailure"))->isVisible();
            if (failed && !mayHaveFailed) {
                return QStringLiteral("every tile across the passes says a change failed");
            }
            const ex::Settings& wanted = failed ? before : shown;
            const AcrossPasses& scores = chart->scores();
            if (scores.settings.templateRow != wanted.selectedRow ||
                scores.settings.passes != wanted.passes || scores.scores.size() != TileCount) {
                return QStringLiteral("every tile across the passes shows template %1 at %2 passes")
                    .arg(scores.settings.templateRow)
                    .arg(scores.settings.passes);
            }
            for (const int row : {0, 2, 8, 107}) {
                if (scores.scores[static_cast<std::size_t>(row)] != scoresByPasses(row, wanted)) {
                    return QStringLiteral("every tile across the passes has row %1 wrong").arg(row);
                }
            }
            return {};
        }
        if (m_pinned == nullptr || !m_pinned->isVisible()) {
            return QStringLiteral("the pinned view closed");
        }
        if (m_pinned->pos() != m_pinnedAt) {
            return QStringLiteral("the pinned view moved");
        }
        if (m_pinned->probedPixel() != std::optional<QPoint>(ProbedPixel)) {
            return QStringLiteral("the pinned view forgot its pixel");
        }
        const auto* failure = m_pinned->findChild<QLabel*>(QStringLiteral("pinnedViewFailure"));
        const bool failed = failure->isVisible();
        if (failed && !mayHaveFailed) {
            return QStringLiteral("the pinned view says a change failed");
        }
        if (failed && failure->text() != QStringLiteral("The last change failed. This view shows "
                                                        "what it showed before.")) {
            return QStringLiteral("the pinned view says %1").arg(failure->text());
        }
        if (m_pinned->probeLines().value(0) != QStringLiteral("Pixel at column %1, row %2.")
                                                   .arg(ProbedPixel.x())
                                                   .arg(ProbedPixel.y())) {
            return QStringLiteral("the pinned view probes %1").arg(m_pinned->probeLines().value(0));
        }
        return checkPinnedContent(
            view, *m_pinned->findChild<PicturePanel*>(QStringLiteral("pinnedPictures")),
            failed ? before : shown);
    }

    // Every row in view but at most one shows what the core computes for
    // the settings; the one may show its background alone.
    QString checkRowsShowTheNewTemplate() {
        const QImage view = ex::listViewOnScreen(form());
        const ex::Settings settings = ex::settingsOf(form());
        const TBitmap templ = ex::templateFor(settings);
        QStringList wrong;
        for (const int index : ex::rowsInView(form())) {
            const QString difference = ex::rowDifference(
                form(), view, index, ex::rowFor(form(), index, view.width(), settings, templ));
            if (!difference.isEmpty()) {
                wrong << QStringLiteral("row %1 %2").arg(index).arg(difference);
            }
        }
        return wrong.size() <= 1 ? QString() : wrong.join(QStringLiteral("; "));
    }

    // The rows drawn again now, every one compared with the template as
    // `compared` makes it from `picture`, the list's own selection highlighted.
    QString checkRowsDrawnAgainst(const ex::Settings& compared,
                                  const TBitmap& picture = ex::sourcePicture()) {
        form().ListBox1->Repaint();
        ex::Settings highlighted = compared;
        highlighted.selectedRow = form().ListBox1->ItemIndex();
        const TBitmap templ = ex::templateFor(compared, picture);
        const QImage view = ex::listViewOnScreen(form());
        for (const int index : ex::rowsInView(form())) {
            const QString difference = ex::rowDifference(
                form(), view, index,
                ex::rowFor(form(), index, view.width(), highlighted, templ, picture));
            if (!difference.isEmpty()) {
                return QStringLiteral("row %1 %2").arg(index).arg(difference);
            }
        }
        return {};
    }

    // Makes the change `change` toward `settings`.
    void make(const QString& change, const ex::Settings& settings) {
        if (change == "selection") {
            drive::selectRow(form(), settings.selectedRow);
        } else {
            drive::setPassesWithArrows(form(), settings.passes);
        }
    }

    // Sweeps the allocations of `change` with `view` open, `most` of them
    // spread over them, or all for 0.
    void sweepChange(const QString& view, const QString& change, long most) {
        const ex::Settings previous{3, 2, true, true};
        ex::Settings failing = previous;
        // Made again, the change goes through; the up-down holds the pass
        // count that failed, so the count goes one further.
        ex::Settings next = previous;
        if (change == "selection") {
            failing.selectedRow = 8;
            next.selectedRow = 8;
        } else {
            failing.passes = 3;
            next.passes = 4;
        }
        QVERIFY(openForm());
        drive::applySettings(form(), previous);
        open(view);
        QCOMPARE(checkView(view, previous, previous, false), QString());

        const long count = drive::allocationsOf([&] { make(change, failing); });
        make(change, previous);
        QCOMPARE(checkView(view, previous, previous, false), QString());
        drive::sweepSpreadAllocations(count, most > 0 ? most : count, [&](long n) {
            open(view);
            const QImage rowsBefore = ex::listViewOnScreen(form());
            resource_seam_testing::failNthAllocation(n);
            make(change, failing);
            resource_seam_testing::failNthAllocation(0);

            QCOMPARE(drive::takeEscapedExceptions(), QStringList());
            // The rows show the template that Image2 shows: the new one,
            // drawn, or the previous one, untouched.
            const bool showsNew = ex::firstDifference(ex::grabWidget(*form().Image2),
                                                      ex::shownGray(ex::templateFor(failing)))
                                      .isEmpty();
            const QString rows =
                showsNew ? checkRowsShowTheNewTemplate()
                         : ex::firstDifference(ex::listViewOnScreen(form()), rowsBefore);
            QCOMPARE(rows, QString());
            QCOMPARE(checkOneErrorBox(OutOfResources), QString());
            // Drawn again, the rows and every view show what Image2 shows.
            const ex::Settings& shown = showsNew ? failing : previous;
            QCOMPARE(checkRowsDrawnAgainst(shown), QString());
            QCOMPARE(checkView(view, shown, previous, true), QString());

            // The window and the view go on.
            make(change, next);
            QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
            open(view);
            QCOMPARE(checkView(view, next, next, false), QString());
            make(change, previous);
            QVERIFY(boxes().shown().isEmpty());
        });
    }

private slots:
    void initTestCase() { QCOMPARE(drive::takeEscapedExceptions(), QStringList()); }

    void cleanup() {
        resource_seam_testing::failNthAllocation(0);
        QCOMPARE(drive::waitForTheSearchesToEnd(), QString());
        QCoreApplication::processEvents();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        closeForm();
        QCOMPARE(drive::takeEscapedExceptions(), QStringList());
    }

    void aSelectionFailingAnywhereIsCaughtWhereItHappens_data() {
        QTest::addColumn<QString>("view");
        QTest::newRow("the score map on") << "map";
        QTest::newRow("a row's tool tip open") << "row";
        QTest::newRow("browsing the rows") << "browsing";
        QTest::newRow("the template's tool tip open") << "template";
    }

    void aSelectionFailingAnywhereIsCaughtWhereItHappens() {
        QFETCH(QString, view);
        sweepChange(view, QStringLiteral("selection"), 0);
    }

    void aChangeFailingAnywhereLeavesEveryViewAsTheRowsShow_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("change");
        // How many of the allocations are set to fail, spread over them; 0
        // for all. Every step is slow where the search runs again or a view
        // works over every tile at each drawing, and most of the allocations
        // of those views are that work over and over.
        QTest::addColumn<long>("most");
        QTest::newRow("the search shown") << "search"
                                          << "selection" << 20L;
        QTest::newRow("a row's view pinned") << "pinned row"
                                             << "selection" << 0L;
        QTest::newRow("a row's view pinned, the pass count") << "pinned row"
                                                             << "passes" << 0L;
        QTest::newRow("the template's view pinned") << "pinned template"
                                                    << "selection" << 40L;
        QTest::newRow("every tile across the passes") << "every tile"
                                                      << "selection" << 40L;
    }

    void aChangeFailingAnywhereLeavesEveryViewAsTheRowsShow() {
        QFETCH(QString, view);
        QFETCH(QString, change);
        QFETCH(long, most);
        sweepChange(view, change, most);
    }

    // Opening a picture file, each of its allocations set to fail in turn:
    // the window shows what it showed before, named as before, the pane, the
    // rows, the template and the scores written out alike; the next load
    // shows the new picture everywhere.
    void aPictureLoadFailingAnywhereChangesNothing() {
        QVERIFY(openForm());
        drive::applySettings(form(), {12, 2, true, true});
        // The built-in picture inverted, at its own size, so that it is
        // taken pixel for pixel.
        const auto invertedGray = [](int x, int y) {
            return 255 - test::colorAt(ex::sourcePicture(), x, y).red;
        };
        const TBitmap opened = test::grayPicture(PictureWidth, PictureHeight, invertedGray);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("inverted.png"));
        QImage inverted(PictureWidth, PictureHeight, QImage::Format_Grayscale8);
        for (int y = 0; y < PictureHeight; ++y) {
            for (int x = 0; x < PictureWidth; ++x) {
                inverted.scanLine(y)[x] = static_cast<uchar>(invertedGray(x, y));
            }
        }
        QVERIFY(inverted.save(path));
        PictureCommands* commands = PictureCommands::of(form());
        QVERIFY(commands != nullptr);
        const QString title = form().windowTitle();
        const QString builtInName = commands->shownPictureName();
        const QImage pane = ex::paneFor(form().PaintBox1->font());
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().PaintBox1), pane), QString());

        // As the menu's entry opens it, inside the application's handler.
        const auto open = [&] { TApplication::invokeHandler([&] { commands->openFile(path); }); };
        const long count = drive::allocationsOf(open);
        QVERIFY(count > 0);
        QCOMPARE(ex::checkWindowMatchesSettings(form(), opened), QString());
        const QImage openedPane = ex::paneFor(form().PaintBox1->font(), 0, opened);
        QCOMPARE(ex::firstDifference(ex::grabWidget(*form().PaintBox1), openedPane), QString());
        commands->showBuiltInPicture();
        QCOMPARE(ex::checkWindowMatchesSettings(form()), QString());
        drive::sweepAllocations(count, [&](long n) {
            resource_seam_testing::failNthAllocation(n);
            open();
            resource_seam_testing::failNthAllocation(0);
            QCOMPARE(checkOneErrorBox(OutOfResources), QString());

            // Past the template's capture, a failure ends a row's drawing or
            // a view's only: the new picture is taken everywhere.
            const bool taken = form().windowTitle() != title;
            QCOMPARE(form().PaintBox1->toolTip().isEmpty(), !taken);
            QCOMPARE(commands->shownPictureName(),
                     taken ? QStringLiteral("inverted.png") : builtInName);
            QCOMPARE(
                ex::firstDifference(ex::grabWidget(*form().PaintBox1), taken ? openedPane : pane),
                QString());
            QCOMPARE(
                checkRowsDrawnAgainst(ex::settingsOf(form()), taken ? opened : ex::sourcePicture()),
                QString());
            QCOMPARE(ex::checkWindowMatchesSettings(form(), taken ? opened : ex::sourcePicture()),
                     QString());
            if (taken) {
                commands->showBuiltInPicture();
            }

            open();
            QVERIFY(form().windowTitle() != title);
            QCOMPARE(commands->shownPictureName(), QStringLiteral("inverted.png"));
            QCOMPARE(ex::checkWindowMatchesSettings(form(), opened), QString());
            commands->showBuiltInPicture();
            QVERIFY(boxes().shown().isEmpty());
        });
    }
};

NITEIRU_WINDOW_TEST_MAIN(ViewFailureTest)
#include "view_failure_test.moc"
