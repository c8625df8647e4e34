#include "search/every_measure.h"

#include "search/search_measures.h"
#include "tiles.h"

namespace niteiru {

namespace {

std::vector<double> everyScore(const SearchSurface& surface) {
    std::vector<double> scores;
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
    outcome.settings.measure = SearchMeasure::sad;
    outcome.sides = searchSides(picture, outcome.settings);
    outcome.sad = searchSurface(outcome.sides.picture, outcome.sides.templ, SearchMeasure::sad);
    outcome.range = scoreRangeFor(everyScore(outcome.sad));
    for (const SearchMeasure measure : EveryMeasure) {
        outcome.best[measure] =
            measure == SearchMeasure::sad
                ? bestOffsets(outcome.sad, listed)
                : bestOffsets(searchSurface(outcome.sides.picture, outcome.sides.templ, measure),
                              listed);
    }
    const Offset through = outcome.best[SearchMeasure::sad].front().offset;
    outcome.profile = scoreProfile(outcome.sad, through);
    SearchSettings unsmoothed = outcome.settings;
    unsmoothed.passes = 0;
    outcome.unsmoothedProfile = scoreProfile(searchPicture(picture, unsmoothed), through);
    return outcome;
}

double listedScore(const SearchOutcome& outcome, SearchMeasure measure,
                   const RankedOffset& ranked) {
    switch (measure) {
    case SearchMeasure::sad:
        return outcome.sad.score(ranked.offset);
    case SearchMeasure::ssd:
        return ssdScore(static_cast<std::uint32_t>(ranked.value));
    case SearchMeasure::zncc:
        break;
    }
    return ranked.value;
}

Offset ownOffset(const SearchSettings& settings) {
    const TRect tile = makeTileRects().at(static_cast<std::size_t>(settings.templateRow));
    return {tile.Left, tile.Top};
}

} // namespace niteiru
