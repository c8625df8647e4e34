#include "pass_scores_plot.h"

#include "score_scale.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace niteiru {

namespace {

constexpr double Step = 0.05;
constexpr int PlotWidth = 300;
constexpr int PlotHeight = 96;
constexpr int TickLength = 3;

// The pass counts written under the axis.
constexpr int LabelledPasses[] = {0, 10, 20};

} // namespace

PassScoresPlot::PassScoresPlot(std::vector<double> scores, int currentPasses, ScoreText scoreText,
                               PassesText passesText)
    : m_scores(std::move(scores)), m_currentPasses(currentPasses),
      m_scoreText(std::move(scoreText)), m_passesText(std::move(passesText)) {
    double low = MarkedFrom;
    double high = MarkedFrom;
    for (const double score : m_scores) {
        low = std::min(low, score);
        high = std::max(high, score);
    }
    // Rounded outwards to the step, with a little room so that a score on a
    // step does not lie on the frame.
    m_lowest = std::max(0.0, std::floor((low - 0.005) / Step) * Step);
    m_highest = std::min(1.0, std::ceil((high + 0.005) / Step) * Step);
    if (m_highest - m_lowest < 2 * Step) {
        m_highest = std::min(1.0, m_lowest + 2 * Step);
        m_lowest = m_highest - 2 * Step;
    }
}

QSize PassScoresPlot::size(const QFont& font) const {
    const QFontMetrics metrics(font);
    return {PlotWidth, PlotHeight + metrics.height()};
}

void PassScoresPlot::paint(QPainter& painter, const QRect& area, const QPalette& palette) const {
    if (m_scores.empty()) {
        return;
    }
    const QFontMetrics metrics(painter.font());
    const QColor ink = palette.color(QPalette::ToolTipText);
    const int labelWidth = metrics.horizontalAdvance(m_scoreText(0.99)) + 2 * TickLength;
    // The plot itself: room on the left for the scores, below for the pass
    // counts, and half a line above and right for the labels that stand out.
    const QRectF plot(area.left() + labelWidth, area.top() + metrics.height() / 2.0,
                      area.width() - labelWidth - metrics.horizontalAdvance(QStringLiteral("20")),
                      PlotHeight - metrics.height() / 2.0);
    const int last = static_cast<int>(m_scores.size()) - 1;
    const auto xOf = [&](int passes) {
        return plot.left() + (last == 0 ? 0.0 : plot.width() * passes / last);
    };
    const auto yOf = [&](double score) {
        return plot.bottom() - plot.height() * (score - m_lowest) / (m_highest - m_lowest);
    };

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ink, 1));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    const auto scoreLabel = [&](double score) {
        const QRectF place(area.left(), yOf(score) - metrics.height() / 2.0,
                           labelWidth - TickLength, metrics.height());
        painter.drawText(place, Qt::AlignRight | Qt::AlignVCenter, m_scoreText(score));
        painter.drawLine(QPointF(plot.left() - TickLength, yOf(score)),
                         QPointF(plot.left(), yOf(score)));
    };
    scoreLabel(m_highest);
    scoreLabel(m_lowest);
    for (const int passes : LabelledPasses) {
        if (passes > last) {
            continue;
        }
        const QRectF place(xOf(passes) - 20, plot.bottom() + TickLength, 40, metrics.height());
        painter.drawText(place, Qt::AlignHCenter | Qt::AlignTop, QString::number(passes));
        painter.drawLine(QPointF(xOf(passes), plot.bottom()),
                         QPointF(xOf(passes), plot.bottom() + TickLength));
    }

    // The mark's line, dashed, so that it reads apart from the scores in any
    // colours.
    painter.setPen(QPen(ink, 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), yOf(MarkedFrom)), QPointF(plot.right(), yOf(MarkedFrom)));
    painter.setPen(QPen(ink, 1));
    scoreLabel(MarkedFrom);

    // The current pass count: a line down to the axis and a ring round its point.
    const int current = std::clamp(m_currentPasses, 0, last);
    const QPointF now(xOf(current), yOf(m_scores[static_cast<std::size_t>(current)]));
    painter.setPen(QPen(ink, 1, Qt::DotLine));
    painter.drawLine(now, QPointF(now.x(), plot.bottom()));

    painter.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF line;
    for (int passes = 0; passes <= last; ++passes) {
        line << QPointF(xOf(passes), yOf(m_scores[static_cast<std::size_t>(passes)]));
    }
    painter.setPen(QPen(ink, 1.5));
    painter.drawPolyline(line);
    painter.setBrush(ink);
    for (const QPointF& point : line) {
        painter.drawEllipse(point, 1.5, 1.5);
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(now, 4.0, 4.0);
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
