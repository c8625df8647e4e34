// The tool tips' charts as drawn. The pass plot: its line through every score
// at the height that the fixed score axis gives it, the current pass count
// ringed with a dotted line down to the axis, the mark's line dashed. The
// spread of scores: each part's bar where the part lies, as high as its count
// and coloured on the scale it is given. Every label clear of the others and
// of the bars and inside the chart, in a small, a usual and a large font. The
// score scale's range and colours, and what a voice reads of the charts. The
// expectations are worked out here from the numbers, not through the charts'
// own drawing.

#include "picture_expectations.h"
#include "text_expectations.h"
#include "window_test_main.h"

#include "drawing/pass_scores_plot.h"
#include "drawing/score_histogram_chart.h"
#include "drawing/score_scale.h"
#include "every_tile/every_tile_chart.h"
#include "score.h"
#include "score_histogram.h"
#include "tiles.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

using Scores = std::vector<double>;
using Counts = std::vector<int>;
using Chart = std::shared_ptr<const ToolTipChart>;

constexpr int LastPasses = 20;
constexpr int Parts = 20;
constexpr std::int32_t LargestSad = largestSad(TileSize, TileSize);
// The fonts the charts are drawn in: a small one, a usual one, one for the
// back of a classroom.
constexpr int SmallFont = 7;
constexpr int UsualFont = 13;
constexpr int LargeFont = 40;

QFont chartFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

QPalette blackOnWhite() {
    QPalette palette;
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    return palette;
}

QString score(double value) {
    return QString::fromStdString(formatScore(value, "."));
}

// 21 scores in equal steps from `first` after no pass to `last` after 20.
Scores straight(double first, double last) {
    Scores scores;
    for (int passes = 0; passes <= LastPasses; ++passes) {
        scores.push_back(first + (last - first) * passes / LastPasses);
    }
    return scores;
}

Scores tile16AgainstTemplate0() {
    return ex::scoresByPassesFor(16, ex::Settings{0, 2, true, true});
}

std::shared_ptr<PassScoresPlot> plotOf(Scores scores, int current) {
    return std::make_shared<PassScoresPlot>(
        std::move(scores), current, [](double value) { return score(value); },
        [](int passes) { return QStringLiteral("%1 passes").arg(passes); });
}

// The tiles in each part of 0.05 for these sums.
Counts countsOf(const std::vector<std::int32_t>& sads) {
    return scoreHistogram(sads, LargestSad, Parts);
}

// The picture's 108 tiles against the template at start.
Counts countsAtStart() {
    const ex::Settings settings;
    const TBitmap templ = ex::templateFor(settings);
    std::vector<std::int32_t> sads;
    for (int tile = 0; tile < TileCount; ++tile) {
        sads.push_back(sumOfAbsoluteDifferences(ex::tileFor(tile, settings), templ));
    }
    return countsOf(sads);
}

// One tile scoring 0, seven on the mark and a hundred scoring 1.
Counts oneSevenAndAHundred() {
    std::vector<std::int32_t> sads(1 + 7 + 100, 0);
    sads[0] = LargestSad;
    std::fill(sads.begin() + 1, sads.begin() + 1 + 7, LargestSad / 10);
    return countsOf(sads);
}

std::shared_ptr<ScoreHistogramChart> histogramOf(Counts counts, ScoreScale scale = {}) {
    return std::make_shared<ScoreHistogramChart>(std::move(counts), scale, ".");
}

// The chart at its own size in `font`, black on white.
QImage drawn(const ToolTipChart& chart, const QFont& font) {
    QImage image(chart.size(font), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    chart.paint(painter, image.rect(), blackOnWhite());
    return image;
}

// Drawn in black: dark, or touched by a line's smoothed edge.
bool isInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

bool isTouched(QRgb pixel) {
    return qGray(pixel) < 224;
}

bool isColour(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) <= 2 &&
           std::abs(qGreen(pixel) - colour.green()) <= 2 &&
           std::abs(qBlue(pixel) - colour.blue()) <= 2;
}

QString where(int x, int y) {
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

// Every label inside `area` and over no other: the first that is not.
QString checkLabels(const std::vector<ChartLabel>& labels, const QRect& area) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const ChartLabel& label = labels[i];
        if (label.text.isEmpty() || label.place.isEmpty()) {
            return QStringLiteral("an empty label");
        }
        if (!QRectF(area).contains(label.place)) {
            return QStringLiteral("\"%1\" leaves the chart").arg(label.text);
        }
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (label.place.intersects(labels[j].place)) {
                return QStringLiteral("\"%1\" over \"%2\"").arg(label.text, labels[j].text);
            }
        }
    }
    return {};
}

