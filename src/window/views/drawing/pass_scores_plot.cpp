#include "drawing/pass_scores_plot.h"

#include "drawing/chart_measures.h"
#include "drawing/score_axis.h"
#include "drawing/score_scale.h"
#include "score.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace niteiru {

namespace {

// The axis starts no higher than 0.5, so that a score near 1 does not look
// like a fall from the top to the bottom.
constexpr int HighestBottomSteps = 10;
// The steps between pass ticks the axis may take, finest first, in passes.
constexpr int PassTickSteps[] = {5, 10, 20};

constexpr int TickLength = 3;
// The plot grows with the font, so that a larger font reads on a larger plot
// and the ticks do not thin out.
constexpr double MinPlotHeight = 100;
constexpr double PlotHeightInLines = 5;
constexpr double MinPassWidth = 14;
constexpr double PassWidthInLines = 0.75;
// The line, its points and the ring round the current one thicken with the
// font, so that they read from as far as the labels do.
constexpr double MinLineWidth = 1.5;
constexpr double LineWidthInLines = 0.1;
constexpr double MinRingRadius = 4.0;
constexpr double RingRadiusInLines = 0.25;

using Measures = ChartMeasures;

// Above the plot: a space that sets the score axis's title apart from
// whatever heads the chart, the title, a space, and half of the top tick's
// label. Below it: the ticks, the pass counts and the pass axis's title.
double topMargin(const Measures& measures) {
    return std::ceil(1.5 * measures.line + 2 * measures.space);
}

double bottomMargin(const Measures& measures) {
    return TickLength + 1 + 2 * measures.line;
}

// Between the score labels and the axis: room for the ticks, and for half of
// the first pass count, which is centred under the axis.
double axisGap(const Measures& measures) {
    return std::ceil(std::max<double>(TickLength, measures.width(QStringLiteral("0")) / 2) +
                     measures.space);
}

// Right of the plot: the mark's label beyond the end of its line, and half of
// the last pass count.
double rightMargin(const Measures& measures, const QString& markText, int last) {
    return std::ceil(std::max(measures.space + measures.width(markText),
                              measures.width(QString::number(last)) / 2));
}

double naturalPlotHeight(const Measures& measures) {
    return std::max(MinPlotHeight, PlotHeightInLines * measures.line);
}

double naturalPlotWidth(const Measures& measures, int last) {
    return std::max(1, last) * std::max(MinPassWidth, std::ceil(PassWidthInLines * measures.line));
}

// The bottom of the score axis, in steps.
int bottomSteps(const std::vector<double>& scores) {
    return score_axis::bottomSteps(scores, HighestBottomSteps);
}

// The finest step between score ticks whose labels stand at least a line and
// a space apart on a plot `height` high.
int scoreTickStep(double height, int bottom, const Measures& measures) {
    return score_axis::tickStep(height, bottom, measures.line + measures.space);
}

std::vector<double> scoreTicks(int bottom, int step) {
    return score_axis::ticks(bottom, step);
}

// The finest step between pass ticks whose labels stand at least two spaces
// apart on a plot `width` wide; the ends alone when none does.
int passTickStep(double width, int last, const Measures& measures) {
    if (last == 0) {
        return 1;
    }
    const double widest = measures.width(QString::number(last));
    for (const int step : PassTickSteps) {
        if (step <= last && width * step / last >= widest + 2 * measures.space) {
            return step;
        }
    }
    return last;
}

std::vector<int> passTicks(int last, int step) {
    std::vector<int> ticks;
    for (int passes = 0; passes <= last; passes += step) {
        ticks.push_back(passes);
    }
    return ticks;
}

double labelsWidth(const std::vector<double>& ticks, const PassScoresPlot::ScoreText& text,
                   const Measures& measures) {
    double widest = 0;
    for (const double tick : ticks) {
        widest = std::max(widest, measures.width(text(tick)));
    }
    return widest;
}

double xOf(const PassScoresPlot::Layout& layout, int last, int passes) {
    const QRectF& plot = layout.plot;
    return last == 0 ? plot.left() : plot.left() + plot.width() * passes / last;
}

double yOf(const PassScoresPlot::Layout& layout, double score) {
    const QRectF& plot = layout.plot;
    return plot.bottom() - plot.height() * (score - layout.lowest) / (1.0 - layout.lowest);
}

} // namespace

