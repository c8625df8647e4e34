#pragma once

#include "drawing/score_scale.h"
#include "search/every_measure.h"

namespace niteiru {

// How many best offsets the search view lists for each measure.
inline constexpr int ListedOffsets = 10;

// The scale that the search's views colour the sums' scores with: over the
// range the outcome's scores lie in.
[[nodiscard]] ScoreScale scoreScaleOf(const SearchOutcome& outcome);

} // namespace niteiru
