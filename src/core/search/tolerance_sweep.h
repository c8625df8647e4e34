#pragma once

#include "bitmap.h"
#include "search/offset_search.h"
#include "search/offset_surface.h"
#include "search/search_surface.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace niteiru {

// What can be done to the template (or, for noise, to the picture) to see
// how far each measure still tells its own place from everything else.
enum class Disturbance { contrast, rotation, scale, brightness, noise };

// The values a disturbance takes: from `least` to `most`, `neutral` leaving
// the sides as they are; brightness takes whole gray levels only.
struct DisturbanceRange {
    double least = 0.0;
    double neutral = 0.0;
    double most = 0.0;
};
[[nodiscard]] DisturbanceRange rangeOf(Disturbance disturbance);

// A disturbance swept from `from` to `to` in `steps` evenly spaced values,
// both ends included (one step is `from` alone).
struct ToleranceSweep {
    Disturbance disturbance = Disturbance::contrast;
    double from = 1.0;
    double to = 1.0;
    int steps = 1;
    // The template, the passes, what is smoothed and the disturbances not
    // swept, as a search takes them; the measure and the swept disturbance's
    // own setting play no part.
    SearchSettings settings;
    // How much a box may overlap the template's own place (intersection over
    // union, 0 … 1) and still count as somewhere else.
    double overlapLimit = 0.5;
};

// How one measure tells the template's own place from the rest at a step.
struct MeasureTolerance {
    // The score (as SearchSurface::score gives it) where the template was
    // taken from.
    double ownScore = 0.0;
    // The best score of the offsets whose box overlaps the own place's by no
    // more than the limit, and the first of them best first, then by y, then
    // by x; none when every offset overlaps it by more.
    std::optional<double> bestElsewhere;
    std::optional<Offset> bestElsewhereAt;
};

// Every measure at one value of the disturbance.
struct ToleranceStep {
    // The value applied: for brightness rounded to whole gray levels.
    double value = 0.0;
    MeasureTolerance sad;
    MeasureTolerance ssd;
    MeasureTolerance zncc;

    [[nodiscard]] const MeasureTolerance& of(SearchMeasure measure) const;
};

// The most steps a sweep takes.
inline constexpr int MostSweepSteps = 100;

// The steps worked out, in order; fewer than asked when a stop was requested.
struct ToleranceSweepResult {
    std::vector<ToleranceStep> steps;
    bool stopped = false;
};

// The value of step `step` (0 … steps - 1): from + (to - from) step / (steps
// - 1), the last exactly `to`; for brightness rounded half away from zero.
// Throws EInvalidGraphicOperation for a step outside the sweep.
[[nodiscard]] double sweepValue(const ToleranceSweep& sweep, int step);

// Told of each step once it is done, on the thread that sweeps.
using ToleranceStepDone = std::function<void(const ToleranceStep&)>;

// The sweep over `picture` (as searchSides takes it): for each step, the
// sides made with the swept disturbance at the step's value, and each measure
// held against the picture at every offset. `stop` is looked at before each
// step and between the measures of a step: once a stop is requested the
// steps done so far come back with `stopped` set. `stepDone`, when given,
// hears of each step as it is done. Throws EInvalidGraphicOperation, before
// any step, for fewer than 1 step or more than MostSweepSteps, an end outside
// the disturbance's range (for brightness one that is not whole) and an
// overlap limit outside 0 … 1; and as searchSides throws for the settings.
[[nodiscard]] ToleranceSweepResult sweepTolerance(const TBitmap& picture,
                                                  const ToleranceSweep& sweep,
                                                  std::stop_token stop = {},
                                                  const ToleranceStepDone& stepDone = {});

// One measure's tolerance on a searched surface, for a template whose own
// place is `own`: the score there and the best elsewhere, as
// MeasureTolerance says. Throws EInvalidGraphicOperation for an own place off
// the surface or an overlap limit outside 0 … 1.
[[nodiscard]] MeasureTolerance toleranceOn(const SearchSurface& surface, Offset own,
                                           double overlapLimit);

} // namespace niteiru
