#pragma once

#include <cstdint>
#include <vector>

namespace niteiru {

// How many of the scores 1 - sad / largestSad fall in each of `bins` equal
// parts of 0 .. 1: part k holds the scores from k / bins up to, not
// including, (k + 1) / bins, and the last part holds 1 as well. Counted from
// the sums themselves, so that a score exactly on an edge falls where the
// score's own comparisons put it. Empty for bins < 1 or largestSad < 1; sums
// outside 0 .. largestSad count in the nearer end part.
[[nodiscard]] std::vector<int> scoreHistogram(const std::vector<std::int32_t>& sads,
                                              std::int32_t largestSad, int bins);

} // namespace niteiru
