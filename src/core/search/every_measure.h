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

// One search of the picture in every measure: the sides as compared, the sum
// of absolute differences at every offset with the range its scores lie in,
// the best offsets of each measure, and the scores through the best offset of
// the sums at no pass and at the pass count.
struct SearchOutcome {
    SearchSettings settings;
    SearchSides sides;
    SearchSurface sad;
    ScoreRange range;
    ByMeasure<std::vector<RankedOffset>> best;
    ScoreProfile profile;
    ScoreProfile unsmoothedProfile;
};

// Searches `picture` with `settings` (its measure aside: all three are
// searched), keeping the `listed` best offsets of each measure. Throws as the
// search and bestOffsets do.
[[nodiscard]] SearchOutcome searchEveryMeasure(const TBitmap& picture,
                                               const SearchSettings& settings, int listed);

// The score of a best offset of `measure`: the row's score of its sum for the
// sums, the correlation itself for the correlation.
[[nodiscard]] double listedScore(const SearchOutcome& outcome, SearchMeasure measure,
                                 const RankedOffset& ranked);

// Where the template's own tile lies, as the offset of its top left pixel.
// Throws std::out_of_range for a template row outside the tiles.
[[nodiscard]] Offset ownOffset(const SearchSettings& settings);

} // namespace niteiru
