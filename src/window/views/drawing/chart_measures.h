#pragma once

#include "drawing/tool_tip_chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cmath>

namespace niteiru {

// What a chart's layout needs to know of the font, in whole pixels, so that
// its edges fall on pixels and its lines stay crisp: a line's height, and a
// space of a quarter of it.
struct ChartMeasures {
    explicit ChartMeasures(const QFont& font)
        : metrics(font), line(std::ceil(metrics.height())), space(std::ceil(line / 4)) {}

    [[nodiscard]] double width(const QString& text) const {
        return std::ceil(metrics.horizontalAdvance(text));
    }

    // `text` a line high, its middle at `centre`.
    [[nodiscard]] ChartLabel centredOn(const QString& text, QPointF centre) const {
        const double textWidth = width(text);
        return {text, QRectF(centre.x() - textWidth / 2, centre.y() - line / 2, textWidth, line)};
    }

    QFontMetricsF metrics;
    double line;
    double space;
};

} // namespace niteiru
