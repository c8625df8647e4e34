// The search of the whole picture: off at start, the pane tinted by every
// offset's score against a search of the test's own, the best offsets of
// each measure listed, the pointer's offset told, every control of the
// search and of the rows followed to its limits, in a decimal comma too, a
// new picture searched, and a change during a slow search.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "search_expectations.h"
#include "search_waiting.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "drawing/picture_panel.h"
#include "picture_commands.h"
#include "pinned/pinned_view.h"
#include "score.h"
#include "tiles.h"
#include "unit1.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

namespace ex = niteiru::expected;
namespace drive = niteiru::drive;
using niteiru::PicturePanel;
using niteiru::TForm1;

namespace {

// Drives the real window through its actions, spin boxes, key presses and pointer, and holds what
// it then shows against a SearchReference computed on the test's side. A search runs on the global
// thread pool and comes back as a posted event, so a test first polls until a text of the awaited
// outcome is right and then reads the rest outright. The free functions below build the wanted
// texts, and the check methods of the class return the first difference as a string, empty for
// none, so that they can be polled and compared alike. Settings are applied before a reference is
// built from the same values.
constexpr int Side = niteiru::TileSize;

// Asks for the decimal separator at each call, so a text wanted after a change of locale is
// written with the new one. A separator kept from before would compare a point with a comma.
QString scoreText(double score) {
    return QString::fromStdString(
        niteiru::formatScore(score, ex::decimalSeparator().toStdString()));
}

// Where the template's middle lies in the pane for the offset `offset`.
QPoint middleOf(QPoint offset) {
    // An offset is where the template's top left corner lies, while the pointer and the tint go by
    // its middle, half a side further each way. With a side of 40, the offset (40, 50) has its
    // middle at (60, 70).
    return offset + QPoint(Side / 2, Side / 2);
}

// What the pointer's view of `offset` is named and says.
QString pointerViewText(const ex::SearchReference& reference, QPoint offset) {
    // The mark goes by the unrounded score, not by the two decimals written. A score of 0.897 is
    // written 0.90 and yet is not marked, while exactly 0.9 is.
    const double score = reference.sadScore(offset);
    const QString result =
        score >= 0.9 ? QStringLiteral("%1, marked").arg(scoreText(score)) : scoreText(score);
    // The wanted text is the view's accessible name, a space and its accessible description, which
    // is how checkPointerView joins them. The result stands in it twice, after the offset and at
    // the end, with the mark both times.
    return QStringLiteral("Offset x %1, y %2, %3. Sum of absolute differences %4. Score %5.")
        .arg(offset.x())
        .arg(offset.y())
        .arg(result)
        .arg(reference.sad(offset))
        .arg(result);
}

// The mean score five offsets to either side of `best` along its row or its
// column, where they lie on the surface.
QString scoreBeside(const ex::SearchReference& on, QPoint best, bool alongRow) {
    // Near an edge a side may fall off the surface, and the mean is then that of the other side
    // alone: at x 2, the step to -3 is skipped and x 7 counts by itself. The division needs at
    // least one side to count, which holds for an offset on a surface of ten or more offsets each
    // way.
    double sum = 0;
    int count = 0;
    for (const int step : {-5, 5}) {
        const QPoint at = best + (alongRow ? QPoint(step, 0) : QPoint(0, step));
        if (at.x() >= 0 && at.y() >= 0 && at.x() < ex::SearchOffsetsWide &&
            at.y() < ex::SearchOffsetsHigh) {
            sum += on.sadScore(at);
            ++count;
        }
    }
    return scoreText(sum / count);
}

// What the profile through `best` says, at no pass and at `passes`.
QString profileText(const ex::SearchReference& unsmoothed, const ex::SearchReference& now,
                    QPoint best, int passes) {
    const QString counted =
        passes == 1 ? QStringLiteral("1 pass") : QStringLiteral("%1 passes").arg(passes);
    // The last call fills five markers in one go, %3 to %7, and %5, the counted passes, stands in
    // the text twice, so both places are filled from one argument. The arguments must keep the
    // order of the numbers: row without a pass, row now, passes, column without a pass, column
    // now.
    return QStringLiteral("Through the best offset, x %1, y %2. Along the row, 5 pixels to either "
                          "side the score is %3 with no pass and %4 with %5. Along the column, 5 "
                          "pixels to either side the score is %6 with no pass and %7 with %5.")
        .arg(best.x())
        .arg(best.y())
        .arg(scoreBeside(unsmoothed, best, true), scoreBeside(now, best, true), counted,
             scoreBeside(unsmoothed, best, false), scoreBeside(now, best, false));
}

} // namespace

// Lets a Settings travel in a QVariant, which the data columns and QFETCH of these tests need. It
// specialises a Qt template, so it stands outside every namespace and before the first use.
Q_DECLARE_METATYPE(niteiru::expected::Settings)

