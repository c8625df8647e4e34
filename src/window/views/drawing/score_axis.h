#pragma once

#include "score_range.h"

#include <vector>

namespace niteiru {

// The score axis that the charts share: from a bottom, a whole number of
// steps of 0.05, up to 1, with a tick at every so many steps.
namespace score_axis {

inline constexpr int StepsPerUnit = ScoreStepsPerUnit;

// The bottom of an axis that takes in every one of `scores`, in steps: the
// lowest score rounded down to a step, at most `highest` steps and at least
// none.
[[nodiscard]] int bottomSteps(const std::vector<double>& scores, int highest);

// The finest step between ticks, in steps of 0.05, whose labels stand at
// least `apart` pixels from one another on an axis `height` pixels high that
// runs from `bottom` steps to 1; first among those that tick the bottom too,
// so that both ends are written where they can be.
[[nodiscard]] int tickStep(double height, int bottom, double apart);

// The scores from `bottom` steps up to 1 that are whole numbers of `step`.
[[nodiscard]] std::vector<double> ticks(int bottom, int step);

} // namespace score_axis

} // namespace niteiru
