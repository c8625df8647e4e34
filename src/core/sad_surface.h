#pragma once

#include "bitmap.h"
#include "offset_surface.h"

#include <cstdint>
#include <vector>

namespace niteiru {

// The loops that can work out a surface of sums: each gives the same numbers.
// `plain` is ordinary C++ for any processor; the others use the processor's
// own sum of absolute differences over 8 bytes (psadbw) on 16, 32 or 64 bytes
// at once.
enum class SadKernel { plain, sse2, avx2, avx512bw };

// Whether this build on this processor can run `kernel`.
[[nodiscard]] bool sadKernelRuns(SadKernel kernel);

// Every kernel that runs here, `plain` first, the fastest last.
[[nodiscard]] std::vector<SadKernel> runnableSadKernels();

// The sum of absolute differences of the template against the picture's patch
// of its size at every offset where it lies wholly on the picture: surface
// value (x, y) = sum over the template's pixels (i, j) of
// |picture(x + i, y + j) - template(i, j)|, both read as stored, at most
// 40 * 40 * 255. The picture may have any size from the template's up; the
// template is TileSize x TileSize. Neither bitmap is detached. Throws
// EInvalidGraphicOperation unless both are 8-bit and of those sizes.
[[nodiscard]] OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ);

// The same with the loops of `kernel`; throws EInvalidGraphicOperation as
// above and when the kernel does not run here.
[[nodiscard]] OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ,
                                                      SadKernel kernel);

} // namespace niteiru
