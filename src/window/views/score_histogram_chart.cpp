/*
 * Draws a small bar chart of tile counts by score, and puts the same counts into words. size()
 * reserves the room, and paint() lays out the axis label, bars, ticks and mark line inside the
 * area it is given. Both work out the label column in the same way, so a change to one has to be
 * made in the other.
 */
#include "score_histogram_chart.h"

#include "core_text.h"
#include "score.h"
#include "score_scale.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QStringList>

#include <algorithm>

namespace niteiru {

namespace {

constexpr int BarWidth = 5;
constexpr int ChartHeight = 64;
constexpr int TickLength = 3;

} // namespace

ScoreHistogramChart::ScoreHistogramChart(std::vector<int> counts, std::string decimalSeparator)
    : m_counts(std::move(counts)), m_decimalSeparator(std::move(decimalSeparator)) {}

QString ScoreHistogramChart::score(double value) const {
    return scoreText(value, m_decimalSeparator);
}

// The width is reckoned from Parts, while paint() uses the number of counts, so the bars fit the
// reserved room when there are 50 counts: 50 * 5 = 250 pixels.
QSize ScoreHistogramChart::size(const QFont& font) const {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(QStringLiteral("000")) + 2 * TickLength + Parts * BarWidth +
                metrics.horizontalAdvance(score(MarkedFrom)) / 2,
            ChartHeight + metrics.height()};
}

void ScoreHistogramChart::paint(QPainter& painter, const QRect& area,
                                const QPalette& palette) const {
    const QFontMetrics metrics(painter.font());
    const QColor ink = palette.color(QPalette::ToolTipText);
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("000")) + 2 * TickLength;
    // Starts half a text height down, because the highest count is centred on the top of the axis
    // and would otherwise stick out above the area.
    const QRect chart(area.left() + labelWidth, area.top() + metrics.height() / 2,
                      static_cast<int>(m_counts.size()) * BarWidth,
                      ChartHeight - metrics.height() / 2);
    // At least 1, so that a table of zeros doesn't divide by zero below. The counts must not be
    // empty, since the largest element is dereferenced.
    const int most = std::max(1, *std::max_element(m_counts.begin(), m_counts.end()));
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int part = 0; part < static_cast<int>(m_counts.size()); ++part) {
        const int count = m_counts[static_cast<std::size_t>(part)];
        if (count == 0) {
            continue;
        }
        // A part that holds tiles keeps at least one pixel: 1 tile against a highest count of 200
        // on a 58-pixel chart would round down to 0.
        const int height = std::max(1, chart.height() * count / most);
        // One pixel narrower than its slot, which leaves a gap between neighbours.
        const QRect bar(chart.left() + part * BarWidth, chart.bottom() + 1 - height, BarWidth - 1,
                        height);
        // Coloured by the middle of the part: part 45 of 50 takes the colour of 0.91.
        painter.fillRect(bar, scoreColor((part + 0.5) / static_cast<double>(m_counts.size())));
    }
    painter.setPen(QPen(ink, 1));
    painter.drawLine(chart.bottomLeft() + QPoint(0, 1), chart.bottomRight() + QPoint(0, 1));
    painter.drawLine(chart.topLeft(), chart.bottomLeft() + QPoint(0, 1));
    // The highest count at the top of the axis.
    painter.drawText(QRect(area.left(), chart.top() - metrics.height() / 2, labelWidth - TickLength,
                           metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(most));
    const auto xOf = [&](double value) {
        return chart.left() + static_cast<int>(value * chart.width());
    };
    for (const double value : {0.0, 0.5, 1.0}) {
        const int x = xOf(value);
        painter.drawLine(x, chart.bottom() + 1, x, chart.bottom() + 1 + TickLength);
        painter.drawText(QRect(x - 30, chart.bottom() + TickLength, 60, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop,
                         value == 0.0 ? QStringLiteral("0")
                                      : (value == 1.0 ? QStringLiteral("1") : score(value)));
    }
    // The mark's line, dashed, labelled at its top.
    painter.setPen(QPen(ink, 1, Qt::DashLine));
    painter.drawLine(xOf(MarkedFrom), chart.top(), xOf(MarkedFrom), chart.bottom());
    painter.drawText(QRect(xOf(MarkedFrom) + 2, area.top(), 60, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, score(MarkedFrom));
}

QString ScoreHistogramChart::name() const {
    return tr("Scores of all the tiles");
}

QString ScoreHistogramChart::description() const {
    QStringList parts;
    const auto count = static_cast<int>(m_counts.size());
    for (int part = 0; part < count; ++part) {
        const int tiles = m_counts[static_cast<std::size_t>(part)];
        if (tiles == 0) {
            continue;
        }
        // Part 45 of 50 runs from 0.9 to 0.92. Empty parts are left out, so the text stays short.
        const QString from = score(static_cast<double>(part) / count);
        const QString to = score(static_cast<double>(part + 1) / count);
        parts << (tiles == 1 ? tr("1 tile from %1 to %2").arg(from, to)
                             : tr("%1 tiles from %2 to %3").arg(tiles).arg(from, to));
    }
    //: Joins the parts of the scores' spread for assistive technology.
    return parts.join(tr("; "));
}

} // namespace niteiru