class SearchViewTest : public drive::FormTestCase {
    Q_OBJECT

private:
    // This and the lookups below search the form anew at each call instead of keeping pointers,
    // because init opens a form and cleanup closes it around each test.
    QAction* toggle() { return formAction(QLatin1String("searchTheWholePicture")); }
    QWidget* panel() { return form().findChild<QWidget*>(QStringLiteral("searchPanel")); }
    QTableWidget* bestTable() {
        return form().findChild<QTableWidget*>(QStringLiteral("bestOffsets"));
    }
    QSpinBox* spinBox(const char* name) {
        return form().findChild<QSpinBox*>(QString::fromLatin1(name));
    }
    QString labelText(const char* name) {
        return form().findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    PicturePanel* pointerView() {
        return form().findChild<PicturePanel*>(QStringLiteral("searchToolTip"));
    }

    // Grabs the form over the pane's rectangle, so the image's (0, 0) is the pane's corner and
    // pane coordinates can index it directly. The conversion to RGB32 keeps the pixel comparisons
    // independent of the format the grab comes in.
    QImage paneShown() {
        return form()
            .grab(form().PaintBox1->geometry())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The cells of column `column` of the best offsets as the search's
    // window lists them: "x, y, score".
    QStringList listed(int column = 0) {
        // A row without an item adds an empty string instead of being left out, so the list keeps
        // one entry for each row of the table. Tests that wait for a first outcome rely on this:
        // they poll until the first entry is no longer empty.
        QStringList cells;
        QTableWidget* table = bestTable();
        for (int row = 0; table != nullptr && row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, column);
            cells << (item != nullptr ? item->text() : QString());
        }
        return cells;
    }
    QStringList listedBest() { return listed(0); }

    static QStringList wantedBest(const ex::SearchReference& reference) {
        // Keeps the order bestBySad gives, so comparing the whole list with listedBest checks the
        // offsets, their scores and how ties are ordered, all at once.
        QStringList cells;
        for (const QPoint offset : reference.bestBySad(10)) {
            cells << QStringLiteral("%1, %2, %3")
                         .arg(offset.x())
                         .arg(offset.y())
                         .arg(scoreText(reference.sadScore(offset)));
        }
        return cells;
    }

    // Every offset each column lists, with the score that its measure gives
    // it, the best first, then by row, then by column. The first difference,
    // or an empty string.
    QString checkListedOffsets(const ex::SearchReference& reference) {
        // Judges the offsets that are listed: their scores and their order. It does not look for a
        // better offset left out of the list; comparing listedBest with wantedBest does that for
        // the first column.
        const QString separator = ex::decimalSeparator();
        for (int column = 0; column < 3; ++column) {
            // Declared inside the loop over the columns, so each column starts with nothing before
            // its first cell and is ordered by its own measure alone.
            std::optional<std::tuple<double, int, int>> before;
            for (const QString& cell : listed(column)) {
                // Splits at a comma followed by a space, which keeps a decimal comma whole: "40,
                // 50, 0,97" gives the three fields 40, 50 and 0,97. An empty cell gives one field
                // and is reported.
                const QStringList fields = cell.split(QStringLiteral(", "));
                if (fields.size() != 3) {
                    return QStringLiteral("column %1 lists \"%2\"").arg(column).arg(cell);
                }
                const QPoint at(fields[0].toInt(), fields[1].toInt());
                // How good each is, the higher the better.
                double value = 0;
                QString wanted;
                if (column == 0) {
                    // The sums are negated because a smaller sum is a better match, while a higher
                    // correlation is. After this, higher is better for all three columns and one
                    // ordering rule serves them.
                    value = -static_cast<double>(reference.sad(at));
                    wanted = scoreText(reference.sadScore(at));
                } else if (column == 1) {
                    value = -static_cast<double>(reference.ssd(at));
                    wanted = scoreText(reference.ssdScore(at));
                } else {
                    // The correlation's sums are exact, the test's in double.
                    value = reference.zncc(at);
                    QString shown = fields[2];
                    const bool near =
                        std::abs(shown.replace(separator, QStringLiteral(".")).toDouble() -
                                 value) <= 0.005 + 1e-9;
                    // A correlation within half a unit of the second decimal takes the listed text
                    // itself as the wanted one, so the comparison below passes: a listed 0.97
                    // stands for values from 0.965 to 0.975. Otherwise the test's own text is
                    // wanted and the cell is reported.
                    wanted = near ? fields[2] : scoreText(value);
                }
                if (fields[2] != wanted) {
                    return QStringLiteral("column %1 lists \"%2\", not %3")
                        .arg(column)
                        .arg(cell, wanted);
                }
                // Negating the value again makes ascending tuples run from best to worst, with
                // ties by row and then by column. Two places with a sum of 0 at (0, 0) and (123,
                // 201) give the keys (0, 0, 0) and (0, 201, 123), in that order.
                const auto key = std::tuple(-value, at.y(), at.x());
                // The comparison is strict, so the same offset twice in a row is out of order as
                // well, in the columns of sums. In the correlation's column, values less than 1e-9
                // apart are let through in either order, since sums in double can put an exact tie
                // on either side.
                if (before && !(*before < key) &&
                    !(column == 2 && std::abs(std::get<0>(*before) - std::get<0>(key)) < 1e-9)) {
                    return QStringLiteral("column %1 lists \"%2\" out of order")
                        .arg(column)
                        .arg(cell);
                }
                before = key;
            }
        }
        return {};
    }

    // The pointer's view of `offset`: what it says and its three pictures.
    QString checkPointerView(const ex::SearchReference& reference, QPoint offset) {
        // A view that is missing or hidden is a difference like any other, not a failed assertion,
        // so a test can go on polling this until the view opens and shows the awaited search.
        PicturePanel* tip = pointerView();
        if (tip == nullptr || !tip->isVisible()) {
            return QStringLiteral("the pointer's view does not show");
        }
        const QString said =
            tip->accessibleName() + QLatin1Char(' ') + tip->accessibleDescription();
        if (said != pointerViewText(reference, offset)) {
            return QStringLiteral("the pointer's view says %1").arg(said);
        }
        // One grab serves all three comparisons, so the pictures are judged as they stood at the
        // same moment. The wanted ones are in the order of pictureRect's index: the template, the
        // patch under it, their difference.
        const QImage shot = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage wanted[] = {reference.templateShown(), reference.patchShown(offset),
                                 reference.differenceShown(offset)};
        for (int i = 0; i < 3; ++i) {
            const QString difference = ex::checkBlocks(shot, tip->pictureRect(i).topLeft(),
                                                       PicturePanel::PictureScale, wanted[i]);
            if (!difference.isEmpty()) {
                return QStringLiteral("picture %1: ").arg(i) + difference;
            }
        }
        return {};
    }

    // What the search's window says of the template's own place: only where
    // smoothing the picture as one keeps it below 1.00, with neither side
    // disturbed; its sum always, and where its score still writes 1.00, that
    // this is a rounding.
    static QString wantedOwnPlace(const ex::SearchAsked& asked,
                                  const ex::SearchReference& reference) {
        const ex::Settings& settings = asked.settings;
        // Tiles are numbered along the rows of the grid, so the remainder gives the column and the
        // quotient the row. Tile 7 lies at x 280, y 0.
        const QPoint own(Side * (settings.selectedRow % niteiru::TileColumns),
                         Side * (settings.selectedRow / niteiru::TileColumns));
        const double score = reference.sadScore(own);
        // The score is compared unrounded, so a sum of 1, far too small to change the two
        // decimals, already has to be told. A sum of 0 gives exactly 1 and nothing to say, which
        // is also the case without a pass.
        if (!settings.smoothTiles || !settings.smoothTemplate || settings.passes == 0 ||
            asked.brightness != 0 || asked.noise != 0 || score >= 1.0) {
            return {};
        }
        // Written in the default locale with its grouping: 1686 becomes 1,686 in an English locale
        // and 1.686 in a German one. The pointer's view writes its sum in plain digits instead.
        const QString sum = QLocale().toString(reference.sad(own));
        // 1 - SAD / 408,000 is 0.995 or more, written 1.00, up to a SAD of 2,040.
        const QString scored =
            reference.sad(own) <= 2040
                ? QStringLiteral("The own place of the template, x %1, y %2, has a sum of "
                                 "absolute differences of %3, so its score lies just below 1 and "
                                 "rounds to %4.")
                : QStringLiteral("The own place of the template, x %1, y %2, has a sum of "
                                 "absolute differences of %3 and scores %4.");
        return scored.arg(own.x()).arg(own.y()).arg(sum, scoreText(score)) +
               QStringLiteral(" The picture is smoothed as one, so the pixels by the edge of the "
                              "tile take in the tiles beside it, while the ring of the template "
                              "is kept.");
    }

    // The pane tinted at every offset's middle, away from the template's
    // frame and the best offsets' rings, every fifth offset each way.
    QString checkTint(const ex::Settings& settings, const ex::SearchReference& reference) {
        // Holds the scores row by row, so the offset (x, y) is found at y times the surface's
        // width plus x. The colour range is taken from all of them and not from the sampled ones,
        // as a range over fewer scores would shift every wanted colour.
        const std::vector<double> scores = reference.everySadScore();
        const ex::ScaleRange range = ex::scaleRangeFor(scores);
        const QImage shown = paneShown();
        // The pane as it always is, each sampled middle tinted over it.
        QImage wanted = ex::paneFor(form().PaintBox1->font());
        const std::vector<QPoint> best = reference.bestBySad(10);
        const QRect ownTile(Side * (settings.selectedRow % niteiru::TileColumns),
                            Side * (settings.selectedRow / niteiru::TileColumns), Side, Side);
        std::vector<QPoint> sampled;
        QPainter painter(&wanted);
        for (int y = 0; y < ex::SearchOffsetsHigh; y += 5) {
            for (int x = 0; x < ex::SearchOffsetsWide; x += 5) {
                const QPoint middle = middleOf(QPoint(x, y));
                // Skips a band along the edge of the template's tile, from one pixel outside it to
                // four pixels inside, where the frame is drawn. For tile 0, which covers 0 to 39,
                // a middle at (35, 20) is sampled and one at (40, 20) is skipped; further inside,
                // the tint is checked as elsewhere.
                if (ownTile.adjusted(-1, -1, 1, 1).contains(middle) &&
                    !ownTile.adjusted(4, 4, -4, -4).contains(middle)) {
                    continue;
                }
                // The distance is the sum of both differences, so the skipped area round a best
                // offset is a diamond. A middle 5 right and 5 down of it, at distance 10, is
                // skipped, and one 6 right and 5 down is sampled.
                if (std::any_of(best.begin(), best.end(), [&](QPoint b) {
                        return (middleOf(b) - middle).manhattanLength() <= 10;
                    })) {
                    continue;
                }
                QColor tint = ex::scaleColour(
                    scores[static_cast<std::size_t>(y * ex::SearchOffsetsWide + x)], range);
                // The tint lies over the pane translucently, 140 of 255 or about 55 percent, so
                // the pane's own picture still counts in the wanted colour. The value has to agree
                // with the one the pane is drawn with.
                tint.setAlpha(140);
                painter.fillRect(QRect(middle, QSize(1, 1)), tint);
                // Remembers which middles were tinted. The wanted image is right at these pixels
                // alone, as everything between them was left without a tint, so nothing else may
                // be compared.
                sampled.push_back(QPoint(x, y));
            }
        }
        painter.end();
        for (const QPoint offset : sampled) {
            const QPoint middle = middleOf(offset);
            const QRgb a = shown.pixel(middle);
            const QRgb b = wanted.pixel(middle);
            // Each channel may differ by one gray level, which leaves room for blending that
            // rounds differently in the window and in the test's image.
            if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                std::abs(qBlue(a) - qBlue(b)) > 1) {
                return QStringLiteral("offset (%1, %2) shows %3, not %4")
                    .arg(offset.x())
                    .arg(offset.y())
                    .arg(a, 8, 16)
                    .arg(b, 8, 16);
            }
        }
        return {};
    }

