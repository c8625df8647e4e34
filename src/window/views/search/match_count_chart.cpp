/*
 * Paints a step line of counts over thresholds from 0 to 1, with axes whose tick spacing follows
 * the room there is. setCounts only stores its data and asks for a repaint; paintEvent derives the
 * plot's rectangle, the scales and the ticks from the current size and font. The axes come first,
 * so that they appear even without counts, then the step line, then the threshold's line on top.
 */
#include "search/match_count_chart.h"

#include "texts/core_text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace niteiru {

namespace {

constexpr int Margin = 6;

} // namespace

MatchCountChart::MatchCountChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("matchCountChart"));
    setAccessibleName(tr("Matches against the threshold"));
    setMinimumSize(sizeHint());
}

QSize MatchCountChart::sizeHint() const {
    const int line = fontMetrics().height();
    // Three lines of text go around the plot: the count's title above, the tick labels and the
    // threshold's title below.
    return {340, 100 + 3 * line + 2 * Margin};
}

void MatchCountChart::setCounts(std::vector<std::size_t> counts, double threshold,
                                const std::string& decimalSeparator) {
    m_counts = std::move(counts);
    m_threshold = threshold;
    m_separator = decimalSeparator;
    update();
}

// Tries steps of 1, 2, 5, 10, 20, 50 and so on until few enough ticks fit above 0. For most 37 and
// room 5 the quotients are 37, 18, 7 and then 3, so the step is 10 and the ticks are 0, 10, 20,
// 30. The search ends because the quotient falls to 0 at last; a room below 1 counts as 1.
std::vector<std::size_t> MatchCountChart::countTicks(std::size_t most, int room) {
    std::size_t step = 1;
    for (std::size_t power = 1;; power *= 10) {
        bool found = false;
        for (const std::size_t times : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
            if (most / (power * times) <= static_cast<std::size_t>(std::max(room, 1))) {
                step = power * times;
                found = true;
                break;
            }
        }
        if (found) {
            break;
        }
    }
    std::vector<std::size_t> ticks;
    for (std::size_t tick = 0; tick <= most; tick += step) {
        ticks.push_back(tick);
    }
    return ticks;
}

void MatchCountChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    // At least 1 when there are counts, since yOf divides by it and the counts may all be 0.
    const std::size_t most =
        m_counts.empty()
            ? 0
            : std::max<std::size_t>(1, *std::max_element(m_counts.begin(), m_counts.end()));
    // Room for two digits at the least, so the plot's left edge stays put while the largest count
    // grows from 1 to 99.
    const int countWidth =
        metrics.horizontalAdvance(QString::number(std::max<std::size_t>(most, 10)));
    // The count's title over the axis, the threshold's under the ticks.
    const QRect plot(Margin + countWidth + 6, Margin + line + 4,
                     width() - 2 * Margin - countWidth - 6 -
                         metrics.horizontalAdvance(QStringLiteral("0.0")) / 2,
                     height() - 2 * Margin - 3 * line - 8);
    painter.drawText(QRect(Margin, Margin, width() - 2 * Margin, line), Qt::AlignLeft,
                     tr("Matches"));
    painter.drawText(QRect(plot.left(), height() - Margin - line, plot.width(), line),
                     Qt::AlignHCenter, tr("Threshold"));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    const auto xOf = [&](double threshold) { return plot.left() + threshold * plot.width(); };
    for (int tick = 0; tick <= 5; ++tick) {
        const double threshold = tick / 5.0;
        const int x = static_cast<int>(xOf(threshold));
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + 3);
        // Cuts the second decimal, which is 0 at each of these ticks: 0.20 becomes 0.2.
        const QString label = scoreText(threshold, m_separator).left(3);
        const int labelWidth = metrics.horizontalAdvance(label);
        painter.drawText(QRect(x - labelWidth, plot.bottom() + 4, 2 * labelWidth, line),
                         Qt::AlignHCenter, label);
    }
    // A single count would make the last step 0, which the thresholds below are divided by.
    if (m_counts.size() < 2) {
        return;
    }
    const auto yOf = [&](std::size_t count) {
        return plot.bottom() -
               static_cast<double>(count) / static_cast<double>(most) * plot.height();
    };
    // A label is a line high: ticks a line and a half apart at the least.
    const int room = std::max(1, plot.height() * 2 / (3 * line));
    for (const std::size_t tick : countTicks(most, room)) {
        const int y = static_cast<int>(yOf(tick));
        painter.drawLine(plot.left() - 3, y, plot.left(), y);
        painter.drawText(QRect(Margin, y - line / 2, countWidth + 2, line), Qt::AlignRight,
                         QString::number(tick));
    }

    QPainterPath steps;
    const std::size_t last = m_counts.size() - 1;
    steps.moveTo(xOf(0.0), yOf(m_counts[0]));
    // Goes across at the old count, then straight to the new one at the step's own threshold.
    // Counts 5, 5, 2 stay at 5 up to threshold 1 and drop to 2 there.
    for (std::size_t step = 1; step <= last; ++step) {
        const double x = xOf(static_cast<double>(step) / static_cast<double>(last));
        steps.lineTo(x, yOf(m_counts[step - 1]));
        steps.lineTo(x, yOf(m_counts[step]));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette().highlight().color(), 2));
    painter.drawPath(steps);
    painter.setPen(QPen(palette().text().color(), 1, Qt::DashLine));
    const double x = xOf(m_threshold);
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
}

} // namespace niteiru
