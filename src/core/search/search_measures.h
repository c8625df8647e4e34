#pragma once

#include "bitmap.h"
#include "search/offset_surface.h"
#include "search/search_method.h"

#include <cstdint>

namespace niteiru {

// The sum of squared differences of the template against the picture's patch
// at every offset, read as sumOfAbsoluteDifferences reads them: at most
// largestSsd of the template's size. Takes and refuses bitmaps as sadSurface
// does; without a method, the default search's.
[[nodiscard]] OffsetSurface<std::uint64_t> ssdSurface(const TBitmap& picture, const TBitmap& templ);
[[nodiscard]] OffsetSurface<std::uint64_t> ssdSurface(const TBitmap& picture, const TBitmap& templ,
                                                      const SearchMethod& method);
[[nodiscard]] OffsetSurface<std::uint64_t> ssdSurface(const TBitmap& picture, const TBitmap& templ,
                                                      SearchKernel kernel);

// The zero-mean normalised cross-correlation of the template with the
// picture's patch at every offset: the sum of the products of their values'
// deviations from their own means, over the square root of the product of the
// sums of their squared deviations; from -1 to 1, 1 wherever the patch is the
// template brightened or darkened and its contrast raised or lowered. Where
// the template or the patch is flat (every value alike) it has no deviation
// to correlate and the correlation is 0: a flat patch is no more like a
// pattern than anything else is. Worked out from exact integer sums: only the
// square root and the quotient round, and the result never passes -1 or 1.
// Takes and refuses bitmaps as sadSurface does.
[[nodiscard]] OffsetSurface<double> znccSurface(const TBitmap& picture, const TBitmap& templ);
[[nodiscard]] OffsetSurface<double> znccSurface(const TBitmap& picture, const TBitmap& templ,
                                                const SearchMethod& method);
[[nodiscard]] OffsetSurface<double> znccSurface(const TBitmap& picture, const TBitmap& templ,
                                                SearchKernel kernel);

// The largest sum of squared differences a template of this size can have.
[[nodiscard]] constexpr std::uint64_t largestSsd(int width, int height) {
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 255U * 255U;
}

// The largest sum of squared differences a template of a tile's size can have.
inline constexpr std::uint64_t LargestSsd = largestSsd(40, 40);

// 1 - ssd / largestSsd(width, height), computed as similarityScore computes
// its score; without a size, for a template of a tile's size.
[[nodiscard]] double ssdScore(std::uint64_t ssd, int width, int height);
[[nodiscard]] double ssdScore(std::uint64_t ssd);

} // namespace niteiru