PassScoresPlot::PassScoresPlot(std::vector<double> scores, int currentPasses, ScoreText scoreText,
                               PassesText passesText)
    : m_scores(std::move(scores)), m_currentPasses(currentPasses),
      m_scoreText(std::move(scoreText)), m_passesText(std::move(passesText)) {}

QSize PassScoresPlot::size(const QFont& font) const {
    const Measures measures(font);
    const int last = std::max(0, static_cast<int>(m_scores.size()) - 1);
    const double height = naturalPlotHeight(measures);
    const int bottom = bottomSteps(m_scores);
    const double left =
        std::ceil(labelsWidth(scoreTicks(bottom, scoreTickStep(height, bottom, measures)),
                              m_scoreText, measures) +
                  axisGap(measures));
    const double width = left + naturalPlotWidth(measures, last) +
                         rightMargin(measures, m_scoreText(MarkedFrom), last);
    return {static_cast<int>(std::ceil(width)),
            static_cast<int>(topMargin(measures) + height + bottomMargin(measures))};
}

PassScoresPlot::Layout PassScoresPlot::layout(const QFont& font, const QRect& area) const {
    const Measures measures(font);
    const QRectF whole(area);
    const int last = std::max(0, static_cast<int>(m_scores.size()) - 1);
    const int bottomStep = bottomSteps(m_scores);
    const double top = whole.top() + topMargin(measures);
    const double bottom = std::max(top, std::floor(whole.bottom() - bottomMargin(measures)));

    Layout layout;
    layout.lowest = static_cast<double>(bottomStep) / score_axis::StepsPerUnit;
    layout.scoreTicks = scoreTicks(bottomStep, scoreTickStep(bottom - top, bottomStep, measures));
    const double scoreLabelsRight =
        whole.left() + std::ceil(labelsWidth(layout.scoreTicks, m_scoreText, measures));
    const double left = scoreLabelsRight + axisGap(measures);
    const QString markText = m_scoreText(MarkedFrom);
    const double right =
        std::max(left, std::floor(whole.right() - rightMargin(measures, markText, last)));
    layout.plot = QRectF(QPointF(left, top), QPointF(right, bottom));
    layout.passTicks = passTicks(last, passTickStep(right - left, last, measures));

    const double line = measures.line;
    for (const double tick : layout.scoreTicks) {
        const QString text = m_scoreText(tick);
        const double width = measures.width(text);
        layout.labels.push_back(
            {text, QRectF(scoreLabelsRight - width, yOf(layout, tick) - line / 2, width, line)});
    }
    const double passLabelsMiddle = bottom + TickLength + 1 + line / 2;
    for (const int passes : layout.passTicks) {
        layout.labels.push_back(measures.centredOn(
            QString::number(passes), QPointF(xOf(layout, last, passes), passLabelsMiddle)));
    }
    //: The title of the plot's vertical axis.
    const QString scoreTitle = tr("score");
    layout.labels.push_back({scoreTitle, QRectF(whole.left(), whole.top() + measures.space,
                                                measures.width(scoreTitle), line)});
    //: The title of the plot's horizontal axis: the number of smoothing passes.
    layout.labels.push_back(
        measures.centredOn(tr("passes"), QPointF((left + right) / 2, passLabelsMiddle + line)));
    // Beyond the right end of the mark's line, where no tick's label stands.
    layout.labels.push_back(
        {markText, QRectF(right + measures.space, yOf(layout, MarkedFrom) - line / 2,
                          measures.width(markText), line)});
    return layout;
}

