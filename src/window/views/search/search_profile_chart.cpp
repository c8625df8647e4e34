#include "search/search_profile_chart.h"

#include "drawing/chart_measures.h"
#include "drawing/score_axis.h"
#include "score.h"
#include "texts/core_text.h"
#include "texts/spoken_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace niteiru {

namespace {

// Between the two plots.
constexpr int Gap = 16;
constexpr int TickLength = 3;
// The axis starts no higher than 0.8, so that the mark and the fall around
// the peak show.
constexpr int HighestBottomSteps = 16;
// The plots grow with the font, so that a larger font reads on a larger plot.
constexpr double MinPlotWidth = 180;
constexpr double PlotWidthInLines = 12;
constexpr double MinPlotHeight = 100;
constexpr double PlotHeightInLines = 5;
// The steps between offset ticks the axis may take, finest first.
constexpr int OffsetTickSteps[] = {10, 20, 40};
// The widest a score's label may be, for the chart's size: every digit is
// as wide as a naught in the fonts the chart is drawn in.
constexpr double WidestScore = 1.0;

using Measures = ChartMeasures;

QString headingOf(bool alongRow) {
    return alongRow ? SearchProfileChart::tr("Along the row")
                    : SearchProfileChart::tr("Along the column");
}

//: The title of a profile's vertical axis.
QString scoreTitle() {
    return SearchProfileChart::tr("score");
}

//: The title of a profile's horizontal axis: how far an offset lies from the best.
QString offsetTitle() {
    return SearchProfileChart::tr("offset from the best");
}

QString offsetText(int offset) {
    return QString::number(offset);
}

// Above a plot: its heading, a space, the score axis's title, a space and
// half of the top tick's label. Below it: the ticks, the offsets and the
// offset axis's title.
double topMargin(const Measures& measures) {
    return std::ceil(2.5 * measures.line + 2 * measures.space);
}

double bottomMargin(const Measures& measures) {
    return TickLength + 1 + 2 * measures.line;
}

// Between the score labels and the axis: room for the ticks, and for half of
// the first offset, which is centred under the axis.
double axisGap(const Measures& measures) {
    return std::ceil(std::max<double>(TickLength, measures.width(offsetText(-ProfileReach)) / 2) +
                     measures.space);
}

// Right of a plot: the mark's label beyond the end of its line, and half of
// the last offset.
double rightMargin(const Measures& measures, const QString& markText) {
    return std::ceil(std::max(measures.space + measures.width(markText),
                              measures.width(offsetText(ProfileReach)) / 2));
}

double naturalPlotWidth(const Measures& measures) {
    return std::max(MinPlotWidth, PlotWidthInLines * measures.line);
}

double naturalPlotHeight(const Measures& measures) {
    return std::max(MinPlotHeight, PlotHeightInLines * measures.line);
}

double labelsWidth(const std::vector<double>& ticks, const std::string& separator,
                   const Measures& measures) {
    double widest = 0;
    for (const double tick : ticks) {
        widest = std::max(widest, measures.width(scoreText(tick, separator)));
    }
    return widest;
}

// The finest step between offset ticks whose labels stand at least two
// spaces apart on a plot `width` wide.
int offsetTickStep(double width, const Measures& measures) {
    const double widest = measures.width(offsetText(-ProfileReach));
    for (const int step : OffsetTickSteps) {
        if (width * step / (2 * ProfileReach) >= widest + 2 * measures.space) {
            return step;
        }
    }
    return ProfileReach;
}

// One plot's width with its margins, and where its plot starts in it.
struct PlotSpan {
    double left;
    double width;
};

PlotSpan spanOf(const Measures& measures, double labels, double plotWidth,
                const QString& markText) {
    const double left = std::ceil(labels + axisGap(measures));
    return {left, left + plotWidth + rightMargin(measures, markText)};
}

double xOf(const QRectF& plot, double along) {
    return plot.left() + (along + ProfileReach) * plot.width() / (2 * ProfileReach);
}

double yOf(const QRectF& plot, double lowest, double score) {
    return plot.bottom() - (score - lowest) * plot.height() / (1.0 - lowest);
}

// The score `distance` offsets from the profile's middle on either side,
// their mean where both lie on the surface.
std::optional<double> scoreBeside(const std::vector<ProfilePoint>& points, Offset middle,
                                  int distance, bool alongRow) {
    double sum = 0;
    int count = 0;
    for (const ProfilePoint& point : points) {
        const int along = alongRow ? point.offset.x - middle.x : point.offset.y - middle.y;
        if (std::abs(along) == distance) {
            sum += point.score;
            ++count;
        }
    }
    return count > 0 ? std::optional<double>(sum / count) : std::nullopt;
}

} // namespace

