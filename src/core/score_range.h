#pragma once

#include <vector>

namespace niteiru {

// The views count scores in steps of 0.05, twenty to the unit: a score scale's
// ends and an axis's ticks lie on whole steps.
inline constexpr int ScoreStepsPerUnit = 20;

// The whole steps at or below `score`, and at or above it. Scores are
// quotients of whole sums, so one meant to lie on a step may miss it by a
// rounding error: a score within a billionth of a step counts as on it.
[[nodiscard]] int stepsAtOrBelow(double score);
[[nodiscard]] int stepsAtOrAbove(double score);

// A range of scores, `low` to `high`.
struct ScoreRange {
    double low = 0.0;
    double high = 1.0;

    bool operator==(const ScoreRange&) const = default;
};

// The range of `scores` rounded outward to whole steps, taking in the mark,
// widened to at least two steps (upward as far as 1, then downward) and kept
// within 0 .. 1.
[[nodiscard]] ScoreRange scoreRangeFor(const std::vector<double>& scores);

} // namespace niteiru
