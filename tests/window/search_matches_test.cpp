// The search's own template and its matches: a rectangle of the picture
// made the template by a drag on the pane and by the keyboard alone, the
// sentence that says which template is used, the matches against a
// suppression of the test's own over a surface of the test's own, what the
// window and a screen reader are told of their count, why a near duplicate
// is no match, and the matches copied.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "search_expectations.h"
#include "search_waiting.h"
#include "window_test_main.h"

#include "drawing/picture_panel.h"
#include "score.h"
#include "search/found_matches.h"
#include "search/match_count_chart.h"
#include "unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace ex = niteiru::expected;
namespace drive = niteiru::drive;
using niteiru::PicturePanel;

namespace {

// Wanted texts go through the program's own formatScore, so these tests settle which score is
// shown and leave how a score is written to that function.
QString scoreText(double score) {
    return QString::fromStdString(niteiru::formatScore(score, "."));
}

// A rectangle of the picture, and the sums of absolute differences of the
// picture's patches against it, worked out here pixel by pixel.
class RegionSearch {
public:
    // The region has to lie wholly on the picture: sad reads the rows by pointer and checks no
    // bounds. It also takes one byte for one pixel, so the picture must be 8 bits deep.
    RegionSearch(const QImage& gray, QRect region) : m_gray(gray), m_region(region) {}

    // The number of places the region fits along one direction, so valid offsets run from 0 to one
    // less. On a picture 360 pixels wide a region 24 wide has 360 - 24 + 1 = 337 offsets.
    [[nodiscard]] int offsetsWide() const { return m_gray.width() - m_region.width() + 1; }
    [[nodiscard]] int offsetsHigh() const { return m_gray.height() - m_region.height() + 1; }

    // `at` is the top left corner of the patch and must stay below offsetsWide and offsetsHigh. At
    // the region's own place both pointers meet the same bytes and the sum is 0.
    [[nodiscard]] long long sad(QPoint at) const {
        long long sum = 0;
        for (int y = 0; y < m_region.height(); ++y) {
            const uchar* templ = m_gray.constScanLine(m_region.y() + y) + m_region.x();
            const uchar* patch = m_gray.constScanLine(at.y() + y) + at.x();
            for (int x = 0; x < m_region.width(); ++x) {
                // Both bytes are widened to int before the subtraction, so a patch brighter than
                // the template gives a negative difference for abs to turn round.
                sum += std::abs(int{templ[x]} - int{patch[x]});
            }
        }
        return sum;
    }
    // The sum over the largest sum the region could have, taken from 1. For 24 by 24 pixels that
    // largest sum is 576 * 255 = 146880, so a sum of 14688 scores 0.9 and a sum of 0 scores
    // exactly 1. The first factor is cast so that the whole product is worked out in double.
    [[nodiscard]] double sadScore(QPoint at) const {
        return 1.0 - static_cast<double>(sad(at)) /
                         (static_cast<double>(m_region.width()) * m_region.height() * 255.0);
    }

private:
    QImage m_gray;
    QRect m_region;
};

// One offset with its score. The box's size is not kept here because all matches of one search
// share the template's size, which the functions below take apart.
struct Match {
    QPoint at;
    double score = 0;
};

// The area two boxes of one size share over the area they cover.
double overlapOf(QPoint a, QPoint b, QSize size) {
    // Both sides are held at 0 or more. Without that, boxes apart in both directions would have
    // two negative sides, whose product would look like a shared area.
    const int wide = std::max(0, size.width() - std::abs(a.x() - b.x()));
    const int high = std::max(0, size.height() - std::abs(a.y() - b.y()));
    const double shared = double(wide) * high;
    // The covered area is both boxes less the part counted twice. Two 24 by 24 boxes one column
    // apart share 23 * 24 = 552 pixels and cover 1152 - 552 = 600, which gives 0.92. The same
    // place twice gives 1.
    return shared / (2.0 * size.width() * size.height() - shared);
}

// Every offset at or above `threshold`, best first, then by y, then by x,
// each kept unless it overlaps a kept one by more than `limit`.
std::vector<Match> suppressed(const std::vector<Match>& scored, QSize size, double threshold,
                              double limit) {
    // `scored` must come in row order, as everyScore makes it. The filter keeps that order, and
    // the order among equal scores rests on it.
    std::vector<Match> candidates;
    std::copy_if(scored.begin(), scored.end(), std::back_inserter(candidates),
                 [&](const Match& m) { return m.score >= threshold; });
    // The comparison looks at the score alone. The sort has to be a stable one, so that equal
    // scores stay in the order by y and then x they arrived in; another sort could keep a
    // different one of two equal neighbours.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Match& a, const Match& b) { return a.score > b.score; });
    std::vector<Match> kept;
    for (const Match& candidate : candidates) {
        // A candidate is held against the kept ones only, so one that was dropped drops nobody
        // else. The comparison is strict: an overlap of exactly `limit` is still kept, and with a
        // limit of 0 a single shared pixel is enough to drop it.
        const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const Match& k) {
            return overlapOf(candidate.at, k.at, size) > limit;
        });
        if (!overlaps) {
            kept.push_back(candidate);
        }
    }
    return kept;
}

} // namespace