bool hasLabel(const std::vector<ChartLabel>& labels, const QString& text) {
    return std::any_of(labels.begin(), labels.end(),
                       [&](const ChartLabel& label) { return label.text == text; });
}

// Ink in column `x` both on some rows and off others from `top` to `bottom`,
// leaving out the row `skipped` and those next to it: a dotted or dashed line.
bool brokenColumn(const QImage& image, int x, int top, int bottom, int skipped) {
    int inked = 0;
    int clear = 0;
    for (int y = top; y <= bottom; ++y) {
        if (std::abs(y - skipped) > 1) {
            (isInk(image.pixel(x, y)) ? inked : clear) += 1;
        }
    }
    return inked > 0 && clear > 0;
}

// A line of dashes along row `y` from `left` to `right`: both ink and gaps,
// changing from one to the other again and again.
bool dashedRow(const QImage& image, int y, int left, int right) {
    int changes = 0;
    int inked = 0;
    for (int x = left; x <= right; ++x) {
        inked += isInk(image.pixel(x, y)) ? 1 : 0;
        if (x > left && isInk(image.pixel(x, y)) != isInk(image.pixel(x - 1, y))) {
            ++changes;
        }
    }
    const int length = right - left + 1;
    return changes >= 10 && inked > length / 4 && inked < length * 3 / 4;
}