SearchProfileChart::SearchProfileChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("searchProfile"));
    setAccessibleName(tr("Scores through the best offset"));
    setMinimumSize(sizeHint());
}

QSize SearchProfileChart::naturalSize(const QFont& font) {
    const Measures measures(font);
    const QString widest = scoreText(WidestScore, ".");
    const double labels = measures.width(widest);
    const PlotSpan span = spanOf(measures, labels, naturalPlotWidth(measures), widest);
    const double height =
        topMargin(measures) + naturalPlotHeight(measures) + bottomMargin(measures);
    return {static_cast<int>(std::ceil(2 * span.width + Gap)), static_cast<int>(height)};
}

QSize SearchProfileChart::sizeHint() const {
    return naturalSize(font());
}

double SearchProfileChart::lowestScore() const {
    double lowest = 1.0;
    if (m_outcome) {
        for (const auto* profile : {&m_outcome->profile, &m_outcome->unsmoothedProfile}) {
            for (const auto* points : {&profile->row, &profile->column}) {
                for (const ProfilePoint& point : *points) {
                    lowest = std::min(lowest, point.score);
                }
            }
        }
    }
    return lowest;
}

SearchProfileChart::Layout SearchProfileChart::layout() const {
    return layout(font(), rect(), lowestScore(), m_separator);
}

SearchProfileChart::Layout SearchProfileChart::layout(const QFont& font, const QRect& area,
                                                      double lowestScore,
                                                      const std::string& decimalSeparator) {
    const Measures measures(font);
    const QRectF whole(area);
    const int bottomStep = score_axis::bottomSteps({lowestScore}, HighestBottomSteps);
    const double top = whole.top() + topMargin(measures);
    const double bottom = std::max(top, std::floor(whole.bottom() - bottomMargin(measures)));

    Layout layout;
    layout.lowest = static_cast<double>(bottomStep) / score_axis::StepsPerUnit;
    layout.scoreTicks = score_axis::ticks(
        bottomStep, score_axis::tickStep(bottom - top, bottomStep, measures.line + measures.space));
    const QString markText = scoreText(MarkedFrom, decimalSeparator);
    const double labels = std::ceil(labelsWidth(layout.scoreTicks, decimalSeparator, measures));
    // Each plot takes half of what the gap between them leaves.
    const double half = std::floor((whole.width() - Gap) / 2);
    const PlotSpan span = spanOf(measures, labels, 0, markText);
    const double plotWidth = std::max(0.0, half - span.width);
    layout.offsetTicks.clear();
    const int step = offsetTickStep(plotWidth, measures);
    for (int offset = -ProfileReach; offset <= ProfileReach; offset += step) {
        layout.offsetTicks.push_back(offset);
    }

    const double line = measures.line;
    for (const bool alongRow : {true, false}) {
        const double origin = whole.left() + (alongRow ? 0 : half + Gap);
        const QRectF plot(QPointF(origin + span.left, top),
                          QPointF(origin + span.left + plotWidth, bottom));
        layout.plots[alongRow ? 0 : 1] = plot;
        layout.labels.push_back(measures.centredOn(
            headingOf(alongRow), QPointF(plot.center().x(), whole.top() + line / 2)));
        const QString title = scoreTitle();
        layout.labels.push_back({title, QRectF(origin, whole.top() + line + measures.space,
                                               measures.width(title), line)});
        for (const double tick : layout.scoreTicks) {
            const QString text = scoreText(tick, decimalSeparator);
            const double width = measures.width(text);
            layout.labels.push_back(
                {text, QRectF(origin + labels - width, yOf(plot, layout.lowest, tick) - line / 2,
                              width, line)});
        }
        const double offsetsMiddle = bottom + TickLength + 1 + line / 2;
        for (const int offset : layout.offsetTicks) {
            layout.labels.push_back(
                measures.centredOn(offsetText(offset), QPointF(xOf(plot, offset), offsetsMiddle)));
        }
        layout.labels.push_back(
            measures.centredOn(offsetTitle(), QPointF(plot.center().x(), offsetsMiddle + line)));
        layout.labels.push_back({markText, QRectF(plot.right() + measures.space,
                                                  yOf(plot, layout.lowest, MarkedFrom) - line / 2,
                                                  measures.width(markText), line)});
    }
    return layout;
}

