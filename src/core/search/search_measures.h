#pragma once

#include "bitmap.h"
#include "search/offset_surface.h"
#include "search/search_kernel.h"

#include <cstdint>

namespace niteiru {

// The sum of squared differences of the template against the picture's patch
// at every offset, read as sumOfAbsoluteDifferences reads them: at most
// LargestSsd. Takes and refuses bitmaps as sadSurface does.
[[nodiscard]] OffsetSurface<std::uint32_t> ssdSurface(const TBitmap& picture, const TBitmap& templ);
[[nodiscard]] OffsetSurface<std::uint32_t> ssdSurface(const TBitmap& picture, const TBitmap& templ,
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
                                                SearchKernel kernel);

// The largest sum of squared differences a template of a tile's size can have.
inline constexpr std::uint32_t LargestSsd = 40 * 40 * 255 * 255;

// 1 - ssd / LargestSsd, computed as similarityScore computes its score.
[[nodiscard]] double ssdScore(std::uint32_t ssd);

} // namespace niteiru
