#pragma once

#include "drawing/tool_tip_chart.h"

#include <QCoreApplication>
#include <QRectF>

#include <functional>
#include <vector>

namespace niteiru {

// A pair's score plotted against the number of smoothing passes: one point
// per pass count from none to the last, joined by a line, the current pass
// count ringed with a dotted line down to the axis, and the 0.9 line of the
// mark dashed, labelled at its right end outside the plot. The score axis
// always runs up to 1 from 0.5, or from lower down when a score lies lower,
// so that the plots of two rows can be compared by eye.
class PassScoresPlot : public ToolTipChart {
    Q_DECLARE_TR_FUNCTIONS(niteiru::PassScoresPlot)

public:
    // Writes a score as the rows do, or a number of passes in words.
    using ScoreText = std::function<QString(double score)>;
    using PassesText = std::function<QString(int passes)>;

    // Where the plot puts its parts, worked out from the font and the scores
    // before anything is drawn.
    struct Layout {
        // Scores run from `lowest` on the bottom edge up to 1 on the top edge,
        // pass counts from 0 on the left edge to the last on the right edge;
        // the axes lie along the left and bottom edges.
        QRectF plot;
        double lowest = 0.5;
        // The scores and the pass counts that the axes mark with a tick.
        std::vector<double> scoreTicks;
        std::vector<int> passTicks;
        // Every text the plot writes: the axes' titles, the ticks' labels and
        // the mark's label, none over another.
        std::vector<ChartLabel> labels;
    };

    // `scores`: element p is the score after p passes; `currentPasses` is the
    // pass count now.
    PassScoresPlot(std::vector<double> scores, int currentPasses, ScoreText scoreText,
                   PassesText passesText);

    [[nodiscard]] QSize size(const QFont& font) const override;
    void paint(QPainter& painter, const QRect& area, const QPalette& palette) const override;
    [[nodiscard]] QString name() const override;
    [[nodiscard]] QString description() const override;

    // The layout that `paint` draws in `area` with `font`. The labels stand
    // apart and inside the area whenever the area is at least size(font).
    [[nodiscard]] Layout layout(const QFont& font, const QRect& area) const;

    // Draws the axes with their ticks and labels and the mark's dashed line,
    // as `paint` does, in the palette's tool tip text colour.
    void paintFrame(QPainter& painter, const Layout& parts, const QPalette& palette) const;
    // Where the score after `passes` passes lies in the plot of `parts`.
    [[nodiscard]] QPointF pointAt(const Layout& parts, int passes, double score) const;

private:
    std::vector<double> m_scores;
    int m_currentPasses;
    ScoreText m_scoreText;
    PassesText m_passesText;
};

} // namespace niteiru
