#pragma once

#include "tool_tip_chart.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace niteiru {

// How the tiles' scores spread from 0 to 1: a bar for each part of 0.02, as
// high as the tiles it holds and coloured as the score map colours its
// scores, with the 0.9 line of the mark dashed and labelled, the scores 0, 0.5
// and 1 under it and the highest count beside it.
class ScoreHistogramChart : public ToolTipChart {
    Q_DECLARE_TR_FUNCTIONS(niteiru::ScoreHistogramChart)

public:
    // The number of parts of 0 .. 1.
    static constexpr int Parts = 50;

    // `counts`: the tiles in each part, as scoreHistogram counts them;
    // `decimalSeparator` the one the rows write.
    ScoreHistogramChart(std::vector<int> counts, std::string decimalSeparator);

    [[nodiscard]] QSize size(const QFont& font) const override;
    void paint(QPainter& painter, const QRect& area, const QPalette& palette) const override;
    [[nodiscard]] QString name() const override;
    [[nodiscard]] QString description() const override;

private:
    [[nodiscard]] QString score(double value) const;

    std::vector<int> m_counts;
    std::string m_decimalSeparator;
};

} // namespace niteiru
