#pragma once

#include "bitmap.h"
#include "score_scale.h"
#include "search/best_offsets.h"
#include "search/offset_search.h"
#include "search/search_profile.h"

#include <array>
#include <vector>

namespace niteiru {

// How many best offsets the search view lists for each measure.
inline constexpr int ListedOffsets = 10;

// Everything the search view shows of one search of the picture: the sides
// as compared, the sum of absolute differences at every offset with the
// scale its colours are spread over, the best offsets of each measure, and
// the scores through the best offset at no pass and at the pass count.
struct SearchOutcome {
    SearchSettings settings;
    SearchSides sides;
    SearchSurface sad;
    // The sums of squared differences and the correlations, at every offset.
    SearchSurface ssd;
    SearchSurface zncc;
    ScoreScale scale;
    // By SearchMeasure: sad, ssd, zncc.
    std::array<std::vector<RankedOffset>, 3> best;
    ScoreProfile profile;
    ScoreProfile unsmoothedProfile;
};

// Searches `picture` with `settings` in all three measures; the settings'
// measure is kept as the one the user works with. Throws as the search does.
[[nodiscard]] SearchOutcome searchEveryMeasure(const TBitmap& picture,
                                               const SearchSettings& settings);

// The score that the search's window gives a best offset of `measure`: the
// row's score of its sum for the sums, the correlation itself for the
// correlation.
[[nodiscard]] double listedScore(const SearchOutcome& outcome, SearchMeasure measure,
                                 const RankedOffset& ranked);

// The best offsets of the measure in use, which the tint, the rings and the
// profile go by.
[[nodiscard]] const std::vector<RankedOffset>& bestInUse(const SearchOutcome& outcome);

// The surface of `measure` in `outcome`.
[[nodiscard]] const SearchSurface& surfaceOf(const SearchOutcome& outcome, SearchMeasure measure);

// Where the template comes from on the picture: its own region, or else the
// tile of its row.
[[nodiscard]] TemplateRegion templateRegionOf(const SearchSettings& settings);

// Where the template's own place lies, as the offset of its top left pixel.
[[nodiscard]] Offset ownOffset(const SearchSettings& settings);

} // namespace niteiru