void SearchProfileChart::setOutcome(std::shared_ptr<const SearchOutcome> outcome,
                                    std::string decimalSeparator) {
    m_outcome = std::move(outcome);
    m_separator = std::move(decimalSeparator);
    setAccessibleDescription(describe());
    update();
}

QString SearchProfileChart::describe() const {
    if (!m_outcome || bestInUse(*m_outcome).empty()) {
        return {};
    }
    const Offset middle = bestInUse(*m_outcome).front().offset;
    const int passes = m_outcome->settings.passes;
    QStringList sentences{tr("Through the best offset, x %1, y %2").arg(middle.x).arg(middle.y)};
    for (const bool alongRow : {true, false}) {
        const ScoreProfile& none = m_outcome->unsmoothedProfile;
        const ScoreProfile& now = m_outcome->profile;
        const auto atNone =
            scoreBeside(alongRow ? none.row : none.column, middle, SpokenDistance, alongRow);
        const auto atCount =
            scoreBeside(alongRow ? now.row : now.column, middle, SpokenDistance, alongRow);
        if (!atNone || !atCount) {
            continue;
        }
        const QString direction = alongRow ? tr("along the row") : tr("along the column");
        sentences << tr("%1, %2 pixels to either side the score is %3 with no pass and %4 with %n "
                        "passes",
                        nullptr, passes)
                         .arg(direction)
                         .arg(SpokenDistance)
                         .arg(scoreText(*atNone, m_separator), scoreText(*atCount, m_separator));
    }
    return SpokenText::sentences(sentences);
}

void SearchProfileChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_outcome || bestInUse(*m_outcome).empty()) {
        return;
    }
    const Offset middle = bestInUse(*m_outcome).front().offset;
    const Layout parts = layout();
    const QColor ink = palette().color(QPalette::WindowText);
    for (const bool alongRow : {true, false}) {
        const QRectF& plot = parts.plots[alongRow ? 0 : 1];
        const auto place = [&](double along, double score) {
            return QPointF(xOf(plot, along), yOf(plot, parts.lowest, score));
        };
        const auto row = [&](double score) { return std::round(yOf(plot, parts.lowest, score)); };
        // The axes, ticks and the mark's line on whole pixels, crisp.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(ink, 1));
        painter.drawLine(plot.bottomLeft(), plot.topLeft());
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
        for (const double tick : parts.scoreTicks) {
            painter.drawLine(QPointF(plot.left() - TickLength, row(tick)),
                             QPointF(plot.left(), row(tick)));
        }
        for (const int offset : parts.offsetTicks) {
            const double x = std::round(xOf(plot, offset));
            painter.drawLine(QPointF(x, plot.bottom() + 1), QPointF(x, plot.bottom() + TickLength));
        }
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        painter.drawLine(QPointF(plot.left() + 1, row(MarkedFrom)),
                         QPointF(plot.right(), row(MarkedFrom)));

        painter.setRenderHint(QPainter::Antialiasing, true);
        const auto drawLine = [&](const std::vector<ProfilePoint>& points, const QPen& pen) {
            QPainterPath path;
            for (const ProfilePoint& point : points) {
                const int along = alongRow ? point.offset.x - middle.x : point.offset.y - middle.y;
                const QPointF at = place(along, point.score);
                if (path.elementCount() == 0) {
                    path.moveTo(at);
                } else {
                    path.lineTo(at);
                }
            }
            painter.setPen(pen);
            painter.drawPath(path);
        };
        drawLine(alongRow ? m_outcome->unsmoothedProfile.row : m_outcome->unsmoothedProfile.column,
                 QPen(Qt::gray, 1.5, Qt::DashLine));
        drawLine(alongRow ? m_outcome->profile.row : m_outcome->profile.column,
                 QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(ink);
    for (const ChartLabel& label : parts.labels) {
        painter.drawText(label.place, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    }
}

} // namespace niteiru
