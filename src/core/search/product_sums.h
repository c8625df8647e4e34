#pragma once

#include "search/search_method.h"
#include "search/search_operands.h"

#include <cstdint>
#include <functional>

namespace niteiru {

// Sum of the template's values, and of their squares.
struct TemplateSums {
    std::uint64_t values = 0;
    std::uint64_t squares = 0;
};

[[nodiscard]] TemplateSums templateSums(const SearchOperands& operands);

// The sums that the measures other than the sum of absolute differences are
// made of, each exact, for offset rows first … end - 1: offset (x, y) at index
// (y - first) * across + x.
struct ProductBand {
    int first = 0;
    int end = 0;
    int across = 0;
    // The sum over the template's pixels of picture value times template
    // value, the sum of the patch's values and the sum of their squares.
    const std::uint64_t* products = nullptr;
    const std::uint32_t* patchSums = nullptr;
    const std::uint64_t* patchSquares = nullptr;
};

// Hands every offset row to `take` once, in bands of consecutive rows, worked
// out as `method` says with a kernel that the caller has made sure runs here.
// Bands may be handed over on several threads at once; what a band points to
// is valid during its call only. Throws what `take` throws.
void forEachProductBand(const SearchOperands& operands, const SearchMethod& method,
                        const std::function<void(const ProductBand&)>& take);

// Whether the discrete Fourier transform finds the sums of products of these
// operands faster than the kernel's direct loops.
[[nodiscard]] bool dftIsFaster(const SearchOperands& operands, SearchKernel kernel);

} // namespace niteiru
