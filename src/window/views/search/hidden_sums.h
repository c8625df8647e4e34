#pragma once

#include "search/search_outcome.h"

#include <QString>

#include <cstddef>
#include <string>

namespace niteiru {

// What a listed best offset's two decimals hide: for the sums, where another
// offset the same measure lists writes the same score from another sum, the
// sum itself in a sentence ("Sum of absolute differences 1,234."); nothing
// where the score tells the offsets apart, and nothing for the correlation.
[[nodiscard]] QString hiddenSum(const SearchOutcome& outcome, SearchMeasure measure,
                                std::size_t row, const std::string& decimalSeparator);

} // namespace niteiru
