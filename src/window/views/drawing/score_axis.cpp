/*
 * Lays out a score axis in whole steps, so that ticks can be tested by integer remainder; only
 * ticks() turns steps back into scores.
 */
#include "drawing/score_axis.h"

#include <algorithm>
#include <iterator>

namespace niteiru::score_axis {

namespace {

// The steps between ticks the axis may take, finest first.
constexpr int TickSteps[] = {1, 2, 4, 5, 10};

} // namespace

int bottomSteps(const std::vector<double>& scores, int highest) {
    // Starting from `highest` caps the result and is also the answer when there are no scores.
    int bottom = highest;
    for (const double score : scores) {
        bottom = std::min(bottom, stepsAtOrBelow(score));
    }
    return std::max(bottom, 0);
}

int tickStep(double height, int bottom, double apart) {
    // From bottom 10, 100 pixels hold ten steps, so a step of 2 puts labels 20 pixels apart.
    const auto fits = [&](int step) { return height * step / (StepsPerUnit - bottom) >= apart; };
    for (const int step : TickSteps) {
        if (bottom % step == 0 && fits(step)) {
            return step;
        }
    }
    // No fitting step ticks the bottom, so that wish is dropped before the spacing is.
    for (const int step : TickSteps) {
        if (fits(step)) {
            return step;
        }
    }
    return *std::prev(std::end(TickSteps));
}

std::vector<double> ticks(int bottom, int step) {
    std::vector<double> ticks;
    for (int steps = bottom; steps <= StepsPerUnit; ++steps) {
        if (steps % step == 0) {
            ticks.push_back(static_cast<double>(steps) / StepsPerUnit);
        }
    }
    return ticks;
}

} // namespace niteiru::score_axis
