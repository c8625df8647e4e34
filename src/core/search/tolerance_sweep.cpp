/*
 * Measures how well each search measure still singles out the template's own place as one
 * disturbance grows. sweepTolerance checks the whole request, then for each step takes a value
 * from sweepValue, puts it into a copy of the settings and builds the two sides once. Each of the
 * three measures searches those same sides, and toleranceOn reduces its surface to the score at
 * the own place and the best score elsewhere. The own place is worked out once, from the
 * undisturbed settings.
 */
#include "search/tolerance_sweep.h"

#include "errors.h"
#include "search/match_detection.h"
#include "search/picture_disturbance.h"
#include "search/template_sampling.h"
#include "tiles.h"

#include <cmath>
#include <string>

namespace niteiru {

namespace {

bool isWhole(double value) {
    return std::floor(value) == value;
}

// Checking the two ends is enough, since the values between them stay in range, also when rounded
// between whole ends. The negated comparison refuses NaN.
void checkEnd(const ToleranceSweep& sweep, double end) {
    const DisturbanceRange range = rangeOf(sweep.disturbance);
    if (!(end >= range.least && end <= range.most)) {
        throw EInvalidGraphicOperation("A sweep cannot reach " + std::to_string(end));
    }
    if (sweep.disturbance == Disturbance::brightness && !isWhole(end)) {
        throw EInvalidGraphicOperation("Brightness is shifted by whole gray levels only");
    }
}

// Called by sweepTolerance as well as toleranceOn, so that a bad limit fails before the first
// search instead of after it.
void checkOverlapLimit(double limit) {
    if (!(limit >= 0.0 && limit <= 1.0)) {
        throw EInvalidGraphicOperation("An overlap limit is from 0 to 1");
    }
}

// The top left pixel of the rectangle the template is taken from, where it
// would score 1 undisturbed.
Offset ownPlaceOf(const SearchSettings& settings) {
    if (settings.region) {
        return {settings.region->x, settings.region->y};
    }
    // Tiles are numbered along the rows: with 10 columns, tile 23 would be in column 3 of row 2.
    const int tile = settings.templateRow;
    return {TileSize * (tile % TileColumns), TileSize * (tile / TileColumns)};
}

SearchSettings disturbed(const ToleranceSweep& sweep, double value) {
    SearchSettings settings = sweep.settings;
    switch (sweep.disturbance) {
    case Disturbance::contrast:
        settings.contrastGain = value;
        break;
    case Disturbance::rotation:
        settings.turnDegrees = value;
        break;
    case Disturbance::scale:
        settings.scale = value;
        break;
    case Disturbance::brightness:
        // The cast loses nothing, as sweepValue has already rounded brightness.
        settings.brightness = static_cast<int>(value);
        break;
    case Disturbance::noise:
        settings.noise = value;
        break;
    }
    return settings;
}

} // namespace

DisturbanceRange rangeOf(Disturbance disturbance) {
    switch (disturbance) {
    case Disturbance::contrast:
        return {LeastContrastGain, 1.0, MostContrastGain};
    case Disturbance::rotation:
        return {-MostTurnDegrees, 0.0, MostTurnDegrees};
    case Disturbance::scale:
        return {LeastTemplateScale, 1.0, MostTemplateScale};
    case Disturbance::brightness:
        return {-MostBrightnessShift, 0.0, MostBrightnessShift};
    case Disturbance::noise:
        return {0.0, 0.0, MostNoise};
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

const MeasureTolerance& ToleranceStep::of(SearchMeasure measure) const {
    switch (measure) {
    case SearchMeasure::sad:
        return sad;
    case SearchMeasure::ssd:
        return ssd;
    case SearchMeasure::zncc:
        return zncc;
    }
    return sad;
}

double sweepValue(const ToleranceSweep& sweep, int step) {
    if (step < 0 || step >= sweep.steps) {
        throw EInvalidGraphicOperation("No step " + std::to_string(step) + " in a sweep of " +
                                       std::to_string(sweep.steps));
    }
    double value = sweep.from;
    // The last step returns `to` itself, as the formula could miss it by a rounding error and
    // leave the range. A sweep of one step stays at `from` and never reaches the division by steps
    // - 1.
    if (step > 0 && step == sweep.steps - 1) {
        value = sweep.to;
    } else if (step > 0) {
        value = sweep.from + (sweep.to - sweep.from) * step / (sweep.steps - 1);
    }
    // Close steps can round to the same value, and each is still worked out: 0 to 2 in 5 steps
    // gives 0, 1, 1, 2, 2.
    return sweep.disturbance == Disturbance::brightness ? std::round(value) : value;
}

MeasureTolerance toleranceOn(const SearchSurface& surface, Offset own, double overlapLimit) {
    checkOverlapLimit(overlapLimit);
    MeasureTolerance tolerance;
    tolerance.ownScore = surface.score(own);
    const MatchBox ownBox{own, surface.templateWidth(), surface.templateHeight()};
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const MatchBox box{{x, y}, surface.templateWidth(), surface.templateHeight()};
            // An overlap equal to the limit still counts as elsewhere, so at limit 1 even the own
            // place does. At 0.5, a 10 x 10 box moved 2 columns overlaps by 80 / 120 and is passed
            // over; moved 4, by 60 / 140, it counts.
            if (intersectionOverUnion(box, ownBox) > overlapLimit) {
                continue;
            }
            const double score = surface.score({x, y});
            // A higher score is better whatever the measure. The strict comparison keeps the first
            // of equal scores in row order, and the score and its offset are set together.
            if (!tolerance.bestElsewhere || score > *tolerance.bestElsewhere) {
                tolerance.bestElsewhere = score;
                tolerance.bestElsewhereAt = Offset{x, y};
            }
        }
    }
    return tolerance;
}

ToleranceSweepResult sweepTolerance(const TBitmap& picture, const ToleranceSweep& sweep,
                                    std::stop_token stop, const ToleranceStepDone& stepDone) {
    if (sweep.steps < 1 || sweep.steps > MostSweepSteps) {
        throw EInvalidGraphicOperation("A sweep takes 1 to " + std::to_string(MostSweepSteps) +
                                       " steps, not " + std::to_string(sweep.steps));
    }
    checkEnd(sweep, sweep.from);
    checkEnd(sweep, sweep.to);
    checkOverlapLimit(sweep.overlapLimit);
    const Offset own = ownPlaceOf(sweep.settings);

    ToleranceSweepResult result;
    for (int step = 0; step < sweep.steps; ++step) {
        ToleranceStep done;
        done.value = sweepValue(sweep, step);
        if (stop.stop_requested()) {
            result.stopped = true;
            return result;
        }
        // Made once per step, so the three measures are compared on identical pixels.
        const SearchSides sides = searchSides(picture, disturbed(sweep, done.value));
        for (const SearchMeasure measure :
             {SearchMeasure::sad, SearchMeasure::ssd, SearchMeasure::zncc}) {
            // Returning here drops the step under way, so the result holds only steps with all
            // three measures.
            if (stop.stop_requested()) {
                result.stopped = true;
                return result;
            }
            const SearchSurface surface = searchSurface(sides.picture, sides.templ, measure);
            // A reference into `done`, so the assignment below fills that measure's field.
            MeasureTolerance& tolerance = measure == SearchMeasure::sad   ? done.sad
                                          : measure == SearchMeasure::ssd ? done.ssd
                                                                          : done.zncc;
            tolerance = toleranceOn(surface, own, sweep.overlapLimit);
        }
        result.steps.push_back(done);
        if (stepDone) {
            // The argument refers into the result's vector, which a later push_back may move: a
            // callback that wants to keep the step must copy it.
            stepDone(result.steps.back());
        }
    }
    // A stop requested after the last measure has begun changes nothing: the sweep is complete and
    // `stopped` stays false.
    return result;
}

} // namespace niteiru