    // The last sentence of what the pane says: where the best offsets are.
    QString paneSaysWhereTheBestAre() {
        const QString said =
            QAccessible::queryAccessibleInterface(form().PaintBox1)->text(QAccessible::Description);
        // Looks for a full stop followed by a space, which neither the point in a score such as
        // 1.00 nor the closing full stop is. The text after the last such place is the last
        // sentence; a text of one sentence is returned whole.
        const qsizetype last = said.lastIndexOf(QStringLiteral(". "));
        return last < 0 ? said : said.mid(last + 2);
    }

    // The offsets that share the best sum, as many as are listed, and how
    // many share it in all.
    static QString wantedWhereTheBestAre(const ex::SearchReference& reference) {
        const std::vector<QPoint> listed = reference.bestBySad(10);
        QStringList places;
        for (const QPoint offset : listed) {
            // The first listed offset always equals itself, so at least one place is collected and
            // takeLast() below has something to take.
            if (reference.sad(offset) == reference.sad(listed.front())) {
                places << QStringLiteral("x %1, y %2").arg(offset.x()).arg(offset.y());
            }
        }
        const QString score = scoreText(reference.sadScore(listed.front()));
        const QString last = places.takeLast();
        const QString where =
            places.isEmpty() ? last
                             : places.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        const int sharing = reference.sharingTheBestSad();
        // One place was taken out as the last, hence the 1 added back. With 12 offsets sharing and
        // ten listed, nine are left in the list, 12 is more than 10 and the count is told; with 2
        // sharing, one is left, 2 is not more than 2 and both are simply named.
        if (sharing > static_cast<int>(places.size()) + 1) {
            return QStringLiteral("%1 offsets score best at %2, among them %3.")
                .arg(sharing)
                .arg(score, where);
        }
        return QStringLiteral("Best at %1, scoring %2.").arg(where, score);
    }

    // Lets every search that runs or waits end and hand its outcome over:
    // they run on the global thread pool and come back as posted events.
    static void letEverySearchEnd() {
        // One round may not do: handing over an outcome can start a search that was waiting, which
        // then needs a round of its own. The loop stops when no thread is busy after the events,
        // and is bounded to ten rounds so that it returns in any case.
        for (int round = 0; round < 10; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            if (QThreadPool::globalInstance()->activeThreadCount() == 0) {
                return;
            }
        }
    }

private slots:
    // Qt Test calls this before each test function and each of its data rows, and cleanup after it
    // even when it failed, so no setting, tint or open view is carried from one to the next.
    void init() { QVERIFY(openForm()); }
    void cleanup() { closeForm(); }

