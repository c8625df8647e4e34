/*
 * Runs one search of a picture in all three measures and gathers what the view shows of it.
 * searchEveryMeasure() fills the outcome in order: the sides, the surfaces, the best offsets, then
 * the colour scale and profiles of the measure in use. The other functions read an outcome or work
 * out the template's place from the settings.
 */
#include "search_outcome.h"

#include "search/search_measures.h"
#include "tiles.h"

namespace niteiru {

namespace {

std::vector<double> everyScore(const SearchSurface& surface) {
    std::vector<double> scores;
    // Widened before multiplying, so that the product is not formed in int.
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

SearchOutcome searchEveryMeasure(const TBitmap& picture, const SearchSettings& settings) {
    SearchOutcome outcome;
    outcome.settings = settings;
    outcome.sides = searchSides(picture, outcome.settings);
    outcome.sad = searchSurface(outcome.sides.picture, outcome.sides.templ, SearchMeasure::sad);
    outcome.best[0] = bestOffsets(outcome.sad, ListedOffsets);
    outcome.ssd = searchSurface(outcome.sides.picture, outcome.sides.templ, SearchMeasure::ssd);
    outcome.zncc = searchSurface(outcome.sides.picture, outcome.sides.templ, SearchMeasure::zncc);
    outcome.best[1] = bestOffsets(outcome.ssd, ListedOffsets);
    outcome.best[2] = bestOffsets(outcome.zncc, ListedOffsets);
    // The tint, the rings and the profile follow the measure in use.
    const SearchSurface& chosen = surfaceOf(outcome, settings.measure);
    outcome.scale = scoreScaleFor(everyScore(chosen));
    // The enum's value is the index into `best`, so the two orders must agree. front() needs a
    // list with at least one offset.
    const Offset through = outcome.best[static_cast<std::size_t>(settings.measure)].front().offset;
    outcome.profile = scoreProfile(chosen, through);
    SearchSettings unsmoothed = outcome.settings;
    unsmoothed.comparison.passes = 0;
    // Searched again without passes but read through the same offset, so that the two profiles can
    // be compared point by point.
    outcome.unsmoothedProfile = scoreProfile(searchPicture(picture, unsmoothed), through);
    return outcome;
}

double listedScore(const SearchOutcome& outcome, SearchMeasure measure,
                   const RankedOffset& ranked) {
    switch (measure) {
    case SearchMeasure::sad:
        // Looked up by offset, so `ranked` must come from this same outcome.
        return outcome.sad.score(ranked.offset);
    case SearchMeasure::ssd:
        return ssdScore(static_cast<std::uint32_t>(ranked.value));
    case SearchMeasure::zncc:
        break;
    }
    return ranked.value;
}

const std::vector<RankedOffset>& bestInUse(const SearchOutcome& outcome) {
    return outcome.best[static_cast<std::size_t>(outcome.settings.measure)];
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
    return outcome.sad;
}

TemplateRegion templateRegionOf(const SearchSettings& settings) {
    if (settings.region) {
        return *settings.region;
    }
    const int tile = settings.comparison.templateRow;
    // Tiles count along the rows: tile TileColumns + 1 is the second in the second row, so its
    // corner lies at x = TileSize, y = TileSize.
    return {TileSize * (tile % TileColumns), TileSize * (tile / TileColumns), TileSize, TileSize};
}

Offset ownOffset(const SearchSettings& settings) {
    const TemplateRegion region = templateRegionOf(settings);
    return {region.x, region.y};
}

} // namespace niteiru
