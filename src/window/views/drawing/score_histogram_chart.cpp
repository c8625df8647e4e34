#include "drawing/score_histogram_chart.h"

#include "drawing/chart_measures.h"
#include "texts/core_text.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace niteiru {

namespace {

constexpr int TickLength = 3;
// Every bar is at least this high, so that a single tile shows among 108.
constexpr double LowestBar = 3;
// The bars grow with the font, as their counts do.
constexpr double MinPlotHeight = 80;
constexpr double PlotHeightInLines = 4;
// Bars stand apart by a pixel on either side.
constexpr double BarGap = 1;
// The scores written under the axis: its ends, its middle and the mark.
constexpr double Ticks[] = {0.0, 0.5, MarkedFrom, 1.0};

// What the layout needs to know of the font, in whole pixels, so that the
// bars' edges fall on pixels.
struct Measures {
    explicit Measures(const QFont& font)
        : metrics(font), line(std::ceil(metrics.height())), space(std::ceil(line / 4)) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QLatin1Char(digit)));
        }
    }

    [[nodiscard]] double width(const QString& text) const {
        return std::ceil(metrics.horizontalAdvance(text));
    }

    // Wide enough for a count of three digits and a space, so that no two
    // counts touch.
    [[nodiscard]] double naturalPartWidth() const { return std::ceil(3 * digitWidth) + space; }

    QFontMetricsF metrics;
    double line;
    double space;
    double digitWidth = 0;
};

// Above the bars: a space that sets the vertical axis's title apart from
// whatever heads the chart, the title, a space and the tallest bar's count.
// Below them: the axis, its ticks, the scores and the horizontal axis's title.
double topMargin(const Measures& measures) {
    return 2 * measures.line + 2 * measures.space + 1;
}

double bottomMargin(const Measures& measures) {
    return 1 + TickLength + 2 * measures.line;
}

} // namespace

ScoreHistogramChart::ScoreHistogramChart(std::vector<int> counts, ScoreScale scale,
                                         std::string decimalSeparator)
    : m_counts(std::move(counts)), m_scale(scale), m_decimalSeparator(std::move(decimalSeparator)) {
}

QString ScoreHistogramChart::score(double value) const {
    return scoreText(value, m_decimalSeparator);
}

QString ScoreHistogramChart::tickText(double value) const {
    // The ends as plain numbers, which every reader knows for the whole range.
    if (value == 0.0 || value == 1.0) {
        return QString::number(static_cast<int>(value));
    }
    return score(value);
}

QSize ScoreHistogramChart::size(const QFont& font) const {
    const Measures measures(font);
    const double width = std::ceil(measures.width(tickText(0.0)) / 2) +
                         static_cast<double>(m_counts.size()) * measures.naturalPartWidth() +
                         std::ceil(measures.width(tickText(1.0)) / 2);
    const double height = topMargin(measures) +
                          std::max(MinPlotHeight, PlotHeightInLines * measures.line) +
                          bottomMargin(measures);
    return {static_cast<int>(width), static_cast<int>(height)};
}

ScoreHistogramChart::Layout ScoreHistogramChart::layout(const QFont& font,
                                                        const QRect& area) const {
    const Measures measures(font);
    const QRectF whole(area);
    const double line = measures.line;
    const double left = whole.left() + std::ceil(measures.width(tickText(0.0)) / 2);
    const double right =
        std::max(left, whole.right() - std::ceil(measures.width(tickText(1.0)) / 2));
    const double top = whole.top() + topMargin(measures);
    const double bottom = std::max(top, whole.bottom() - bottomMargin(measures));

    Layout layout;
    layout.plot = QRectF(QPointF(left, top), QPointF(right, bottom));
    const auto xOf = [&](double value) { return left + std::round(value * (right - left)); };
    const auto centredOn = [&](const QString& text, QPointF centre) {
        const double width = measures.width(text);
        return ChartLabel{text, QRectF(centre.x() - width / 2, centre.y() - line / 2, width, line)};
    };

    //: The title of the vertical axis of the scores' spread: how many tiles.
    const QString tilesTitle = tr("tiles");
    layout.labels.push_back({tilesTitle, QRectF(whole.left(), whole.top() + measures.space,
                                                measures.width(tilesTitle), line)});

    const auto parts = static_cast<int>(m_counts.size());
    const int most =
        parts == 0 ? 1 : std::max(1, *std::max_element(m_counts.begin(), m_counts.end()));
    for (int part = 0; part < parts; ++part) {
        const int count = m_counts[static_cast<std::size_t>(part)];
        const double from = xOf(static_cast<double>(part) / parts);
        const double to = xOf(static_cast<double>(part + 1) / parts);
        const double height =
            count <= 0 ? 0.0
                       : std::clamp(std::round(layout.plot.height() * count / most), LowestBar,
                                    std::max(LowestBar, layout.plot.height()));
        const QRectF place(from + BarGap, bottom - height, to - from - 2 * BarGap, height);
        layout.bars.push_back({place, m_scale.color((part + 0.5) / parts)});
        if (count > 0) {
            layout.labels.push_back(centredOn(
                QString::number(count), QPointF((from + to) / 2, place.top() - 1 - line / 2)));
        }
    }

    const double scoresMiddle = bottom + 1 + TickLength + line / 2;
    for (const double tick : Ticks) {
        layout.scoreTicks.push_back(tick);
        layout.labels.push_back(centredOn(tickText(tick), QPointF(xOf(tick), scoresMiddle)));
    }
    //: The title of the horizontal axis of the scores' spread.
    layout.labels.push_back(
        centredOn(tr("score"), QPointF((left + right) / 2, scoresMiddle + line)));
    return layout;
}

void ScoreHistogramChart::paint(QPainter& painter, const QRect& area,
                                const QPalette& palette) const {
    const Layout parts = layout(painter.font(), area);
    const QRectF& plot = parts.plot;
    const QColor ink = palette.color(QPalette::ToolTipText);
    const auto xOf = [&](double value) { return plot.left() + std::round(value * plot.width()); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Layout::Bar& bar : parts.bars) {
        painter.fillRect(bar.place, bar.color);
    }
    painter.setPen(QPen(ink, 1));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (const double tick : parts.scoreTicks) {
        painter.drawLine(QPointF(xOf(tick), plot.bottom() + 1),
                         QPointF(xOf(tick), plot.bottom() + TickLength));
    }
    for (const ChartLabel& label : parts.labels) {
        painter.drawText(label.place, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    }
    // The mark's line, dashed, between two bars, up from the axis: its label
    // is the tick's under the axis.
    painter.setPen(QPen(ink, 1, Qt::DashLine));
    painter.drawLine(QPointF(xOf(MarkedFrom), plot.top()),
                     QPointF(xOf(MarkedFrom), plot.bottom() - 1));
    painter.restore();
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
        //: One bar of the scores' spread for assistive technology: %n tiles
        //: score from %1 up to %2.
        parts << tr("%n tiles from %1 to %2", nullptr, tiles)
                     .arg(score(static_cast<double>(part) / count),
                          score(static_cast<double>(part + 1) / count));
    }
    //: Joins the bars of the scores' spread for assistive technology.
    return parts.join(tr(", "));
}

} // namespace niteiru
