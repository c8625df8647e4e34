#pragma once

#include "drawing/tool_tip_chart.h"
#include "search/search_outcome.h"

#include <QCoreApplication>
#include <QRectF>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace niteiru {

// The scores through the best offset, along its row and along its column,
// from 40 offsets before it to 40 after: at no pass dashed in gray, at the
// pass count in blue, the 0.9 line of the mark dashed; so that a learner
// sees smoothing widen the peak. Each plot has its score axis and its offset
// axis, with ticks, their labels and titles, as a row's plot has. Its
// description says the scores at the offset and five offsets to either
// side, in words.
class SearchProfileChart : public QWidget {
    Q_OBJECT

public:
    // How far to either side the description looks.
    static constexpr int SpokenDistance = 5;

    // Where the chart puts its parts, worked out from the font and the
    // scores before anything is drawn.
    struct Layout {
        // Along the row, then along the column. In each, scores run from
        // `lowest` on the bottom edge up to 1 on the top edge, offsets from
        // the best from -ProfileReach on the left edge to ProfileReach on the
        // right edge; the axes lie along the left and bottom edges.
        std::array<QRectF, 2> plots;
        double lowest = 0.8;
        // The scores and the offsets that the axes mark with a tick.
        std::vector<double> scoreTicks;
        std::vector<int> offsetTicks;
        // Every text the chart writes: each plot's heading, its axes' titles,
        // the ticks' labels and the mark's label, none over another.
        std::vector<ChartLabel> labels;
    };

    explicit SearchProfileChart(QWidget* parent = nullptr);

    void setOutcome(std::shared_ptr<const SearchOutcome> outcome, std::string decimalSeparator);

    // The layout that the chart draws in `area` with `font`, for scores whose
    // lowest is `lowestScore`, written with `decimalSeparator`. The labels
    // stand apart and inside the area whenever the area is at least
    // naturalSize(font).
    [[nodiscard]] static Layout layout(const QFont& font, const QRect& area, double lowestScore,
                                       const std::string& decimalSeparator);
    [[nodiscard]] static QSize naturalSize(const QFont& font);
    // The layout drawn now.
    [[nodiscard]] Layout layout() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QString describe() const;
    // The lowest score of either line, or 1 without an outcome.
    [[nodiscard]] double lowestScore() const;

    std::shared_ptr<const SearchOutcome> m_outcome;
    std::string m_separator = ".";
};

} // namespace niteiru