    void offAtStartAndOneTintAtATime() {
        QVERIFY(toggle() != nullptr);
        QVERIFY(!toggle()->isChecked());
        QVERIFY(panel() != nullptr && !panel()->isVisible());
        QCOMPARE(ex::firstDifference(paneShown(), ex::paneFor(form().PaintBox1->font())),
                 QString());

        // The score map is switched on first, so that the key press has something to take the turn
        // from: Ctrl+F must both show the search and untick the map. Triggering the map again then
        // does the reverse.
        drive::scoreMapToggle(form())->trigger();
        QTest::keyClick(form().ListBox1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(toggle()->isChecked());
        QVERIFY(!drive::scoreMapToggle(form())->isChecked());
        QVERIFY(panel()->isVisible());
        drive::scoreMapToggle(form())->trigger();
        QVERIFY(!toggle()->isChecked());
        QVERIFY(!panel()->isVisible());
        // The map is on at this point, so triggering it once more leaves neither tint, and the
        // pane must be back to what it showed at the start, pixel by pixel.
        drive::scoreMapToggle(form())->trigger();
        QCOMPARE(ex::firstDifference(paneShown(), ex::paneFor(form().PaintBox1->font())),
                 QString());
    }

    // Whichever tint takes the other's turn, the pane says what that one
    // shows, and nothing of the other.
    void thePaneSaysWhatTheTintTakingItsTurnShows() {
        // Taken from the form's settings before any tint is on. Nothing below changes those
        // settings, so the same text holds when the map takes its turn later.
        const QString map = ex::scoreMapDescription(ex::settingsOf(form()), ex::decimalSeparator());
        const auto said = [&] { return form().PaintBox1->accessibleDescription(); };
        const auto saysTheSearch = [&]() -> QString {
            return said().startsWith(QStringLiteral("Search of the whole picture"))
                       ? QString()
                       : QStringLiteral("the pane says %1").arg(said());
        };
        toggle()->trigger();
        QCOMPARE(drive::waitUntilRight(saysTheSearch), QString());
        // The map's text is compared at once, while the search's is waited for, because a search
        // comes back from its thread later. Waiting here would also hide a text of the search that
        // lingers for a moment.
        drive::scoreMapToggle(form())->trigger();
        QCOMPARE(said(), map);
        toggle()->trigger();
        QCOMPARE(drive::waitUntilRight(saysTheSearch), QString());
        toggle()->trigger();
        QCOMPARE(said(), QString());
    }

    void itsWindowStaysOnTheScreenWhereverTheWindowIs() {
        const QRect free = form().screen()->availableGeometry();
        for (const QPoint corner : {free.topLeft(), free.topRight(), free.bottomRight()}) {
            const QSize size = form().frameGeometry().size();
            // Moves the window's frame into the corner: at the right corners by its width to the
            // left, at the bottom one by its height upward. The clamp keeps the position on the
            // screen even where the window is larger than the free area and the subtraction would
            // lead outside.
            form().move(std::clamp(corner.x() - (corner == free.topLeft() ? 0 : size.width()),
                                   free.left(), free.right()),
                        std::clamp(corner.y() - (corner == free.bottomRight() ? size.height() : 0),
                                   free.top(), free.bottom()));
            toggle()->trigger();
            QVERIFY(panel()->isVisible());
            QVERIFY2(free.contains(panel()->frameGeometry()),
                     qPrintable(QStringLiteral("at %1, %2").arg(corner.x()).arg(corner.y())));
            // Closes the search again, so that at the next corner its window is opened anew with
            // the form already there.
            toggle()->trigger();
        }
    }

    void theSearchShowsEveryOffset_data() {
        QTest::addColumn<ex::Settings>("settings");
        // The fields are the selected row, the pass count, whether the tiles are smoothed and
        // whether the template is. The rows cover the state at start, no smoothing, smoothing of
        // one side alone, and the last tile with many passes.
        QTest::newRow("at start") << ex::Settings{};
        QTest::newRow("a cell of the grid, no pass") << ex::Settings{12, 0, false, false};
        QTest::newRow("the picture smoothed alone") << ex::Settings{40, 3, true, false};
        QTest::newRow("the last tile, 20 passes") << ex::Settings{107, 20, true, true};
    }

    void theSearchShowsEveryOffset() {
        QFETCH(ex::Settings, settings);
        drive::applySettings(form(), settings);
        toggle()->trigger();
        const ex::SearchReference reference({settings});
        // The wait is on the list, and the checks after it compare without waiting. They are right
        // only once this search has come back, so this has to stay in front of them.
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(reference), 10000);
        QCOMPARE(checkTint(settings, reference), QString());
        QCOMPARE(checkListedOffsets(reference), QString());
        // How many offsets share the best sum, where more than one do.
        const int sharing = reference.sharingTheBestSad();
        const QString ties = labelText("searchTies");
        if (sharing > 1) {
            // Compares the beginning alone, since the label may go on with the ties of the other
            // two measures. With a single best sum the label must not mention this measure at all,
            // which the other branch checks by one of its words.
            QVERIFY2(ties.startsWith(QStringLiteral("Sum of absolute differences, %1 offsets share "
                                                    "the best.")
                                         .arg(sharing)),
                     qPrintable(ties));
        } else {
            QVERIFY2(!ties.contains(QStringLiteral("absolute")), qPrintable(ties));
        }

        QCOMPARE(paneSaysWhereTheBestAre(), wantedWhereTheBestAre(reference));

        // The search follows the rows: another template.
        ex::Settings next = settings;
        next.selectedRow = 61;
        drive::selectRow(form(), next.selectedRow);
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(ex::SearchReference({next})), 10000);

