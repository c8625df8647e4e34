#include "score_range.h"

#include "score.h"

#include <algorithm>
#include <cmath>

namespace niteiru {

namespace {

constexpr int NarrowestSteps = 2;
// Far wider than a rounding error of a quotient of whole sums and far
// narrower than the gap between two sums.
constexpr double OnAStep = 1e-9;

} // namespace

int stepsAtOrBelow(double score) {
    return static_cast<int>(std::floor(score * ScoreStepsPerUnit + OnAStep));
}

int stepsAtOrAbove(double score) {
    return static_cast<int>(std::ceil(score * ScoreStepsPerUnit - OnAStep));
}

ScoreRange scoreRangeFor(const std::vector<double>& scores) {
    const auto mark = static_cast<int>(std::lround(MarkedFrom * ScoreStepsPerUnit));
    int low = mark;
    int high = mark;
    for (const double score : scores) {
        low = std::min(low, stepsAtOrBelow(score));
        high = std::max(high, stepsAtOrAbove(score));
    }
    low = std::max(low, 0);
    high = std::min(high, ScoreStepsPerUnit);
    if (high - low < NarrowestSteps) {
        high = std::min(ScoreStepsPerUnit, low + NarrowestSteps);
        low = high - NarrowestSteps;
    }
    return {static_cast<double>(low) / ScoreStepsPerUnit,
            static_cast<double>(high) / ScoreStepsPerUnit};
}

} // namespace niteiru