// The slots work the form by mouse, keys and widget setters, and compare what it shows with values
// worked out from the source picture. Where the search needs time, a lambda is handed to
// waitUntilRight: it answers an empty string once the form is right and otherwise tells what it
// saw, so comparing the result with an empty string puts that text into the failure.
class SearchMatchesTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QAction* toggle() { return formAction(QLatin1String("searchTheWholePicture")); }
    // Looks a widget up by object name and type, and gives nullptr where none fits both. Asking
    // for QWidget finds a control of any widget class, which the loops over mixed controls rely
    // on.
    template <typename Widget> Widget* find(const char* name) {
        return form().findChild<Widget*>(QString::fromLatin1(name));
    }
    // Puts the visible text and the accessible name into one string, so that a single comparison
    // with twice() holds both to the same sentence. A missing label yields a text that matches no
    // wanted sentence.
    QString templateSentence() {
        const auto* label = find<QLabel>("templateInUse");
        return label == nullptr ? QStringLiteral("no sentence")
                                : label->text() + QLatin1Char('|') + label->accessibleName();
    }
    static QString twice(const QString& sentence) { return sentence + QLatin1Char('|') + sentence; }

    PicturePanel* pointerView() {
        return form().findChild<PicturePanel*>(QStringLiteral("searchToolTip"));
    }

    // What the pointer's view says of `offset` of a search whose template
    // is `size` large.
    QString pointerSays(QPoint offset, QSize size) {
        // The view speaks of the offset whose template has its middle under the pointer, so half
        // the size is added. For offset 30, 40 and a template of 72 by 72 the pointer rests at 66,
        // 76.
        drive::restPointer(*form().PaintBox1, offset + QPoint(size.width() / 2, size.height() / 2));
        PicturePanel* tip = pointerView();
        if (tip == nullptr || !tip->isVisible()) {
            return QStringLiteral("no view");
        }
        return tip->accessibleName() + QLatin1Char(' ') + tip->accessibleDescription();
    }

    static QString wantedPointer(const RegionSearch& search, QPoint offset) {
        const double score = search.sadScore(offset);
        // Whether an offset is marked is decided on the exact score, not on its written form. The
        // same text goes in after the place and again after the word Score, so a marked offset
        // says so twice.
        const QString result =
            score >= 0.9 ? QStringLiteral("%1, marked").arg(scoreText(score)) : scoreText(score);
        return QStringLiteral("Offset x %1, y %2, %3. Sum of absolute differences %4. Score %5.")
            .arg(offset.x())
            .arg(offset.y())
            .arg(result)
            .arg(search.sad(offset))
            .arg(result);
    }

    // The search of `region` shows: its own place and one other offset as
    // the test works them out.
    QString checkSearchOf(QRect region) {
        const RegionSearch search(ex::grayImageOf(ex::sourcePicture()), region);
        // At its own place a template has the sum 0 whatever its pixels are, so that offset alone
        // would tell little. The second one has a sum that depends on the template's pixels and
        // size; it must be a valid offset for each region passed in.
        for (const QPoint offset : {region.topLeft(), QPoint(30, 40)}) {
            const QString wanted = wantedPointer(search, offset);
            const QString said = drive::waitUntilRight([&]() -> QString {
                // The pointer is rested anew on each try, so the view is asked again after the
                // search has moved on and an early answer is not held against it.
                const QString now = pointerSays(offset, region.size());
                return now == wanted ? QString() : now;
            });
            if (!said.isEmpty()) {
                return QStringLiteral("at %1, %2 the view says \"%3\", not \"%4\"")
                    .arg(offset.x())
                    .arg(offset.y())
                    .arg(said, wanted);
            }
        }
        return {};
    }

    // Every offset's score by the test's own sums, row by row.
    static std::vector<Match> everyScore(const RegionSearch& search) {
        // Each offset visits the whole region: 24 by 24 pixels on a picture of 360 by 480 means
        // 337 * 457 offsets and some 89 million differences. Small regions keep the tests quick.
        std::vector<Match> scored;
        for (int y = 0; y < search.offsetsHigh(); ++y) {
            for (int x = 0; x < search.offsetsWide(); ++x) {
                scored.push_back({QPoint(x, y), search.sadScore(QPoint(x, y))});
            }
        }
        return scored;
    }

    // Where a peak lies between offsets along one direction, to a tenth.
    static QString peak(double before, double at, double after, int offset) {
        // The top of the parabola through three neighbouring scores. With 0.90, 0.98 and 0.94
        // around offset 100 the curvature is -0.12 and the shift -0.04 / -0.24 = 0.17, written as
        // 100.2.
        const double curvature = before - 2 * at + after;
        // Only a middle score no lower than its neighbours, on a curve bending down, has a top to
        // move to. The test keeps a flat stretch from dividing by 0, and under it the shift is
        // never more than half a pixel.
        const double shift =
            at >= before && at >= after && curvature < 0 ? (before - after) / (2 * curvature) : 0;
        return QString::number(offset + shift, 'f', 1);
    }

    // What the matches list says, line by line: the cells apart by spaces.
    QStringList listedMatches() {
        QStringList lines;
        auto* table = find<QTableWidget>("matchesTable");
        // A missing table gives no lines, and a missing cell an empty text in its place, so the
        // other cells keep their columns and the comparison shows the hole.
        for (int row = 0; table != nullptr && row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem* item = table->item(row, column);
                cells << (item != nullptr ? item->text() : QString());
            }
            lines << cells.join(QLatin1Char(' '));
        }
        return lines;
    }

    static QStringList wantedMatches(const RegionSearch& search, const std::vector<Match>& kept) {
        QStringList lines;
        const auto scoreAt = [&](int x, int y) { return search.sadScore(QPoint(x, y)); };
        for (std::size_t rank = 0; rank < kept.size(); ++rank) {
            const QPoint at = kept[rank].at;
            // An offset on the border lacks a neighbour on one side, and asking its score would
            // read outside the picture. Such a direction is written unshifted, 0 as 0.0. The two
            // directions are judged apart, so a match on the left border still gets its peak in y.
            const bool inX = at.x() > 0 && at.x() + 1 < search.offsetsWide();
            const bool inY = at.y() > 0 && at.y() + 1 < search.offsetsHigh();
            const double score = kept[rank].score;
            // The fields follow the table's columns: rank from 1, x, y, score, sum, and the peak
            // in x and in y. The score and the sum are those of the whole offset, not of the peak
            // between offsets.
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                         .arg(rank + 1)
                         .arg(at.x())
                         .arg(at.y())
                         .arg(scoreText(score))
                         .arg(search.sad(at))
                         .arg(inX ? peak(scoreAt(at.x() - 1, at.y()), score,
                                         scoreAt(at.x() + 1, at.y()), at.x())
                                  : QString::number(at.x(), 'f', 1),
                              inY ? peak(scoreAt(at.x(), at.y() - 1), score,
                                         scoreAt(at.x(), at.y() + 1), at.y())
                                  : QString::number(at.y(), 'f', 1));
        }
        return lines;
    }

    // The pointer moved over the pane to `at`, no button held.
    void movePointer(QPoint at) {
        QWidget& pane = *form().PaintBox1;
        // The event is made by hand and sent straight to the pane, which handles it before
        // sendEvent returns. A caller can therefore read what changed on its next line.
        QMouseEvent move(QEvent::MouseMove, at, pane.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&pane, &move);
    }

    // The search shown, and its second window opened from its first.
    void showTheMatches() {
        toggle()->trigger();
        auto* open = find<QAbstractButton>("openMatches");
        QVERIFY(open != nullptr);
        open->click();
        QVERIFY(find<QWidget>("matchesPanel")->isVisible());
    }

    void dragTemplate(QRect region) {
        QWidget& pane = *form().PaintBox1;
        QTest::mousePress(&pane, Qt::LeftButton, {}, region.topLeft());
        // QRect's bottom right corner is its last pixel, not the one after. A region at 100, 200
        // of 24 by 24 is released at 123, 223, and the pane counts both ends in.
        QTest::mouseMove(&pane, region.bottomRight());
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, region.bottomRight());
    }

