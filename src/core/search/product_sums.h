#pragma once

#include "search/search_kernel.h"
#include "search/search_operands.h"

#include <cstdint>
#include <functional>

namespace niteiru {

// The sums that the measures other than the sum of absolute differences are
// made of, each exact, for the offsets of one offset row.
struct ProductRow {
    int y = 0;
    // For each offset x of the row: the sum over the template's pixels of
    // picture value times template value, at most 40 * 40 * 255 * 255; the sum
    // of the patch's values; the sum of their squares.
    const std::uint32_t* products = nullptr;
    const std::uint32_t* patch = nullptr;
    const std::uint32_t* patchSquares = nullptr;
};

// Sum of the template's values, and of their squares.
struct TemplateSums {
    std::uint32_t values = 0;
    std::uint32_t squares = 0;
};

[[nodiscard]] TemplateSums templateSums(const SearchOperands& operands);

// Hands the offset rows to `take` one by one from the top, worked out with
// the loops of `kernel`, which the caller has made sure run here. What a row
// points to is valid during its call only.
void forEachProductRow(const SearchOperands& operands, SearchKernel kernel,
                       const std::function<void(const ProductRow&)>& take);

} // namespace niteiru
