#pragma once

#include "score_range.h"

#include <QColor>

#include <vector>

namespace niteiru {

// The colour of a score from 0 to 1 on the scale that the program's views
// share: dark purple for 0 through blue and green to bright yellow for 1,
// evenly bright along the way and told apart by every kind of colour vision.
// Scores outside 0 .. 1 take the colour of the nearer end.
[[nodiscard]] QColor scoreColor(double score);

// The same colours spread over the scores from `low` to `high` alone, so that
// scores that lie close together still look apart: `low` takes the colour of
// 0, `high` that of 1, and a score outside them the colour of the nearer end.
// Every view that colours the same scores takes the same scale, so that their
// colours agree.
struct ScoreScale {
    double low = 0.0;
    double high = 1.0;

    [[nodiscard]] QColor color(double score) const;
};

// The scale over the core's scoreRangeFor(scores): their range rounded
// outward to multiples of 0.05, taking in the mark, at least 0.1 wide, within
// 0 .. 1.
[[nodiscard]] ScoreScale scoreScaleFor(const std::vector<double>& scores);

} // namespace niteiru
