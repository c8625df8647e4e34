#pragma once

#include "tool_tip_chart.h"

#include <QCoreApplication>

#include <functional>
#include <vector>

namespace niteiru {

// A pair's score plotted against the number of smoothing passes: one point
// per pass count from none to the last, joined by a line, the 0.9 line of the
// mark dashed and labelled, the current pass count marked with a ring and a
// line down to the axis, the pass counts 0, 10 and 20 under it and the scores
// at its top, its bottom and the mark beside it.
class PassScoresPlot : public ToolTipChart {
    Q_DECLARE_TR_FUNCTIONS(niteiru::PassScoresPlot)

public:
    // Writes a score as the rows do, or a number of passes in words.
    using ScoreText = std::function<QString(double score)>;
    using PassesText = std::function<QString(int passes)>;

    // `scores`: element p is the score after p passes; `currentPasses` is the
    // pass count now.
    PassScoresPlot(std::vector<double> scores, int currentPasses, ScoreText scoreText,
                   PassesText passesText);

    [[nodiscard]] QSize size(const QFont& font) const override;
    void paint(QPainter& painter, const QRect& area, const QPalette& palette) const override;
    [[nodiscard]] QString name() const override;
    [[nodiscard]] QString description() const override;

    // The scores that the vertical axis runs from and to: multiples of 0.05
    // around every score and the mark, at least 0.1 apart, within 0 .. 1.
    [[nodiscard]] double lowest() const { return m_lowest; }
    [[nodiscard]] double highest() const { return m_highest; }

private:
    std::vector<double> m_scores;
    int m_currentPasses;
    ScoreText m_scoreText;
    PassesText m_passesText;
    double m_lowest = 0.0;
    double m_highest = 1.0;
};

} // namespace niteiru
