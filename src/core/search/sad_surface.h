#pragma once

#include "bitmap.h"
#include "search/offset_surface.h"
#include "search/search_method.h"

#include <cstdint>

namespace niteiru {

// The sum of absolute differences of the template against the picture's patch
// of its size at every offset where it lies wholly on the picture: surface
// value (x, y) = sum over the template's pixels (i, j) of
// |picture(x + i, y + j) - template(i, j)|, both read as stored. The template
// may have any size from 1 x 1 up to the picture's (at most
// MostTemplatePixels pixels). Neither bitmap is detached. Throws
// EInvalidGraphicOperation unless both are 8-bit and of such sizes, and when
// the method's kernel does not run here. Without a method, the default
// search's: the kernel and the threads chosen at start.
[[nodiscard]] OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ);
[[nodiscard]] OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ,
                                                      const SearchMethod& method);

// The same sums as 64-bit values, as a SearchSurface holds them.
[[nodiscard]] OffsetSurface<std::uint64_t>
wideSadSurface(const TBitmap& picture, const TBitmap& templ, const SearchMethod& method);

// With the loops of `kernel`, on the default search's threads.
[[nodiscard]] OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ,
                                                      SearchKernel kernel);

} // namespace niteiru