        toggle()->trigger();
        QCOMPARE(ex::firstDifference(paneShown(), ex::paneFor(form().PaintBox1->font())),
                 QString());
    }

    void thePointerTellsItsOffset() {
        const ex::Settings settings{12, 0, false, false};
        drive::applySettings(form(), settings);
        toggle()->trigger();
        const ex::SearchReference reference({settings});
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(reference), 10000);

        // The template's middle at (60, 70) of the pane: offset (40, 50).
        drive::restPointer(*form().PaintBox1, QPoint(60, 70));
        PicturePanel* tip = pointerView();
        QVERIFY(tip != nullptr);
        QTRY_VERIFY(tip->isVisible());
        const double score = reference.sadScore(QPoint(40, 50));
        QCOMPARE(tip->accessibleName(),
                 QStringLiteral("Offset x 40, y 50, %1%2.")
                     .arg(scoreText(score), score >= 0.9 ? QStringLiteral(", marked") : QString()));
        // Wants the sum in plain digits, without a thousands separator.
        QVERIFY2(tip->accessibleDescription().contains(QString::number(reference.sad({40, 50}))),
                 qPrintable(tip->accessibleDescription()));
        QCOMPARE(checkPointerView(reference, QPoint(40, 50)), QString());

        // The first and the last offsets, in the picture's corners; the
        // pointer nearer the edge than the template's middle can be, no view.
        for (const QPoint corner : {QPoint(0, 0), QPoint(ex::SearchOffsetsWide - 1, 0),
                                    QPoint(0, ex::SearchOffsetsHigh - 1),
                                    QPoint(ex::SearchOffsetsWide - 1, ex::SearchOffsetsHigh - 1)}) {
            drive::restPointer(*form().PaintBox1, middleOf(corner));
            QCOMPARE(checkPointerView(reference, corner), QString());
        }
        // Each of these is one pixel too far: half a side less one would need the offset -1, and
        // the width or height of the surface is the first offset past the last. Together with the
        // corners above they fix the limits to the pixel.
        for (const QPoint beyond : {QPoint(Side / 2 - 1, 100), QPoint(100, Side / 2 - 1),
                                    middleOf(QPoint(ex::SearchOffsetsWide, 100)),
                                    middleOf(QPoint(100, ex::SearchOffsetsHigh))}) {
            drive::restPointer(*form().PaintBox1, beyond);
            QVERIFY2(
                !tip->isVisible(),
                qPrintable(QStringLiteral("a view at %1, %2").arg(beyond.x()).arg(beyond.y())));
        }

        // Pinned from the pane's menu, the offset's view stays and follows
        // the next search.
        drive::restPointer(*form().PaintBox1, QPoint(60, 70));
        // The pointer was last outside the surface and the view hidden, so it has to be back
        // before its name is taken. The name is read ahead of the menu, while the view is known to
        // show.
        QTRY_VERIFY(tip->isVisible());
        const QString shownName = tip->accessibleName();
        drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(60, 70),
                                     QStringLiteral("pinSearchView"));
        niteiru::PinnedView* pinned = nullptr;
        // The assignment is inside the polled condition on purpose: each try looks again, and the
        // pointer is set by the try that finds the view.
        QTRY_VERIFY((pinned = form().findChild<niteiru::PinnedView*>()) != nullptr);
        const auto pinnedName = [&] {
            return pinned->findChild<PicturePanel*>(QStringLiteral("pinnedPictures"))
                ->content()
                .name;
        };
        QCOMPARE(pinnedName(), shownName);
        const ex::Settings smoothed{12, 3, true, true};
        drive::applySettings(form(), smoothed);
        const double smoothedScore = ex::SearchReference({smoothed}).sadScore(QPoint(40, 50));
        QTRY_COMPARE_WITH_TIMEOUT(
            pinnedName(),
            QStringLiteral("Offset x 40, y 50, %1%2.")
                .arg(scoreText(smoothedScore),
                     smoothedScore >= 0.9 ? QStringLiteral(", marked") : QString()),
            10000);
        // The pinned view is a child of the form. Deleting it here removes it from the form's
        // children, so closing the form afterwards does not delete it a second time.
        delete pinned;
    }

    // Each control of the search changed alone, to its limits and past
    // them: the pointer's view, every listed offset of the three measures,
    // what the window says of the template's own place and the spin boxes
    // themselves follow it, against a search of the test's own.
    void everyControlOfTheSearchChangesWhatItShows() {
        ex::SearchAsked asked{{12, 2, true, true}, 0, 0};
        drive::applySettings(form(), asked.settings);
        toggle()->trigger();
        QSpinBox* brightness = spinBox("templateBrightness");
        QSpinBox* noise = spinBox("pictureNoise");
        QVERIFY(brightness != nullptr && noise != nullptr);
        QCOMPARE(brightness->value(), 0);
        QCOMPARE(noise->value(), 0);
        // Once the first search is shown, the pointer rests with the
        // template's middle at (60, 70).
        QTRY_VERIFY_WITH_TIMEOUT(!listedBest().front().isEmpty(), 10000);
        const QPoint offset(40, 50);
        drive::restPointer(*form().PaintBox1, middleOf(offset));

        using Change = std::function<void()>;
        const auto boxTo = [&](QCheckBox* box, bool ticked) {
            return [box, ticked] {
                // A click flips the box, so it is made only where the state differs from the
                // wanted one. The box and the state are captured by value because the returned
                // function runs later, from the list of steps.
                if (box->isChecked() != ticked) {
                    box->click();
                }
            };
        };
        const auto passesTo = [&](int passes) {
            return [this, passes] { drive::setPassesWithArrows(form(), passes); };
        };
        const auto valueTo = [](QSpinBox* box, int value) {
            // QSpinBox holds a value to its range, so setting 65 where the limit is 64 leaves 64,
            // and -1 where the limit is 0 leaves 0. The steps named "past" and "below" count on
            // this.
            return [box, value] { box->setValue(value); };
        };
        const auto keyOn = [](QSpinBox* box, Qt::Key key) {
            return [box, key] { QTest::keyClick(box, key); };
        };
        struct Step {
            const char* what;
            Change change;
            // What the search is made with afterwards.
            ex::SearchAsked asked;
            // Whether the best offsets are checked against every offset.
            bool wholeSurface = false;
        };
        // The steps build on each other: each makes one change to the state the step before left,
        // and writes out the whole state expected then. Moving, adding or removing a step means
        // correcting the states written after it.
        const std::vector<Step> steps{
            {"at start", [] {}, asked},
            {"brightness 10", valueTo(brightness, 10), {{12, 2, true, true}, 10, 0}},
            {"brightness -63", valueTo(brightness, -63), {{12, 2, true, true}, -63, 0}},
            {"brightness down to -64",
             keyOn(brightness, Qt::Key_Down),
             {{12, 2, true, true}, -64, 0},
             true},
            {"brightness down past -64",
             keyOn(brightness, Qt::Key_Down),
             {{12, 2, true, true}, -64, 0}},
            {"brightness 64", valueTo(brightness, 64), {{12, 2, true, true}, 64, 0}},
            {"brightness past 64", valueTo(brightness, 65), {{12, 2, true, true}, 64, 0}},
            {"brightness 0", valueTo(brightness, 0), {{12, 2, true, true}, 0, 0}},
            {"noise 7", valueTo(noise, 7), {{12, 2, true, true}, 0, 7}},
            {"noise 39", valueTo(noise, 39), {{12, 2, true, true}, 0, 39}},
            {"noise up to 40", keyOn(noise, Qt::Key_Up), {{12, 2, true, true}, 0, 40}, true},
            {"noise up past 40", keyOn(noise, Qt::Key_Up), {{12, 2, true, true}, 0, 40}},
            {"noise 0", valueTo(noise, 0), {{12, 2, true, true}, 0, 0}},
            {"noise below 0", valueTo(noise, -1), {{12, 2, true, true}, 0, 0}},
            {"the template's box alone",
             boxTo(form().CheckBox2, false),
             {{12, 2, true, false}, 0, 0}},
            {"20 passes", passesTo(20), {{12, 20, true, false}, 0, 0}, true},
            {"the tiles' box alone",
             boxTo(form().CheckBox1, false),
             {{12, 20, false, false}, 0, 0}},
            {"the template's box again",
             boxTo(form().CheckBox2, true),
             {{12, 20, false, true}, 0, 0}},
            {"no passes", passesTo(0), {{12, 0, false, true}, 0, 0}},
            {"another template",
             [this] { drive::selectRow(form(), 40); },
             {{40, 0, false, true}, 0, 0}},
            {"the tiles' box again", boxTo(form().CheckBox1, true), {{40, 0, true, true}, 0, 0}},
            {"3 passes", passesTo(3), {{40, 3, true, true}, 0, 0}},
            // A tile whose own place stays at 1.00 with the picture smoothed
            // as one: nothing to say of it.
            {"template 34", [this] { drive::selectRow(form(), 34); }, {{34, 3, true, true}, 0, 0}},
            {"5 passes", passesTo(5), {{34, 5, true, true}, 0, 0}},
        };
        for (const Step& step : steps) {
            step.change();
            // Built after the change, from the step's written state and not from the controls, so
            // a control that takes another value than expected shows up as a difference instead of
            // being followed.
            const ex::SearchReference reference(step.asked);
            // A difference, told with the step it came after.
            const auto after = [&step](const QString& difference) {
                // An empty difference stays empty, without the step's name before it, as it is
                // compared with an empty string to pass.
                return difference.isEmpty()
                           ? difference
                           : QStringLiteral("after %1, ").arg(step.what) + difference;
            };
            // Waits for the pointer's view, which tells the new search by its score, sum and
            // pictures; what follows is compared at once. A step that leaves the settings as they
            // were passes here straight away, and the spin boxes' values below then show that the
            // limit held.
            QTRY_COMPARE_WITH_TIMEOUT(after(checkPointerView(reference, offset)), QString(), 10000);
            QCOMPARE(brightness->value(), step.asked.brightness);
            QCOMPARE(noise->value(), step.asked.noise);
            QCOMPARE(after(checkListedOffsets(reference)), QString());
            QCOMPARE(labelText("searchOwnPlace"), wantedOwnPlace(step.asked, reference));
            if (step.wholeSurface) {
                QCOMPARE(listedBest(), wantedBest(reference));
            }
        }
    }

    void theOwnPlaceSaysWhatItsNumbersSay_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<QString>("locale");
        // The sum wanted at the template's own place, written out by hand. It ties the reference
        // to a known number, as the window and the reference could otherwise agree on a wrong one.
        QTest::addColumn<std::uint32_t>("sum");
        QTest::addColumn<QString>("said");
        QTest::newRow("no pass, 1.00 and nothing to say")
            << ex::Settings{7, 0, true, true} << "" << 0u << "";
        // Smoothed as one, tile 7's own place has a SAD of 1,686 at two
        // passes: a score of 1 - 1,686 / 408,000, about 0.9959, which the
        // rows write 1.00.
        QTest::newRow("2 passes, just below 1, written 1.00")
            << ex::Settings{7, 2, true, true} << "" << 1686u
            << "The own place of the template, x 280, y 0, has a sum of absolute differences of "
               "1,686, so its score lies just below 1 and rounds to 1.00.";
        QTest::newRow("2 passes, just below 1, a decimal comma")
            << ex::Settings{7, 2, true, true} << "de_DE" << 1686u
            << "The own place of the template, x 280, y 0, has a sum of absolute differences of "
               "1.686, so its score lies just below 1 and rounds to 1,00.";
        // Tile 0's, 2,700: about 0.9934.
        QTest::newRow("2 passes, 0.99") << ex::Settings{0, 2, true, true} << "" << 2700u
                                        << "The own place of the template, x 0, y 0, has a sum of "
                                           "absolute differences of 2,700 and scores 0.99.";
    }

    // What the search's window says of the template's own place, and of its
    // noise: numbers that agree with each other, in words for a voice.
    void theOwnPlaceSaysWhatItsNumbersSay() {
        QFETCH(ex::Settings, settings);
        QFETCH(QString, locale);
        QFETCH(std::uint32_t, sum);
        QFETCH(QString, said);
        // Has to live until the end of the test, since it is the object that holds the changed
        // locale. It is made before the search is shown, so the first texts are written in that
        // locale already.
        const drive::ChangedLocale inLocale(form(), locale);
        drive::applySettings(form(), settings);
        toggle()->trigger();
        const ex::SearchReference reference({settings});
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(reference), 10000);
        const QString ownPlace = labelText("searchOwnPlace");
        QCOMPARE(ownPlace, wantedOwnPlace({settings}, reference));
        const QPoint own(Side * (settings.selectedRow % niteiru::TileColumns),
                         Side * (settings.selectedRow / niteiru::TileColumns));
        QCOMPARE(reference.sad(own), sum);
        if (said.isEmpty()) {
            QCOMPARE(ownPlace, QString());
        } else {
            // The row gives the beginning of the text. The space after it makes sure that the
            // sentence ends there and that the explanation of the smoothing follows.
            QVERIFY2(ownPlace.startsWith(said + QLatin1Char(' ')), qPrintable(ownPlace));
        }
        QCOMPARE(ex::symbolSpokenAsAWord(ownPlace), QString());
        // Shown whole, not cut at its foot.
        auto* ownPlaceLabel = form().findChild<QLabel*>(QStringLiteral("searchOwnPlace"));
        // A label that wraps its lines needs a height that depends on its width. Less than
        // heightForWidth() would cut the last lines off while text() still returned them all, so
        // the comparisons above could not tell.
        QVERIFY2(ownPlaceLabel->height() >= ownPlaceLabel->heightForWidth(ownPlaceLabel->width()),
                 qPrintable(QStringLiteral("%1 pixels high for %2")
                                .arg(ownPlaceLabel->height())
                                .arg(ownPlaceLabel->heightForWidth(ownPlaceLabel->width()))));

        // The noise's box says what its number is, on the screen and to a
        // screen reader.
        QSpinBox* noise = spinBox("pictureNoise");
        QVERIFY(noise != nullptr);
        const QString noiseName =
            QStringLiteral("Picture noise, standard deviation in gray levels");
        QCOMPARE(QAccessible::queryAccessibleInterface(noise)->text(QAccessible::Name), noiseName);
        // Finds the label through the form layout, by the field it belongs to, and not by its
        // text, so this also checks that the layout pairs the label with this box.
        auto* label = qobject_cast<QLabel*>(
            noise->parentWidget()->findChild<QFormLayout*>()->labelForField(noise));
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), noiseName);
        QVERIFY(label->isVisible());
    }

    // The same search in another decimal separator: every text of it.
    void theSearchWritesTheLocalesDecimalSeparator() {
        const ex::SearchAsked asked{{40, 3, true, true}, 0, 0};
        drive::applySettings(form(), asked.settings);
        toggle()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!listedBest().front().isEmpty(), 10000);
        const QPoint offset(100, 60);
        drive::restPointer(*form().PaintBox1, middleOf(offset));
        const ex::SearchReference reference(asked);
        // The view has to be right in the first locale before it is changed below. The test is
        // about texts already on the screen being written anew, not about a search started in the
        // new locale.
        QTRY_COMPARE_WITH_TIMEOUT(checkPointerView(reference, offset), QString(), 10000);

        const drive::ChangedLocale german(form(), QStringLiteral("de_DE"));
        // Makes sure that the wanted texts now carry a comma. Without it, a locale that did not
        // take hold would let the comparisons below pass with points on both sides.
        QCOMPARE(ex::decimalSeparator(), QStringLiteral(","));
        QTRY_COMPARE_WITH_TIMEOUT(checkPointerView(reference, offset), QString(), 10000);
        QCOMPARE(checkListedOffsets(reference), QString());
        QCOMPARE(labelText("searchOwnPlace"), wantedOwnPlace(asked, reference));
        const QStringList first = listed(0).front().split(QStringLiteral(", "));
        const QPoint best(first[0].toInt(), first[1].toInt());
        QVERIFY2(first[2].contains(QLatin1Char(',')), qPrintable(first[2]));
        const QString pane =
            QAccessible::queryAccessibleInterface(form().PaintBox1)->text(QAccessible::Description);
        QVERIFY2(
            pane.contains(QStringLiteral("scoring %1.").arg(scoreText(reference.sadScore(best)))),
            qPrintable(pane));
        // Takes any two bounds from 0,00 to 1,99 by their form, as the separator is what matters
        // here; a point in either bound finds no match.
        QVERIFY2(QRegularExpression(QStringLiteral("Tinted from [01],\\d\\d to [01],\\d\\d"))
                     .match(pane)
                     .hasMatch(),
                 qPrintable(pane));
        auto* legend = form().findChild<QWidget*>(QStringLiteral("searchLegend"));
        QVERIFY(legend != nullptr && legend->isVisible());
        const QString legendName =
            QAccessible::queryAccessibleInterface(legend)->text(QAccessible::Name);
        QVERIFY2(QRegularExpression(QStringLiteral("from [01],\\d\\d to [01],\\d\\d"))
                     .match(legendName)
                     .hasMatch(),
                 qPrintable(legendName));
        auto* profile = form().findChild<QWidget*>(QStringLiteral("searchProfile"));
        // The same tile and boxes with no pass, which the profile sets beside the three passes of
        // the search shown.
        const ex::SearchReference unsmoothed(ex::SearchAsked{{40, 0, true, true}});
        QCOMPARE(QAccessible::queryAccessibleInterface(profile)->text(QAccessible::Description),
                 profileText(unsmoothed, reference, best, 3));
    }

    // A picture opened while the search shows is searched at once; so is
    // the built-in picture brought back.
    void theSearchFollowsANewPicture() {
        const ex::SearchAsked asked{{30, 1, true, true}, 5, 0};
        drive::applySettings(form(), asked.settings);
        toggle()->trigger();
        spinBox("templateBrightness")->setValue(asked.brightness);
        // Any first outcome will do here, perhaps one made before the brightness was changed. The
        // wait for the pointer's view below is the one that tells the right search.
        QTRY_VERIFY_WITH_TIMEOUT(!listedBest().front().isEmpty(), 10000);
        const QPoint offset(250, 300);
        drive::restPointer(*form().PaintBox1, middleOf(offset));
        QTRY_COMPARE_WITH_TIMEOUT(checkPointerView(ex::SearchReference(asked), offset), QString(),
                                  10000);

        // Mirrored left to right, the picture keeps its size and its gray levels but has others
        // under the same offset, so an outcome of the old picture cannot pass for one of the new.
        const QImage mirrored = ex::grayImageOf(ex::sourcePicture()).mirrored(true, false);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mirrored.png"));
        QVERIFY(mirrored.save(path));
        niteiru::TApplication::invokeHandler(
            [&] { niteiru::PictureCommands::of(form())->openFile(path); });
        // Keeps the settings and the brightness of 5 asked for before, so opening a picture must
        // change what is searched and not what it is searched with.
        const ex::SearchReference onMirrored(asked, ex::sourcePictureOf(mirrored));
        QTRY_COMPARE_WITH_TIMEOUT(checkPointerView(onMirrored, offset), QString(), 10000);
        QCOMPARE(checkListedOffsets(onMirrored), QString());

        QTest::keyClick(form().ListBox1, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE_WITH_TIMEOUT(checkPointerView(ex::SearchReference(asked), offset), QString(),
                                  10000);
    }

    // A picture of the test's own: gray levels at random, the template's
    // tile found once more at (123, 201), and once more at (200, 300) with
    // every pixel 25 or 26 gray levels off, a sum of exactly 40,800, the
    // most that is still marked.
    void twoPlacesShareTheBestAndOneLiesAtTheMark() {
        QImage gray(360, 480, QImage::Format_Grayscale8);
        // The fixed seed gives the same picture on each run with the same standard library.
        // Another library may spread the numbers differently, so the expected places rest on the
        // copies made below and not on particular gray levels.
        std::mt19937 random(20240);
        std::uniform_int_distribution<int> level(0, 255);
        for (int y = 0; y < gray.height(); ++y) {
            for (int x = 0; x < gray.width(); ++x) {
                gray.scanLine(y)[x] = static_cast<uchar>(level(random));
            }
        }
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                // The template's tile is read from the corner, which neither copy touches: they
                // begin at (123, 201) and (200, 300). Source and copies may therefore be handled
                // in one pass without a pixel being read after it was changed.
                const int shown = gray.scanLine(y)[x];
                gray.scanLine(201 + y)[123 + x] = static_cast<uchar>(shown);
                // The mark needs a mean of 25.5 gray levels a pixel, which a single whole number
                // cannot give. The chequered pattern puts 25 on 800 pixels and 26 on the other
                // 800: 20,000 + 20,800 = 40,800, and 1 - 40,800 / 408,000 = 0.9.
                const int off = (x + y) % 2 == 0 ? 25 : 26;
                // Goes down where there is room and up otherwise, so nothing is cut off at 0 or
                // 255 and each pixel differs by the full amount: 200 becomes 175, and 10 becomes
                // 35.
                gray.scanLine(300 + y)[200 + x] =
                    static_cast<uchar>(shown >= off ? shown - off : shown + off);
            }
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("random.png"));
        // PNG keeps the gray levels without loss, which the exact sums need; a lossy format would
        // disturb both copies.
        QVERIFY(gray.save(path));
        // No smoothing, brightness or noise: any of them would change the pixels compared, and the
        // copies would no longer have the sums of 0 and 40,800. Smoothing would also mix in the
        // random pixels round each copy.
        const ex::SearchAsked asked{{0, 0, false, false}, 0, 0};
        drive::applySettings(form(), asked.settings);
        niteiru::TApplication::invokeHandler(
            [&] { niteiru::PictureCommands::of(form())->openFile(path); });
        toggle()->trigger();
        const ex::SearchReference reference(asked, ex::sourcePictureOf(gray));
        // Checks the picture itself first: the corner and its exact copy share the best sum and no
        // third place does. If this fails, the picture is at fault and not the window.
        QCOMPARE(reference.sharingTheBestSad(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(reference), 10000);
        // The two sums of 0 are ordered by row, and the copy at the mark comes third. Two
        // unrelated random pixels differ by about 85 gray levels on average, which makes some
        // 136,000 for a tile, so chance places score far below it.
        QCOMPARE(listedBest().mid(0, 3),
                 (QStringList{QStringLiteral("0, 0, %1").arg(scoreText(1.0)),
                              QStringLiteral("123, 201, %1").arg(scoreText(1.0)),
                              QStringLiteral("200, 300, %1").arg(scoreText(0.9))}));
        QCOMPARE(checkListedOffsets(reference), QString());
        QCOMPARE(labelText("searchTies"),
                 QStringLiteral("Sum of absolute differences, 2 offsets share the best. Sum of "
                                "squared differences, 2 offsets share the best. Correlation, 2 "
                                "offsets share the best."));
        QCOMPARE(
            paneSaysWhereTheBestAre(),
            QStringLiteral("Best at x 0, y 0 and x 123, y 201, scoring %1.").arg(scoreText(1.0)));
        drive::restPointer(*form().PaintBox1, middleOf(QPoint(200, 300)));
        // The score lies exactly on the limit, so the mark must include it: a sum of 40,801, one
        // gray level more, would already fall below 0.9.
        QCOMPARE(pointerView()->accessibleName(),
                 QStringLiteral("Offset x 200, y 300, %1, marked.").arg(scoreText(0.9)));
        QCOMPARE(checkPointerView(reference, QPoint(200, 300)), QString());
    }

    void theProfileSaysHowSmoothingWidensThePeak() {
        const ex::Settings settings{12, 4, true, true};
        drive::applySettings(form(), settings);
        toggle()->trigger();
        const ex::SearchReference reference({settings});
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(reference), 10000);
        const ex::SearchReference unsmoothed(ex::SearchAsked{{12, 0, true, true}});
        // The profile runs through the first of the best offsets, so where several share the best
        // sum, the order of the ties decides which one it describes.
        const QPoint best = reference.bestBySad(1).front();
        auto* profile = form().findChild<QWidget*>(QStringLiteral("searchProfile"));
        QVERIFY(profile != nullptr);
        QCOMPARE(QAccessible::queryAccessibleInterface(profile)->text(QAccessible::Description),
                 profileText(unsmoothed, reference, best, 4));

        // Everything the search says is for a voice: no symbol read aloud.
        QStringList said{QAccessible::queryAccessibleInterface(form().PaintBox1)
                             ->text(QAccessible::Description)};
        for (const char* name : {"searchTies", "searchOwnPlace"}) {
            said << labelText(name);
        }
        for (int column = 0; column < 3; ++column) {
            said << bestTable()->item(0, column)->text();
        }
        drive::restPointer(*form().PaintBox1, QPoint(100, 100));
        PicturePanel* tip = pointerView();
        QTRY_VERIFY(tip->isVisible());
        said << tip->accessibleName() << tip->accessibleDescription();
        for (const QString& text : said) {
            QCOMPARE(ex::symbolSpokenAsAWord(text), QString());
        }
        // The pane says where the best offsets are.
        QStringList places;
        for (const QPoint offset : reference.bestBySad(10)) {
            if (reference.sad(offset) == reference.sad(best)) {
                places << QStringLiteral("x %1, y %2").arg(offset.x()).arg(offset.y());
            }
        }
        const QString last = places.takeLast();
        const QString where =
            places.isEmpty() ? last
                             : places.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        // Wants the form that names each place sharing the best sum, without a count. It fits
        // settings where no more offsets share it than the ten listed.
        QVERIFY2(said.front().endsWith(QStringLiteral("Best at %1, scoring %2.")
                                           .arg(where, scoreText(reference.sadScore(best)))),
                 qPrintable(said.front()));
    }

    void aChangeDuringASlowSearchLeavesTheLastOneShown() {
        toggle()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(ex::SearchReference({})), 10000);
        // Noise makes the search slower than a frame; the pass count changes
        // while it runs, and the window answers all the while.
        QSpinBox* noise = spinBox("pictureNoise");
        QVERIFY(noise != nullptr);
        // Three changes follow without a wait for an outcome between them. The noise goes up and
        // back to 0, so the state in the end differs from the first by the pass count alone, and
        // an outcome with noise that stayed would show in the list.
        noise->setValue(40);
        drive::setPassesWithArrows(form(), 5);
        noise->setValue(0);
        // The pass count was changed by key presses while a search was under way; this checks that
        // they were taken at once and not held back until it ended.
        QCOMPARE(ex::settingsOf(form()).passes, 5);
        const QStringList wanted =
            wantedBest(ex::SearchReference(ex::SearchAsked{{0, 5, true, true}}));
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wanted, 10000);
        // Nothing older comes after it.
        letEverySearchEnd();
        // Compared a second time because the wait above stops at the first moment the list is
        // right, when an older search could still have come in and replaced it.
        QCOMPARE(listedBest(), wanted);
    }

    // A change while one search runs and another waits its turn, made once
    // the running one has ended but before its outcome is handed over: the
    // newest is the one shown in the end.
    void theNewestChangeIsShownLast() {
        toggle()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!listedBest().front().isEmpty(), 10000);
        const QPoint offset(40, 50);
        drive::restPointer(*form().PaintBox1, middleOf(offset));
        QTRY_VERIFY(pointerView()->isVisible());
        QSpinBox* noise = spinBox("pictureNoise");
        QVERIFY(noise != nullptr);
        noise->setValue(10);
        noise->setValue(20);
        // The searches run on the global thread pool.
        QThreadPool::globalInstance()->waitForDone();
        noise->setValue(30);
        letEverySearchEnd();
        // The view must show noise 30. An outcome with 10 or 20 shown last would differ in its
        // pictures, its sum or its score. The fields are the settings, the brightness and the
        // noise.
        QCOMPARE(checkPointerView(ex::SearchReference({ex::Settings{}, 0, 30}), offset), QString());
    }
};

NITEIRU_WINDOW_TEST_MAIN(SearchViewTest)
#include "search_view_test.moc"
