#pragma once

#include "bitmap.h"
#include "search/offset_surface.h"
#include "search/search_kernel.h"

#include <cstdint>

namespace niteiru {

// The sum of absolute differences of the template against the picture's patch
// of its size at every offset where it lies wholly on the picture: surface
// value (x, y) = sum over the template's pixels (i, j) of
// |picture(x + i, y + j) - template(i, j)|, both read as stored, at most
// 40 * 40 * 255. The picture may have any size from the template's up; the
// template is TileSize x TileSize. Neither bitmap is detached. Throws
// EInvalidGraphicOperation unless both are 8-bit and of those sizes. Worked
// out with the fastest kernel that runs here.
[[nodiscard]] OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ);

// The same with the loops of `kernel`; throws EInvalidGraphicOperation as
// above and when the kernel does not run here.
[[nodiscard]] OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ,
                                                      SearchKernel kernel);

} // namespace niteiru
