/*
 * Counts sums of differences into equal score bins in whole-number arithmetic, so no rounding
 * moves a score across an edge.
 */
#include "score_histogram.h"

#include <algorithm>
#include <cstddef>

namespace niteiru {

std::vector<int> scoreHistogram(const std::vector<std::int32_t>& sads, std::int32_t largestSad,
                                int bins) {
    if (bins < 1 || largestSad < 1) {
        return {};
    }
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    for (const std::int32_t sad : sads) {
        // score >= k / bins  <=>  sad * bins <= largestSad * (bins - k)
        const std::int64_t above = std::int64_t{largestSad} - std::clamp(sad, 0, largestSad);
        // With largestSad 1000 and 10 bins, sum 300 gives 7000 / 1000 = 7; sum 0 gives 10, held to
        // 9 below.
        const std::int64_t part = above * bins / largestSad;
        ++counts[static_cast<std::size_t>(std::min<std::int64_t>(part, bins - 1))];
    }
    return counts;
}

} // namespace niteiru
