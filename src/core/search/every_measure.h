#pragma once

#include "bitmap.h"
#include "score_range.h"
#include "search/best_offsets.h"
#include "search/offset_search.h"
#include "search/search_profile.h"
#include "search/search_surface.h"

#include <array>
#include <cstddef>
#include <vector>

namespace niteiru {

// Every measure of the search, in the order the program lists them.
inline constexpr std::array<SearchMeasure, 3> EveryMeasure{SearchMeasure::sad, SearchMeasure::ssd,
                                                           SearchMeasure::zncc};

// Where `measure` stands in EveryMeasure; EveryMeasure.size() for none.
[[nodiscard]] constexpr std::size_t measureIndex(SearchMeasure measure) {
    std::size_t index = 0;
    while (index < EveryMeasure.size() && EveryMeasure.at(index) != measure) {
        ++index;
    }
    return index;
}

// Something of each measure, addressed by the measure.
template <typename Value> class ByMeasure {
public:
    [[nodiscard]] const Value& operator[](SearchMeasure measure) const {
        return m_values.at(measureIndex(measure));
    }
    [[nodiscard]] Value& operator[](SearchMeasure measure) {
        return m_values.at(measureIndex(measure));
    }

private:
    std::array<Value, EveryMeasure.size()> m_values{};
};

// One search of the picture in every measure: the sides as compared, each
// measure's value at every offset, the range that the scores of the measure
// in use lie in, the best offsets of each measure, and the scores through
// the best offset of the measure in use at no pass and at the pass count.
struct SearchOutcome {
    // The settings searched with; their measure is the one in use, which the
    // range and the profiles follow.
    SearchSettings settings;
    SearchSides sides;
    SearchSurface sad;
    SearchSurface ssd;
    SearchSurface zncc;
    ScoreRange range;
    ByMeasure<std::vector<RankedOffset>> best;
    ScoreProfile profile;
    ScoreProfile unsmoothedProfile;
};

// Searches `picture` with `settings` in all three measures, keeping the
// `listed` best offsets of each; the settings' measure is the one in use.
// Throws as the search and bestOffsets do.
[[nodiscard]] SearchOutcome searchEveryMeasure(const TBitmap& picture,
                                               const SearchSettings& settings, int listed);

// The surface of `measure` in `outcome`.
[[nodiscard]] const SearchSurface& surfaceOf(const SearchOutcome& outcome, SearchMeasure measure);

// The best offsets of the measure in use.
[[nodiscard]] const std::vector<RankedOffset>& bestInUse(const SearchOutcome& outcome);

// The score of a best offset of `measure`: the row's score of its sum for the
// sums, the correlation itself for the correlation.
[[nodiscard]] double listedScore(const SearchOutcome& outcome, SearchMeasure measure,
                                 const RankedOffset& ranked);

// Where the template comes from on the picture: its own region, or else the
// tile of its row. Throws std::out_of_range for a template row outside the
// tiles without a region.
[[nodiscard]] TemplateRegion templateRegionOf(const SearchSettings& settings);

// Where the template's own place lies, as the offset of its top left pixel.
// Throws as templateRegionOf does.
[[nodiscard]] Offset ownOffset(const SearchSettings& settings);

} // namespace niteiru
