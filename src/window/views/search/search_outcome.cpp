/*
 * Builds the colour scale from the range's low and high ends.
 */
#include "search/search_outcome.h"

namespace niteiru {

ScoreScale scoreScaleOf(const SearchOutcome& outcome) {
    return {outcome.range.low, outcome.range.high};
}

} // namespace niteiru