// Something drawn on each of the four diagonals from (x, y), three to six
// pixels out: a ring round it, which a line through it alone never makes.
bool ringed(const QImage& image, int x, int y) {
    for (const QPoint direction : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)}) {
        bool found = false;
        for (int out = 3; out <= 6 && !found; ++out) {
            const QPoint at = QPoint(x, y) + direction * out;
            found = image.valid(at) && isTouched(image.pixel(at));
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// The plot of `scores` with `current` passes now, against an axis that should
// run from `bottom` to 1: the axes along its frame, each score's point, the
// ring and the dotted line at the current pass count alone, the mark's line
// dashed. The first difference, or an empty string.
QString checkPlot(const Scores& scores, int current, double bottom) {
    const QFont font = chartFont(UsualFont);
    const std::shared_ptr<PassScoresPlot> plot = plotOf(scores, current);
    const QImage image = drawn(*plot, font);
    const QRectF frame = plot->layout(font, image.rect()).plot;
    const int left = qRound(frame.left());
    const int right = qRound(frame.right());
    const int top = qRound(frame.top());
    const int axis = qRound(frame.bottom());
    for (int y = top; y <= axis; ++y) {
        if (!isInk(image.pixel(left, y))) {
            return QStringLiteral("no score axis at ") + where(left, y);
        }
    }
    for (int x = left; x <= right; ++x) {
        if (!isInk(image.pixel(x, axis))) {
            return QStringLiteral("no pass axis at ") + where(x, axis);
        }
    }
    const auto xOf = [&](int passes) {
        return qRound(frame.left() + frame.width() * passes / LastPasses);
    };
    const auto yOf = [&](double value) {
        return qRound(frame.bottom() - frame.height() * (value - bottom) / (1.0 - bottom));
    };
    const int mark = yOf(MarkedFrom);

    for (int passes = 0; passes <= LastPasses; ++passes) {
        // The first point is looked for just right of the axis it lies on.
        const int x = xOf(passes) + (passes == 0 ? 1 : 0);
        const int y = yOf(scores[static_cast<std::size_t>(passes)]);
        if (!isInk(image.pixel(x, y - 1)) && !isInk(image.pixel(x, y)) &&
            !isInk(image.pixel(x, y + 1))) {
            return QStringLiteral("no point for %1 passes at ").arg(passes) + where(x, y);
        }
        if (passes == current) {
            continue;
        }
        for (int row = top; row < axis; ++row) {
            if (std::abs(row - y) > 5 && std::abs(row - mark) > 1 &&
                isTouched(image.pixel(x, row))) {
                return QStringLiteral("for %1 passes, something at ").arg(passes) + where(x, row);
            }
        }
        if (ringed(image, x, y)) {
            return QStringLiteral("%1 passes ringed too").arg(passes);
        }
    }

    const int x = xOf(current);
    const int y = yOf(scores[static_cast<std::size_t>(current)]);
    if (!ringed(image, x, y)) {
        return QStringLiteral("no ring at %1 passes round ").arg(current) + where(x, y);
    }
    if (axis - y > 16 && !brokenColumn(image, x, y + 8, axis - 2, mark)) {
        return QStringLiteral("no dotted line down from %1 passes").arg(current);
    }
    bool dashed = false;
    for (int row = mark - 1; row <= mark + 1; ++row) {
        dashed = dashed || dashedRow(image, row, left + 2, right - 1);
    }
    if (!dashed) {
        return QStringLiteral("no dashed line of the mark at row %1").arg(mark);
    }
    return {};
}

// The spread of `counts` coloured on `scale`: for each part, a bar in the
// part's twentieth of the frame, as high as its count against the tallest,
// at least 3 pixels for a single tile, in the scale's colour of the part's
// middle; the mark's line dashed between the bars. The first difference, or
// an empty string.
QString checkBars(const Counts& counts, const ScoreScale& scale) {
    const QFont font = chartFont(UsualFont);
    const std::shared_ptr<ScoreHistogramChart> chart = histogramOf(counts, scale);
    const QImage image = drawn(*chart, font);
    const QRectF frame = chart->layout(font, image.rect()).plot;
    const int axis = qRound(frame.bottom());
    const int most = *std::max_element(counts.begin(), counts.end());
    std::vector<QColor> colours;
    for (int part = 0; part < Parts; ++part) {
        const double from = frame.left() + frame.width() * part / Parts;
        const double to = frame.left() + frame.width() * (part + 1) / Parts;
        const int middle = qRound((from + to) / 2);
        const double partMiddle = (part + 0.5) / Parts;
        const QColor colour = ex::scaleColour((partMiddle - scale.low) / (scale.high - scale.low));
        colours.push_back(colour);
        const int count = counts[static_cast<std::size_t>(part)];
        int height = 0;
        while (height < axis && isColour(image.pixel(middle, axis - 1 - height), colour)) {
            ++height;
        }
        const int wanted =
            count == 0 ? 0
                       : std::max(3, qRound(frame.height() * count / static_cast<double>(most)));
        if (std::abs(height - wanted) > 1) {
            return QStringLiteral("part %1 of %2 tiles is %3 high, not %4")
                .arg(part)
                .arg(count)
                .arg(height)
                .arg(wanted);
        }
        if (count == 0) {
            continue;
        }
        int first = middle;
        int last = middle;
        while (isColour(image.pixel(first - 1, axis - 1), colour)) {
            --first;
        }
        while (isColour(image.pixel(last + 1, axis - 1), colour)) {
            ++last;
        }
        if (first < std::floor(from) || last >= std::ceil(to) || last - first + 1 < to - from - 4) {
            return QStringLiteral("part %1 spans %2 to %3, not %4 to %5")
                .arg(part)
                .arg(first)
                .arg(last)
                .arg(from)
                .arg(to);
        }
    }
    const int mark = qRound(frame.left() + frame.width() * MarkedFrom);
    if (!brokenColumn(image, mark, qRound(frame.top()), axis - 1, -10)) {
        return QStringLiteral("no dashed line of the mark at column %1").arg(mark);
    }
    for (int y = qRound(frame.top()); y < axis; ++y) {
        for (const QColor& colour : colours) {
            if (isColour(image.pixel(mark, y), colour)) {
                return QStringLiteral("a bar under the mark's line at ") + where(mark, y);
            }
        }
    }
    return {};
}

// Every tile across the passes, of a few made-up lines: tile 0, the
// template, flat at 0.95; tile 1 zigzagging between 0.55 after an even and
// 0.85 after an odd number of passes, so steep that between two pass counts
// it lies far from where it is at either; tiles 2 and 3 flat at 0.62 and
// 0.78, a line on either side of tile 1's middle; tile 4 rising from 0.805
// by 0.01 a pass, marked from 10 passes on.
AcrossPasses madeUpLines(int passesNow, const std::string& separator = ".") {
    AcrossPasses lines;
    lines.settings.templateRow = 0;
    lines.settings.passes = passesNow;
    lines.settings.smoothTiles = true;
    lines.settings.smoothTemplate = true;
    lines.decimalSeparator = separator;
    lines.scores.assign(5, Scores{});
    for (int passes = 0; passes <= LastPasses; ++passes) {
        lines.scores[0].push_back(0.95);
        lines.scores[1].push_back(passes % 2 == 0 ? 0.55 : 0.85);
        lines.scores[2].push_back(0.62);
        lines.scores[3].push_back(0.78);
        lines.scores[4].push_back(0.805 + 0.01 * passes);
    }
    return lines;
}

// The chart's axes as its flat lines give them: where a pass count and a
// score lie, in between straight.
struct ChartAxes {
    double left = 0, right = 0;
    double at62 = 0, at95 = 0;

    explicit ChartAxes(const EveryTileChart& chart)
        : left(chart.pointOf(2, 0).x()), right(chart.pointOf(2, LastPasses).x()),
          at62(chart.pointOf(2, 0).y()), at95(chart.pointOf(0, 0).y()) {}

    [[nodiscard]] double x(double passes) const {
        return left + (right - left) * passes / LastPasses;
    }
    [[nodiscard]] double y(double score) const {
        return at62 + (at95 - at62) * (score - 0.62) / (0.95 - 0.62);
    }
};

// The chart's drawing at its own size, as it shows.
QImage drawnChart(EveryTileChart& chart) {
    return chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixel in which the centre of a line through `point` is drawn.
QPoint pixelOf(QPointF point) {
    return {static_cast<int>(std::floor(point.x() + 0.5)),
            static_cast<int>(std::floor(point.y() + 0.5))};
}

void movePointerTo(QWidget& widget, QPointF at) {
    const QPoint point = at.toPoint();
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

const QColor StrongLine(220, 110, 0);
const QColor TemplateLine(0, 90, 200);

} // namespace

Q_DECLARE_METATYPE(niteiru::ScoreScale)
Q_DECLARE_METATYPE(Chart)

class ChartsTest : public QObject {
    Q_OBJECT

private slots:
    void thePlotsLineRunsThroughEveryScoreOnAFixedAxis_data() {
        QTest::addColumn<Scores>("scores");
        QTest::addColumn<int>("current");
        QTest::addColumn<double>("bottom");
        QTest::newRow("all 1.00") << Scores(LastPasses + 1, 1.0) << 3 << 0.5;
        QTest::newRow("rising from 0.60 to 1.00") << straight(0.6, 1.0) << 20 << 0.5;
        QTest::newRow("tile 16 against template 0") << tile16AgainstTemplate0() << 2 << 0.5;
        QTest::newRow("falling across the mark to 0.33") << straight(0.92, 0.33) << 7 << 0.3;
        QTest::newRow("from 0.00 to 1.00") << straight(0.0, 1.0) << 10 << 0.0;
    }

    void thePlotsLineRunsThroughEveryScoreOnAFixedAxis() {
        QFETCH(Scores, scores);
        QFETCH(int, current);
        QFETCH(double, bottom);
        QCOMPARE(checkPlot(scores, current, bottom), QString());
    }

    void thePlotsLabelsStandApart_data() {
        QTest::addColumn<Scores>("scores");
        QTest::addColumn<int>("font");
        const std::pair<const char*, Scores> cases[] = {
            {"all 1.00", Scores(LastPasses + 1, 1.0)},
            {"0.95 to 1.00", straight(0.95, 1.0)},
            {"tile 16 against template 0", tile16AgainstTemplate0()},
            {"0.00 to 1.00", straight(0.0, 1.0)},
            {"crossing the mark", straight(0.86, 0.94)},
            {"down to 0.37", straight(0.37, 0.99)},
        };
        for (const auto& [name, scores] : cases) {
            for (const int font : {SmallFont, UsualFont, LargeFont}) {
                QTest::addRow("%s, %d px", name, font) << scores << font;
            }
        }
    }

    void thePlotsLabelsStandApart() {
        QFETCH(Scores, scores);
        QFETCH(int, font);
        const std::shared_ptr<PassScoresPlot> plot = plotOf(scores, 2);
        const QFont chosen = chartFont(font);
        const QRect area(QPoint(0, 0), plot->size(chosen));
        const PassScoresPlot::Layout layout = plot->layout(chosen, area);
        QCOMPARE(checkLabels(layout.labels, area), QString());
        QVERIFY(hasLabel(layout.labels, QStringLiteral("score")));
        QVERIFY(hasLabel(layout.labels, QStringLiteral("passes")));
        // The mark's label beyond the right end of its line.
        const double markRow = layout.plot.bottom() - layout.plot.height() *
                                                          (MarkedFrom - layout.lowest) /
                                                          (1.0 - layout.lowest);
        QVERIFY(std::any_of(layout.labels.begin(), layout.labels.end(), [&](const ChartLabel& l) {
            return l.text == score(MarkedFrom) && l.place.left() > layout.plot.right() &&
                   std::abs(l.place.center().y() - markRow) <= 1;
        }));
        // Ticks a round step apart up to 1, and the pass counts by fives or
        // fewer from 0 to 20.
        QVERIFY(layout.scoreTicks.size() >= 2);
        QCOMPARE(layout.scoreTicks.back(), 1.0);
        const double step = layout.scoreTicks[1] - layout.scoreTicks[0];
        constexpr double RoundSteps[] = {0.05, 0.1, 0.2, 0.25, 0.5};
        QVERIFY(std::any_of(std::begin(RoundSteps), std::end(RoundSteps),
                            [&](double round) { return std::abs(step - round) < 1e-9; }));
        QCOMPARE(layout.passTicks.front(), 0);
        QCOMPARE(layout.passTicks.back(), LastPasses);
        if (font == UsualFont) {
            QCOMPARE(layout.passTicks, (std::vector<int>{0, 5, 10, 15, 20}));
        }
    }

    void theSpreadsBarsStandForTheCounts_data() {
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<ScoreScale>("scale");
        QTest::newRow("the picture at start") << countsAtStart() << ScoreScale{0.5, 1.0};
        QTest::newRow("one tile, seven on the mark, a hundred at 1")
            << oneSevenAndAHundred() << ScoreScale{0.0, 1.0};
    }

    void theSpreadsBarsStandForTheCounts() {
        QFETCH(Counts, counts);
        QFETCH(ScoreScale, scale);
        QCOMPARE(checkBars(counts, scale), QString());
    }

    void theSpreadsLabelsStandApartAndOffTheBars_data() {
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<int>("font");
        Counts allInOne(Parts, 0);
        allInOne.back() = TileCount;
        const std::pair<const char*, Counts> cases[] = {
            {"the picture at start", countsAtStart()},
            {"a hundred in every part", Counts(Parts, 100)},
            {"all in one part", allInOne},
            {"one tile, seven on the mark, a hundred at 1", oneSevenAndAHundred()},
        };
        for (const auto& [name, counts] : cases) {
            for (const int font : {SmallFont, UsualFont, LargeFont}) {
                QTest::addRow("%s, %d px", name, font) << counts << font;
            }
        }
    }

    void theSpreadsLabelsStandApartAndOffTheBars() {
        QFETCH(Counts, counts);
        QFETCH(int, font);
        const std::shared_ptr<ScoreHistogramChart> chart = histogramOf(counts);
        const QFont chosen = chartFont(font);
        const QRect area(QPoint(0, 0), chart->size(chosen));
        const ScoreHistogramChart::Layout layout = chart->layout(chosen, area);
        QCOMPARE(checkLabels(layout.labels, area), QString());
        for (const ChartLabel& label : layout.labels) {
            for (const ScoreHistogramChart::Layout::Bar& bar : layout.bars) {
                QVERIFY2(!label.place.intersects(bar.place), qPrintable(label.text));
            }
        }
        QVERIFY(hasLabel(layout.labels, QStringLiteral("tiles")));
        QVERIFY(hasLabel(layout.labels, QStringLiteral("score")));
        // The mark's label under the axis; each count over its own part.
        QVERIFY(std::any_of(layout.labels.begin(), layout.labels.end(), [&](const ChartLabel& l) {
            return l.text == score(MarkedFrom) && l.place.top() > layout.plot.bottom();
        }));
        const QRectF& frame = layout.plot;
        for (int part = 0; part < Parts; ++part) {
            const int count = counts[static_cast<std::size_t>(part)];
            if (count == 0) {
                continue;
            }
            const double from = frame.left() + frame.width() * part / Parts;
            const double to = frame.left() + frame.width() * (part + 1) / Parts;
            QVERIFY2(std::any_of(layout.labels.begin(), layout.labels.end(),
                                 [&](const ChartLabel& l) {
                                     return l.text == QString::number(count) &&
                                            l.place.center().x() > from &&
                                            l.place.center().x() < to &&
                                            l.place.bottom() <= frame.bottom();
                                 }),
                     qPrintable(QStringLiteral("no count over part %1").arg(part)));
        }
    }

    void theScoreScaleCoversTheScoresAndTheMark_data() {
        QTest::addColumn<Scores>("scores");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("no scores") << Scores{} << 0.9 << 1.0;
        QTest::newRow("all 1.00") << Scores{1.0, 1.0} << 0.9 << 1.0;
        QTest::newRow("0.95 exactly, from its sum")
            << Scores{1.0 - 20'400 / 408'000.0} << 0.9 << 1.0;
        QTest::newRow("0.86 to 0.90") << Scores{0.86, 0.9} << 0.85 << 0.95;
        QTest::newRow("0.52 to 0.93") << Scores{0.52, 0.93} << 0.5 << 0.95;
        QTest::newRow("0.35 exactly, from its sum")
            << Scores{1.0 - 265'200 / 408'000.0, 0.7} << 0.35 << 0.9;
        QTest::newRow("beyond 0 and 1") << Scores{-0.2, 1.3} << 0.0 << 1.0;
    }

    void theScoreScaleCoversTheScoresAndTheMark() {
        QFETCH(Scores, scores);
        QFETCH(double, low);
        QFETCH(double, high);
        const ScoreScale scale = scoreScaleFor(scores);
        QVERIFY2(std::abs(scale.low - low) < 1e-9 && std::abs(scale.high - high) < 1e-9,
                 qPrintable(QStringLiteral("%1 to %2").arg(scale.low).arg(scale.high)));
    }

    void theScoreScaleSpreadsTheColoursOverItsRange_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("along");
        QTest::newRow("its low end") << 0.6 << 0.0;
        QTest::newRow("a quarter up") << 0.7 << 0.25;
        QTest::newRow("the middle") << 0.8 << 0.5;
        QTest::newRow("its high end") << 1.0 << 1.0;
        QTest::newRow("below it") << 0.2 << 0.0;
    }

    void theScoreScaleSpreadsTheColoursOverItsRange() {
        QFETCH(double, value);
        QFETCH(double, along);
        QCOMPARE((ScoreScale{0.6, 1.0}.color(value)), ex::scaleColour(along));
        QCOMPARE(scoreColor(along), ex::scaleColour(along));
    }

    void aVoiceReadsTheChartsWithoutSymbols_data() {
        QTest::addColumn<Chart>("chart");
        QTest::newRow("the plot of tile 16") << Chart(plotOf(tile16AgainstTemplate0(), 2));
        QTest::newRow("a flat plot") << Chart(plotOf(Scores(LastPasses + 1, 1.0), 0));
        QTest::newRow("the spread at start") << Chart(histogramOf(countsAtStart()));
        QTest::newRow("a spread with one tile") << Chart(histogramOf(oneSevenAndAHundred()));
    }

    void aVoiceReadsTheChartsWithoutSymbols() {
        QFETCH(Chart, chart);
        QVERIFY(!chart->name().isEmpty() && !chart->description().isEmpty());
        QCOMPARE(ex::symbolSpokenAsAWord(chart->name()), QString());
        QCOMPARE(ex::symbolSpokenAsAWord(chart->description()), QString());
    }

    void everyTilePicksTheLineUnderThePointer_data() {
        QTest::addColumn<double>("passes");
        QTest::addColumn<double>("score");
        QTest::addColumn<int>("row");
        // Tile 1 between pass counts, where it rises or falls steeply, from
        // the first pass count to the last; the flat lines beside it.
        QTest::newRow("tile 1 halfway from no passes to 1") << 0.5 << 0.70 << 1;
        QTest::newRow("tile 1 a quarter of the way from 7 to 8") << 7.25 << 0.85 - 0.3 / 4 << 1;
        QTest::newRow("tile 1 three quarters of the way from 12 to 13")
            << 12.75 << 0.55 + 0.3 * 3 / 4 << 1;
        QTest::newRow("tile 1 halfway from 19 to 20") << 19.5 << 0.70 << 1;
        QTest::newRow("tile 1 at 6 passes") << 6.0 << 0.55 << 1;
        QTest::newRow("tile 3 between 4 and 5 passes") << 4.4 << 0.78 << 3;
        QTest::newRow("tile 4 between 14 and 15 passes") << 14.5 << 0.805 + 0.145 << 4;
        QTest::newRow("the template's own line") << 16.2 << 0.95 << 0;
        QTest::newRow("between the lines") << 9.5 << 0.66 << -1;
    }

    // The pointer on a line, at a pass count or between two, draws it
    // strongly and tells its tile; between the lines, none.
    void everyTilePicksTheLineUnderThePointer() {
        QFETCH(double, passes);
        QFETCH(double, score);
        QFETCH(int, row);
        EveryTileChart chart;
        chart.setScores(madeUpLines(3));
        chart.resize(chart.sizeHint());
        const ChartAxes axes(chart);
        QVERIFY2(axes.y(0.55) - axes.y(0.85) > 60, "tile 1 is not steep on this chart");
        const QPointF at(axes.x(passes), axes.y(score));
        movePointerTo(chart, at);
        QCOMPARE(chart.highlightedRow(), row);
        const QImage drawn = drawnChart(chart);
        if (row < 0) {
            QVERIFY2(!chart.accessibleDescription().startsWith(QStringLiteral("Tile")),
                     qPrintable(chart.accessibleDescription()));
            return;
        }
        const QColor shown = drawn.pixelColor(pixelOf(at));
        QVERIFY2(isColour(shown.rgb(), StrongLine),
                 qPrintable(QStringLiteral("the line there is %1").arg(shown.name())));
        QVERIFY2(chart.accessibleDescription().startsWith(QStringLiteral("Tile %1, ").arg(row)),
                 qPrintable(chart.accessibleDescription()));
    }

    void everyTileTellsTheStrongLinesScores_data() {
        QTest::addColumn<int>("passesNow");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("told");
        QTest::newRow("3 passes now")
            << 3 << "."
            << "Tile 1, 0.55 with no passes, 0.85 with 3 passes, as now and 0.55 with 20 passes.";
        QTest::newRow("1 pass now, a decimal comma")
            << 1 << ","
            << "Tile 1, 0,55 with no passes, 0,85 with 1 pass, as now and 0,55 with 20 passes.";
        QTest::newRow("no passes now")
            << 0 << "."
            << "Tile 1, 0.55 with no passes, 0.55 with no passes, as now and 0.55 with 20 "
               "passes.";
        QTest::newRow("20 passes now")
            << 20 << "."
            << "Tile 1, 0.55 with no passes, 0.55 with 20 passes, as now and 0.55 with 20 "
               "passes.";
    }

    // What the strong line's tile scores, in words: with no passes, now and
    // with the most; a screen reader hears it before the rest of the chart.
    void everyTileTellsTheStrongLinesScores() {
        QFETCH(int, passesNow);
        QFETCH(QString, separator);
        QFETCH(QString, told);
        EveryTileChart chart;
        const AcrossPasses lines = madeUpLines(passesNow, separator.toStdString());
        chart.setScores(lines);
        chart.resize(chart.sizeHint());
        const ChartAxes axes(chart);
        movePointerTo(chart, QPointF(axes.x(2), axes.y(0.55)));
        QCOMPARE(chart.highlightedRow(), 1);
        QCOMPARE(EveryTileTexts::rowSummary(chart.scores(), 1), told);
        QVERIFY2(chart.accessibleDescription().startsWith(told + QLatin1Char(' ')),
                 qPrintable(chart.accessibleDescription()));
        QCOMPARE(ex::symbolSpokenAsAWord(chart.accessibleDescription()), QString());
    }

    // Up and Down step the strong line through the tiles in their order,
    // from the first, and no further than the first and the last.
    void everyTileStepsThroughTheTilesWithTheArrowKeys() {
        EveryTileChart chart;
        chart.setScores(madeUpLines(3));
        chart.resize(chart.sizeHint());
        const ChartAxes axes(chart);
        // Halfway between two pass counts, where each line runs straight.
        const auto drawnStrong = [&](int row, int passes) {
            const Scores& scores = chart.scores().scores[static_cast<std::size_t>(row)];
            const double score = (scores[static_cast<std::size_t>(passes)] +
                                  scores[static_cast<std::size_t>(passes) + 1]) /
                                 2;
            const QPointF at(axes.x(passes + 0.5), axes.y(score));
            return isColour(drawnChart(chart).pixel(pixelOf(at)), StrongLine);
        };
        QCOMPARE(chart.highlightedRow(), -1);
        QTest::keyClick(&chart, Qt::Key_Up);
        QCOMPARE(chart.highlightedRow(), 0);
        QTest::keyClick(&chart, Qt::Key_Up);
        QCOMPARE(chart.highlightedRow(), 0);
        for (int row = 1; row <= 4; ++row) {
            QTest::keyClick(&chart, Qt::Key_Down);
            QCOMPARE(chart.highlightedRow(), row);
            QVERIFY2(drawnStrong(row, 11), qPrintable(QStringLiteral("tile %1").arg(row)));
        }
        QTest::keyClick(&chart, Qt::Key_Down);
        QCOMPARE(chart.highlightedRow(), 4);
        QTest::keyClick(&chart, Qt::Key_Up);
        QCOMPARE(chart.highlightedRow(), 3);
        QVERIFY(drawnStrong(3, 11));
        QVERIFY2(chart.accessibleDescription().startsWith(QStringLiteral("Tile 3, ")),
                 qPrintable(chart.accessibleDescription()));
        // The template's own line stays drawn in its colour.
        QVERIFY(isColour(drawnChart(chart).pixel(pixelOf(QPointF(axes.x(11), axes.y(0.95)))),
                         TemplateLine));
    }

    // Under the axis, each pass count's marked tiles as a number, written in
    // the chart's font under that pass count; the pass count now dotted
    // across the plot and no other.
    void everyTileCountsTheMarkedTilesAndDotsThePassCountNow_data() {
        QTest::addColumn<int>("passesNow");
        QTest::newRow("3 passes") << 3;
        QTest::newRow("12 passes") << 12;
        QTest::newRow("19 passes") << 19;
    }

    void everyTileCountsTheMarkedTilesAndDotsThePassCountNow() {
        QFETCH(int, passesNow);
        EveryTileChart chart;
        chart.setScores(madeUpLines(passesNow));
        chart.resize(chart.sizeHint());
        const ChartAxes axes(chart);
        const QImage drawn = drawnChart(chart);
        const QColor ink = chart.palette().color(QPalette::ToolTipText);
        for (int passes = 0; passes <= LastPasses; ++passes) {
            // Tile 0 always; tile 4 from 10 passes on.
            const int marked = passes < 10 ? 1 : 2;
            const QRect place = chart.markedCountRect(passes);
            QVERIFY(std::abs(place.center().x() - axes.x(passes)) <= 1.5);
            QImage wanted(place.size(), QImage::Format_RGB32);
            wanted.fill(chart.palette().color(QPalette::ToolTipBase));
            QPainter painter(&wanted);
            painter.setFont(chart.font());
            painter.setPen(ink);
            painter.drawText(wanted.rect(), Qt::AlignCenter | Qt::TextSingleLine,
                             QString::number(marked));
            painter.end();
            QVERIFY2(drawn.copy(place) == wanted,
                     qPrintable(QStringLiteral("the count at %1 passes").arg(passes)));
        }
        // Ink on the pass count now, on and off down the plot, away from the
        // mark's line; on no other pass count's.
        const int top = qRound(axes.y(1.0)) + 2;
        const int bottom = qRound(axes.y(0.55)) - 2;
        const int mark = qRound(axes.y(MarkedFrom));
        const auto inked = [&](int column) {
            int count = 0;
            for (int y = top; y <= bottom; ++y) {
                count += std::abs(y - mark) > 1 && drawn.pixel(column, y) == ink.rgb() ? 1 : 0;
            }
            return count;
        };
        for (int passes = 1; passes <= LastPasses; ++passes) {
            const int column = qRound(axes.x(passes));
            if (passes == passesNow) {
                QVERIFY2(inked(column) > (bottom - top) / 4 &&
                             inked(column) < (bottom - top) * 3 / 4,
                         "no dotted line at the pass count now");
            } else {
                QVERIFY2(inked(column) == 0,
                         qPrintable(QStringLiteral("a line at %1 passes").arg(passes)));
            }
        }
    }

    void theSpreadSaysEachBarInWords() {
        QCOMPARE(histogramOf(oneSevenAndAHundred())->description(),
                 QStringLiteral("1 tile from 0.00 to 0.05, "
                                "7 tiles from 0.90 to 0.95, "
                                "100 tiles from 0.95 to 1.00"));
    }
};

NITEIRU_WINDOW_TEST_MAIN(ChartsTest)
#include "charts_test.moc"
