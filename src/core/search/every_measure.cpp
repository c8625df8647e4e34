/*
 * Runs one template search in all three measures and gathers what is derived from it into one
 * outcome. The two sides are prepared once and shared by the measures; the score range and both
 * profiles then follow only the measure in the settings. The lookups below read a finished
 * outcome, or find the template's place from the settings alone.
 */
#include "search/every_measure.h"

#include "tiles.h"

#include <utility>

namespace niteiru {

namespace {

std::vector<double> everyScore(const SearchSurface& surface) {
    std::vector<double> scores;
    // Each factor is widened before multiplying, so the product is not formed in int.
    scores.reserve(static_cast<std::size_t>(surface.width()) *
                   static_cast<std::size_t>(surface.height()));
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            scores.push_back(surface.score({x, y}));
        }
    }
    return scores;
}

} // namespace

SearchOutcome searchEveryMeasure(const TBitmap& picture, const SearchSettings& settings,
                                 int listed) {
    SearchOutcome outcome;
    outcome.settings = settings;
    outcome.sides = searchSides(picture, outcome.settings);
    for (const SearchMeasure measure : EveryMeasure) {
        SearchSurface surface = searchSurface(outcome.sides.picture, outcome.sides.templ, measure);
        // Ranked before the switch, which moves the surface away.
        outcome.best[measure] = bestOffsets(surface, listed);
        switch (measure) {
        case SearchMeasure::sad:
            outcome.sad = std::move(surface);
            break;
        case SearchMeasure::ssd:
            outcome.ssd = std::move(surface);
            break;
        case SearchMeasure::zncc:
            outcome.zncc = std::move(surface);
            break;
        }
    }
    // A reference into the outcome, so it is taken only once the loop has filled the surfaces.
    const SearchSurface& inUse = surfaceOf(outcome, settings.measure);
    outcome.range = scoreRangeFor(everyScore(inUse));
    const Offset through = bestInUse(outcome).front().offset;
    outcome.profile = scoreProfile(inUse, through);
    SearchSettings unsmoothed = outcome.settings;
    unsmoothed.passes = 0;
    // A second search without passes, read through the smoothed search's best offset so that both
    // profiles cover the same place.
    outcome.unsmoothedProfile = scoreProfile(searchPicture(picture, unsmoothed), through);
    return outcome;
}

const SearchSurface& surfaceOf(const SearchOutcome& outcome, SearchMeasure measure) {
    switch (measure) {
    case SearchMeasure::sad:
        break;
    case SearchMeasure::ssd:
        return outcome.ssd;
    case SearchMeasure::zncc:
        return outcome.zncc;
    }
    // Reached for sad, and for a value outside the enumeration.
    return outcome.sad;
}

const std::vector<RankedOffset>& bestInUse(const SearchOutcome& outcome) {
    return outcome.best[outcome.settings.measure];
}

double listedScore(const SearchOutcome& outcome, SearchMeasure measure,
                   const RankedOffset& ranked) {
    return surfaceOf(outcome, measure).scoreOf(ranked.value);
}

TemplateRegion templateRegionOf(const SearchSettings& settings) {
    if (settings.region) {
        return *settings.region;
    }
    // A negative row, such as -1, becomes a huge index, so at() throws for it too. The tile is
    // copied because the container is a temporary.
    const TRect tile = makeTileRects().at(static_cast<std::size_t>(settings.templateRow));
    return {tile.Left, tile.Top, tile.width(), tile.height()};
}

Offset ownOffset(const SearchSettings& settings) {
    const TemplateRegion region = templateRegionOf(settings);
    return {region.x, region.y};
}

} // namespace niteiru
