#pragma once

#include "drawing/score_scale.h"
#include "drawing/tool_tip_chart.h"

#include <QColor>
#include <QCoreApplication>
#include <QRectF>

#include <string>
#include <vector>

namespace niteiru {

// How the tiles' scores spread from 0 to 1: a bar for each part of 0.05, as
// high as the tiles it holds, its count written above it, coloured on the
// score scale that the score map shares; the 0.9 line of the mark dashed,
// labelled under the axis among the scores 0, 0.5 and 1, so that nothing is
// written over the bars.
class ScoreHistogramChart : public ToolTipChart {
    Q_DECLARE_TR_FUNCTIONS(niteiru::ScoreHistogramChart)

public:
    // The number of parts of 0 .. 1: a bar for each step of the score scale.
    static constexpr int Parts = ScoreStepsPerUnit;

    // Where the chart puts its parts, worked out from the font and the counts
    // before anything is drawn.
    struct Layout {
        struct Bar {
            QRectF place;
            QColor color;
        };

        // The bar of the scores from k / 20 up to (k + 1) / 20 stands on the
        // bottom edge, in the k-th twentieth of the width; the tallest bar
        // reaches the top edge. The axes lie along the left and bottom edges.
        QRectF plot;
        // One a part, an empty part's with no height.
        std::vector<Bar> bars;
        // The scores that the horizontal axis marks with a tick.
        std::vector<double> scoreTicks;
        // Every text the chart writes: the axes' titles, the counts above the
        // bars and the ticks' labels, none over another.
        std::vector<ChartLabel> labels;
    };

    // `counts`: the tiles in each part, as scoreHistogram counts them; `scale`
    // the one that colours these scores elsewhere; `decimalSeparator` the one
    // the rows write.
    ScoreHistogramChart(std::vector<int> counts, ScoreScale scale, std::string decimalSeparator);

    [[nodiscard]] QSize size(const QFont& font) const override;
    void paint(QPainter& painter, const QRect& area, const QPalette& palette) const override;
    [[nodiscard]] QString name() const override;
    [[nodiscard]] QString description() const override;

    // The layout that `paint` draws in `area` with `font`. The labels stand
    // apart and inside the area whenever the area is at least size(font).
    [[nodiscard]] Layout layout(const QFont& font, const QRect& area) const;

private:
    [[nodiscard]] QString score(double value) const;
    [[nodiscard]] QString tickText(double value) const;

    std::vector<int> m_counts;
    ScoreScale m_scale;
    std::string m_decimalSeparator;
};

} // namespace niteiru