void PassScoresPlot::paint(QPainter& painter, const QRect& area, const QPalette& palette) const {
    if (m_scores.empty()) {
        return;
    }
    const Layout parts = layout(painter.font(), area);
    const double textLine = Measures(painter.font()).line;
    const double lineWidth = std::max(MinLineWidth, LineWidthInLines * textLine);
    const double ringRadius = std::max(MinRingRadius, RingRadiusInLines * textLine);
    const QRectF& plot = parts.plot;
    const int last = static_cast<int>(m_scores.size()) - 1;
    const QColor ink = palette.color(QPalette::ToolTipText);

    painter.save();
    paintFrame(painter, parts, palette);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The current pass count: a dotted line from under its ring down to the axis.
    const int current = std::clamp(m_currentPasses, 0, last);
    const QPointF now(xOf(parts, last, current),
                      yOf(parts, m_scores[static_cast<std::size_t>(current)]));
    painter.setPen(QPen(ink, 1, Qt::DotLine));
    const double dotsTop = std::round(now.y() + ringRadius + lineWidth) + 1;
    if (dotsTop < plot.bottom()) {
        painter.drawLine(QPointF(std::round(now.x()), dotsTop),
                         QPointF(std::round(now.x()), plot.bottom() - 1));
    }

    // Smoothed shapes are drawn on pixel corners, lines on whole pixels on
    // their centres: half a pixel over, the points stand on the pixels that
    // the ticks and the dotted line mark.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(0.5, 0.5);
    QPolygonF line;
    for (int passes = 0; passes <= last; ++passes) {
        line << QPointF(xOf(parts, last, passes),
                        yOf(parts, m_scores[static_cast<std::size_t>(passes)]));
    }
    painter.setPen(QPen(ink, lineWidth));
    painter.drawPolyline(line);
    painter.setBrush(ink);
    for (const QPointF& point : line) {
        painter.drawEllipse(point, lineWidth, lineWidth);
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(now, ringRadius, ringRadius);
    painter.restore();
}

void PassScoresPlot::paintFrame(QPainter& painter, const Layout& parts,
                                const QPalette& palette) const {
    const QRectF& plot = parts.plot;
    const int last = static_cast<int>(m_scores.size()) - 1;
    const QColor ink = palette.color(QPalette::ToolTipText);
    const auto row = [&](double score) { return std::round(yOf(parts, score)); };

    painter.save();
    // The axes, ticks and guide lines on whole pixels, crisp in any colours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ink, 1));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (const double tick : parts.scoreTicks) {
        painter.drawLine(QPointF(plot.left() - TickLength, row(tick)),
                         QPointF(plot.left(), row(tick)));
    }
    for (const int passes : parts.passTicks) {
        const double x = std::round(xOf(parts, last, passes));
        painter.drawLine(QPointF(x, plot.bottom() + 1), QPointF(x, plot.bottom() + TickLength));
    }
    for (const ChartLabel& label : parts.labels) {
        painter.drawText(label.place, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    }

    // The mark's line, dashed, so that it reads apart from the scores in any
    // colours.
    painter.setPen(QPen(ink, 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left() + 1, row(MarkedFrom)),
                     QPointF(plot.right(), row(MarkedFrom)));
    painter.restore();
}

QPointF PassScoresPlot::pointAt(const Layout& parts, int passes, double score) const {
    return {xOf(parts, static_cast<int>(m_scores.size()) - 1, passes), yOf(parts, score)};
}

QString PassScoresPlot::name() const {
    return tr("Score by number of passes");
}

QString PassScoresPlot::description() const {
    QStringList values;
    for (std::size_t passes = 0; passes < m_scores.size(); ++passes) {
        //: One point of the plot: a number of passes, then the score.
        values << tr("%1 %2").arg(m_passesText(static_cast<int>(passes)),
                                  m_scoreText(m_scores[passes]));
    }
    //: Joins the points of the plot for assistive technology.
    return values.join(tr(", "));
}

} // namespace niteiru