private slots:
    // Qt Test runs this before each slot and each data row, and cleanup after each, so every one
    // starts from a new form with tile 12 chosen and no template left over from another.
    void init() {
        QVERIFY(openForm());
        drive::applySettings(form(), ex::Settings{12, 0, false, false});
    }
    void cleanup() { closeForm(); }

    void aDragMakesTheTemplate() {
        showTheMatches();
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template tile 12, x 120, y 40, 40 by "
                                                          "40.")));
        QWidget& pane = *form().PaintBox1;
        QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(112, 64));
        // A stop on the way: the template must follow the release and not this point. From 112 to
        // 183 and from 64 to 135, both ends counted, makes 72 by 72.
        QTest::mouseMove(&pane, QPoint(150, 100));
        QTest::mouseMove(&pane, QPoint(183, 135));
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(183, 135));
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 112, y 64, 72 by 72.")));
        QCOMPARE(checkSearchOf(QRect(112, 64, 72, 72)), QString());

        // A drag too short for a template leaves it as it was.
        QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(10, 10));
        // This drag covers 5 by 21 pixels. Its height would do and its width would not, so one
        // short side is enough to refuse it.
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(14, 30));
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 112, y 64, 72 by 72.")));

        // Beyond the picture's edge the rectangle stops at it.
        QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(300, 420));
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(500, 700));
        // From 300 to the last column 359 and from 420 to the last row 479, which makes 60 each
        // way on a picture of 360 by 480.
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 300, y 420, 60 by 60.")));

        // One action brings the list's tile back.
        find<QAbstractButton>("useSelectedTile")->click();
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template tile 12, x 120, y 40, 40 by "
                                                          "40.")));
        // The sentence could change while the old search went on, so the sums are checked against
        // the tile's rectangle as well.
        QCOMPARE(checkSearchOf(QRect(120, 40, 40, 40)), QString());
    }

    void theKeyboardAloneMakesTheTemplate() {
        // Ctrl+F, then the button that opens the second window, by its key.
        QTest::keyClick(form().ListBox1, Qt::Key_F, Qt::ControlModifier);
        auto* open = find<QAbstractButton>("openMatches");
        QVERIFY(open != nullptr);
        open->setFocus();
        QTest::keyClick(open, Qt::Key_Space);
        QVERIFY(find<QWidget>("matchesPanel")->isVisible());
        QWidget* panel = find<QWidget>("searchPanel");
        QVERIFY(panel != nullptr);
        const struct {
            const char* box;
            const char* typed;
        } entries[] = {{"templateWidth", "72"},
                       {"templateHeight", "30"},
                       {"templateX", "112"},
                       {"templateY", "64"}};
        for (const auto& entry : entries) {
            auto* box = find<QSpinBox>(entry.box);
            QVERIFY(box != nullptr);
            box->setFocus();
            // Selecting all first makes the typed digits replace the old value instead of joining
            // it, and Return has the box take the value up.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromLatin1(entry.typed));
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 112, y 64, 72 by 30.")));

        // The pane's keys: a pixel at a time, ten with Ctrl, Shift sizes.
        QWidget& pane = *form().PaintBox1;
        QCOMPARE(pane.focusPolicy(), Qt::StrongFocus);
        pane.setFocus();
        // From 112, 64 and 72 by 30 the four keys lead to x 113, then y 74, then height 31, then
        // width 62. Each changes a different number, so a key with the wrong effect shows in the
        // sentence.
        QTest::keyClick(&pane, Qt::Key_Right);
        QTest::keyClick(&pane, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(&pane, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&pane, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 113, y 74, 62 by 31.")));
        QCOMPARE(checkSearchOf(QRect(113, 74, 62, 31)), QString());

        // No smaller than 8 x 8, and wholly on the picture.
        for (int i = 0; i < 20; ++i) {
            // The height goes 31, 21, 11 and then stops at 8. In the same loop x climbs from 113
            // by tens to 293 and stops at 298, where 298 + 62 reaches the edge at 360. The
            // remaining presses must change nothing.
            QTest::keyClick(&pane, Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
            QTest::keyClick(&pane, Qt::Key_Right, Qt::ControlModifier);
        }
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 298, y 74, 62 by 8.")));
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
        }
        // Twenty presses would widen 62 to 262, but the width stops at 200. The template already
        // touched the right edge, so growing pushes x back from 298 to 160, where 160 + 200 is 360
        // again.
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 160, y 74, 200 by 8.")));
    }

    void everyMatchOnce_data() {
        QTest::addColumn<QRect>("region");
        // Threshold and overlap are given in hundredths, so 95 stands for 0.95. The regions are
        // square, wide and tall, so that width and height swapped somewhere would not go unseen.
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("overlap");
        QTest::newRow("a square, as the window starts") << QRect(100, 200, 24, 24) << 95 << 30;
        QTest::newRow("a wide one, no overlap at all") << QRect(40, 300, 30, 12) << 85 << 0;
        QTest::newRow("a tall one, much overlap") << QRect(200, 100, 10, 26) << 88 << 70;
    }

    void everyMatchOnce() {
        QFETCH(QRect, region);
        QFETCH(int, threshold);
        QFETCH(int, overlap);
        showTheMatches();
        dragTemplate(region);
        find<QDoubleSpinBox>("matchThreshold")->setValue(threshold / 100.0);
        find<QDoubleSpinBox>("matchOverlapLimit")->setValue(overlap / 100.0);

        const RegionSearch search(ex::grayImageOf(ex::sourcePicture()), region);
        // The threshold and the limit are divided just as they were for the window's boxes, so
        // both sides cut at the same number.
        const std::vector<Match> kept =
            suppressed(everyScore(search), region.size(), threshold / 100.0, overlap / 100.0);
        // The template's own place scores 1 and so passes any threshold used here; an empty result
        // would mean the test's own sums are wrong.
        QVERIFY(!kept.empty());
        // The list holds the best 500.
        const QStringList wanted = wantedMatches(search, kept).mid(0, 500);
        // The whole list is compared, but a failure prints only its length and first three lines,
        // since it may hold hundreds.
        QCOMPARE(drive::waitUntilRight([&]() -> QString {
                     const QStringList listed = listedMatches();
                     return listed == wanted ? QString()
                                             : QStringLiteral("%1 listed, from %2")
                                                   .arg(listed.size())
                                                   .arg(listed.mid(0, 3).join(QLatin1Char('/')));
                 }),
                 QString());

        // The count is taken from all the kept matches, not from the list cut at 500, so the
        // sentence may name more matches than the table has rows.
        const QString count =
            kept.size() == 1
                ? QStringLiteral("1 match at %1 or more.").arg(scoreText(threshold / 100.0))
                : QStringLiteral("%1 matches at %2 or more.")
                      .arg(kept.size())
                      .arg(scoreText(threshold / 100.0));
        const auto* label = find<QLabel>("matchCount");
        // Read without waiting: once the list is right, the count and all that repeats it have to
        // be right too.
        QCOMPARE(label->text(), count);
        QCOMPARE(label->accessibleName(), count);
        // The label takes no focus: what does, and decides the count, says it.
        for (const char* control : {"searchMeasure", "matchThresholdSlider", "matchThreshold",
                                    "matchOverlapLimit", "matchesTable"}) {
            QCOMPARE(find<QWidget>(control)->accessibleDescription(), count);
        }
        // The pane is asked through its accessibility interface, as a screen reader would. It has
        // words of its own to say first, so only the end is compared, with a space before it.
        const QString said =
            QAccessible::queryAccessibleInterface(form().PaintBox1)->text(QAccessible::Description);
        QVERIFY2(said.endsWith(QLatin1Char(' ') + count), qPrintable(said));
    }

    void aNearDuplicateSaysWhichMatchDroppedIt() {
        showTheMatches();
        const QRect region(100, 200, 24, 24);
        dragTemplate(region);
        // The overlap limit is not set in this slot. The 0.3 below and the 0.30 in the sentence
        // rest on the value the window starts with, and a new starting value would have to be
        // followed here.
        find<QDoubleSpinBox>("matchThreshold")->setValue(0.9);
        const RegionSearch search(ex::grayImageOf(ex::sourcePicture()), region);
        // The offset beside the template's own place shares 23 of its 24
        // columns with it: dropped for the first match that overlaps it by
        // more than the limit.
        const QPoint beside = region.topLeft() + QPoint(1, 0);
        const double score = search.sadScore(beside);
        // The neighbour has to reach the threshold itself. Otherwise it would be no match for its
        // low score, and no overlap would be named.
        QVERIFY(score >= 0.9);
        const std::vector<Match> kept = suppressed(everyScore(search), region.size(), 0.9, 0.3);
        // The kept matches stand best first, so the first one found is the best that overlaps, and
        // its place plus one is its rank. If the neighbour had been kept, it could be found as its
        // own rival, which the check after this rules out.
        const auto by = std::find_if(kept.begin(), kept.end(), [&](const Match& k) {
            return overlapOf(beside, k.at, region.size()) > 0.3;
        });
        QVERIFY(by != kept.end() && by->at != beside);
        const QString wanted =
            QStringLiteral("Offset x 101, y 200 scores %1 and is no match, match %2 at x %3, y "
                           "%4 overlaps it by %5, more than 0.30.")
                .arg(scoreText(score))
                .arg(by - kept.begin() + 1)
                .arg(by->at.x())
                .arg(by->at.y())
                .arg(QString::number(overlapOf(beside, by->at, region.size()), 'f', 2));
        const auto* reason = find<QLabel>("matchReason");
        // The pointer over the middle of the template there.
        QCOMPARE(drive::waitUntilRight([&]() -> QString {
                     // The move is repeated on each try, so the reason is asked for again after
                     // the search has come to its result.
                     movePointer(beside + QPoint(12, 12));
                     return reason->accessibleName() == wanted
                                ? QString()
                                : QStringLiteral("it says \"%1\"").arg(reason->accessibleName());
                 }),
                 QString());
        QCOMPARE(reason->text(), wanted);

        // The list of dropped candidates says it too, and chosen, it tells why.
        auto* dropped = find<QTableWidget>("droppedCandidates");
        int row = -1;
        for (int r = 0; r < dropped->rowCount(); ++r) {
            // The row is found by its x and y texts, 101 and 200, the neighbour's offset. Without
            // such a row the index stays at -1 and the check below fails.
            if (dropped->item(r, 0)->text() == QLatin1String("101") &&
                dropped->item(r, 1)->text() == QLatin1String("200")) {
                row = r;
            }
        }
        QVERIFY(row >= 0);
        QCOMPARE(dropped->item(row, 3)->text(),
                 QStringLiteral("Match %1").arg(by - kept.begin() + 1));
        // The pointer is first taken elsewhere and the sentence seen to change. Otherwise the last
        // comparison would pass on the text still standing from before, whether or not choosing
        // the row did anything.
        movePointer(QPoint(300, 20));
        QVERIFY(reason->text() != wanted);
        dropped->setCurrentCell(row, 0);
        QCOMPARE(reason->text(), wanted);
    }

    void theMatchesAreCopiedAndSaved() {
        showTheMatches();
        const QRect region(40, 300, 30, 12);
        dragTemplate(region);
        find<QDoubleSpinBox>("matchThreshold")->setValue(0.85);
        find<QDoubleSpinBox>("matchOverlapLimit")->setValue(0.0);
        const RegionSearch search(ex::grayImageOf(ex::sourcePicture()), region);
        // Unlike in everyMatchOnce, the wanted lines are not cut at 500, so the region and
        // threshold chosen here must give no more matches than the list holds.
        const QStringList wanted =
            wantedMatches(search, suppressed(everyScore(search), region.size(), 0.85, 0.0));
        QCOMPARE(drive::waitUntilRight([&]() -> QString {
                     return listedMatches() == wanted ? QString()
                                                      : QStringLiteral("the list is not right");
                 }),
                 QString());

        auto* table = find<QTableWidget>("matchesTable");
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        // The copied text ends with a line break, so splitting leaves an empty last piece. It is
        // checked and taken off, then the header, and what remains is one line for each match.
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.takeFirst(),
                 QStringLiteral("rank\tx\ty\tscore\tsum\tsub-pixel x\tsub-pixel y"));
        QStringList copied;
        for (const QString& line : lines) {
            // With its tabs turned into spaces a copied line has the form wantedMatches writes,
            // and one set of wanted lines serves both the table and the clipboard.
            copied << line.split(QLatin1Char('\t')).join(QLatin1Char(' '));
        }
        QCOMPARE(copied, wanted);

        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The list's own menu, from the keyboard.
        QTest::keyClick(table, Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction* save = nullptr;
        for (QAction* action : menu->actions()) {
            // The action is known by its object name, not by the text a user reads, so a reworded
            // or translated menu does not break the search for it.
            if (action->objectName() == QLatin1String("saveMatches")) {
                save = action;
            }
        }
        QVERIFY(save != nullptr);
        menu->close();
        // The action is used after its menu has closed, so it must outlive the closing. The file
        // dialog is answered only after trigger returns, so the action must open it without
        // waiting for it.
        save->trigger();
        const QString path = folder.filePath(QStringLiteral("found"));
        drive::acceptInFileDialog(path);
        // The name was given without an ending, so the saving has to add .csv by itself.
        QFile saved(path + QStringLiteral(".csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        // No field holds a comma, a quote or a line break: every record is
        // its fields apart at commas, ended by CR LF.
        QVERIFY(!text.contains(QLatin1Char('"')));
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        QStringList records = text.split(QStringLiteral("\r\n"));
        records.removeLast();
        QCOMPARE(records.takeFirst(),
                 QStringLiteral("rank,x,y,score,sum,sub-pixel x,sub-pixel y,measure,threshold,"
                                "most overlap,template x,template y,template width,template "
                                "height,passes,smoothed,brightness,noise"));
        QCOMPARE(records.size(), wanted.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QStringList fields = records[i].split(QLatin1Char(','));
            // The first seven fields are the list's columns. The other eleven tell how the search
            // was set, and are the same in each record, so a single record can be understood
            // without the rest.
            QCOMPARE(fields.mid(0, 7).join(QLatin1Char(' ')), wanted[i]);
            QCOMPARE(fields.mid(7), QStringList({"SAD", "0.85", "0.00", "40", "300", "30", "12",
                                                 "0", "none", "0", "0"}));
        }
    }

    // The correlation picked: the tint is spread over the correlations'
    // range and the profile runs through their best offset.
    void theTintAndTheProfileFollowTheMeasure() {
        // The same brightness and noise go to the reference here and to the window's boxes below.
        // No template is dragged, so the search is that of tile 12.
        const ex::SearchAsked asked{ex::Settings{12, 0, false, false}, 20, 10};
        const ex::SearchReference reference(asked);
        std::vector<double> correlations;
        QPoint best;
        // Correlations lie between -1 and 1, so -2 lets the first offset become the best. The
        // strict comparison in the loop then keeps the earliest offset in row order among equals.
        double bestCorrelation = -2;
        for (int y = 0; y < ex::SearchOffsetsHigh; ++y) {
            for (int x = 0; x < ex::SearchOffsetsWide; ++x) {
                const double zncc = reference.zncc(QPoint(x, y));
                correlations.push_back(zncc);
                if (zncc > bestCorrelation) {
                    bestCorrelation = zncc;
                    best = QPoint(x, y);
                }
            }
        }
        // The measures disagree here, so that following one is not the other.
        QVERIFY(best != reference.bestBySad(1).front());
        const ex::ScaleRange range = ex::scaleRangeFor(correlations);

        showTheMatches();
        find<QSpinBox>("templateBrightness")->setValue(asked.brightness);
        find<QSpinBox>("pictureNoise")->setValue(asked.noise);
        // The measure is picked by its place in the box, so a change in the order of the entries
        // would pick another one here.
        find<QComboBox>("searchMeasure")->setCurrentIndex(2);
        const QString through =
            QStringLiteral("Through the best offset, x %1, y %2.").arg(best.x()).arg(best.y());
        const QString tint = QStringLiteral("Tint by score, from %1 to %2")
                                 .arg(scoreText(range.low), scoreText(range.high));
        QCOMPARE(drive::waitUntilRight([&]() -> QString {
                     const QString profile =
                         find<QWidget>("searchProfile")->accessibleDescription();
                     const QString legend = find<QWidget>("searchLegend")->accessibleName();
                     // Both must be right at the same moment: the two views need not be redrawn
                     // together, and one checked alone could pass while the other still showed the
                     // earlier measure.
                     return profile.startsWith(through) && legend == tint
                                ? QString()
                                : profile.left(50) + QLatin1Char('|') + legend;
                 }),
                 QString());
    }

    // Where two listed offsets write one score from different sums, each
    // tells its sum.
    void theSumsShowWhereTwoDecimalsHideThem() {
        const ex::SearchAsked asked{ex::Settings{12, 0, false, false}, 20, 10};
        const ex::SearchReference reference(asked);
        const std::vector<QPoint> best = reference.bestBySad(10);
        QStringList wanted;
        int told = 0;
        for (const QPoint at : best) {
            // An offset compared with itself has the same sum and so does not count. Where two
            // offsets hide each other, both are told, and equal sums with equal scores are not.
            const bool hidden = std::any_of(best.begin(), best.end(), [&](QPoint other) {
                return reference.sad(other) != reference.sad(at) &&
                       scoreText(reference.sadScore(other)) == scoreText(reference.sadScore(at));
            });
            told += hidden ? 1 : 0;
            wanted << (hidden ? QStringLiteral("Sum of absolute differences %1.")
                                    .arg(QLocale().toString(reference.sad(at)))
                              : QString());
        }
        // Makes sure the picture really holds such a case. Without it ten empty texts would be
        // wanted, and a window that told no sums would pass.
        QVERIFY(told > 0);
        showTheMatches();
        find<QSpinBox>("templateBrightness")->setValue(asked.brightness);
        find<QSpinBox>("pictureNoise")->setValue(asked.noise);
        auto* table = find<QTableWidget>("bestOffsets");
        QCOMPARE(drive::waitUntilRight([&]() -> QString {
                     QStringList shown;
                     for (int row = 0; row < table->rowCount(); ++row) {
                         const QTableWidgetItem* item = table->item(row, 0);
                         // An empty tool tip is a right answer for an offset whose score is
                         // enough, so a missing cell needs a text of its own to be told apart from
                         // it.
                         shown << (item != nullptr ? item->toolTip() : QStringLiteral("none"));
                     }
                     return shown == wanted ? QString() : shown.join(QLatin1Char('/'));
                 }),
                 QString());
    }

    // Counts at thresholds 0, 0.01 … 1.
    void theGapIsTheWidestStretchOfOneCount_data() {
        QTest::addColumn<QList<int>>("stretches");
        QTest::addColumn<QString>("gap");
        // Each pair: a count, and over how many steps it holds, from 0 up.
        QTest::newRow("a clear gap") << QList<int>{90, 30, 24, 40, 1, 31} << "24 0.30 0.69";
        QTest::newRow("the own place alone is none") << QList<int>{50, 50, 1, 51} << "none";
        QTest::newRow("too narrow")
            << QList<int>{50, 50, 7, 9, 6, 9, 5, 9, 4, 9, 3, 9, 2, 6} << "none";
        QTest::newRow("the wider of two")
            << QList<int>{60, 5, 16, 12, 9, 30, 1, 54} << "9 0.17 0.46";
        QTest::newRow("from 0 is no gap") << QList<int>{80, 80, 0, 21} << "none";
    }

    void theGapIsTheWidestStretchOfOneCount() {
        QFETCH(QList<int>, stretches);
        QFETCH(QString, gap);
        std::vector<std::size_t> counts;
        for (qsizetype i = 0; i + 1 < stretches.size(); i += 2) {
            // The pair is turned round: insert takes how many first and the value second. The pair
            // 24, 40 adds forty entries of 24.
            counts.insert(counts.end(), static_cast<std::size_t>(stretches[i + 1]),
                          static_cast<std::size_t>(stretches[i]));
        }
        // Thresholds 0 to 1 in steps of 0.01 are 101 counts. A row whose stretches do not add up
        // to that is caught here, before it is taken for a wrong gap.
        QCOMPARE(counts.size(), std::size_t{101});
        const std::optional<niteiru::CountGap> found = niteiru::clearGap(counts);
        QCOMPARE(found ? QStringLiteral("%1 %2 %3")
                             .arg(found->count)
                             .arg(scoreText(found->from), scoreText(found->to))
                       : QStringLiteral("none"),
                 gap);
    }

    // Each of the search's windows fits a screen of 1024 x 768 with room
    // for a title bar, in each language.
    void itsWindowsFitASmallScreen() {
        showTheMatches();
        for (const char* name : {"searchPanel", "matchesPanel"}) {
            const QWidget* window = find<QWidget>(name);
            const QSize size = window->frameGeometry().size();
            // Forty pixels are set aside for the title bar, so a window may be at most 728 high.
            QVERIFY2(size.width() <= 1024 && size.height() + 40 <= 768,
                     qPrintable(QStringLiteral("%1 is %2 by %3")
                                    .arg(QLatin1String(name))
                                    .arg(size.width())
                                    .arg(size.height())));
        }
    }

    void theCountsTicksStayApart_data() {
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("ticks");
        // The wanted ticks begin at 0, stand at even steps, do not pass the highest count and are
        // no more than the room allows. For 141 with room for 4 that is 0, 50, 100; with room for
        // 8 a step of 20 fits and ends at 140.
        QTest::newRow("one match") << 1 << 4 << QList<int>{0, 1};
        QTest::newRow("a few, room for all") << 3 << 4 << QList<int>{0, 1, 2, 3};
        QTest::newRow("a few, room for two") << 7 << 2 << QList<int>{0, 5};
        QTest::newRow("many") << 141 << 4 << QList<int>{0, 50, 100};
        QTest::newRow("many, more room")
            << 141 << 8 << QList<int>{0, 20, 40, 60, 80, 100, 120, 140};
        QTest::newRow("none") << 0 << 4 << QList<int>{0};
    }

    void theCountsTicksStayApart() {
        QFETCH(int, most);
        QFETCH(int, room);
        QFETCH(QList<int>, ticks);
        QList<int> made;
        for (const std::size_t tick :
             niteiru::MatchCountChart::countTicks(static_cast<std::size_t>(most), room)) {
            // The ticks come as std::size_t and are put into the list type of the data column, so
            // that QCOMPARE can hold the two against each other.
            made << static_cast<int>(tick);
        }
        QCOMPARE(made, ticks);
    }
};

// The test class is defined in a source file, so the code moc makes for its Q_OBJECT has to be
// included here, after the class it refers to.
NITEIRU_WINDOW_TEST_MAIN(SearchMatchesTest)
#include "search_matches_test.moc"
