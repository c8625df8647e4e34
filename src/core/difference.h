#pragma once

#include "bitmap.h"

#include <cstdint>

namespace niteiru {

// Where two gray work bitmaps differ: a gray work bitmap of the tile's size
// whose value at each pixel is |tile value - template value|. Shown through
// the inverted gray palette, a pixel is gray 255 - |difference|: white where
// the two agree, black where one is white and the other black. Throws
// EInvalidGraphicOperation unless both are 8-bit and the template is at least
// as large as the tile.
[[nodiscard]] TBitmap differenceBitmap(const TBitmap& tile, const TBitmap& templ);

// A difference bitmap stretched so that its largest value shows black: a gray
// work bitmap of its size whose value at each pixel is |d| * 255 / max|d|,
// rounded half up, where |d| is the difference's value there; all 0 (white)
// when the two agree everywhere. Shown, a pixel is gray 255 - that value.
struct StretchedDifference {
    TBitmap bitmap;
    // The largest |d|, 0 when the two agree; the stretch is 255 / largest.
    int largest = 0;
};
// `difference` as differenceBitmap makes it; throws EInvalidGraphicOperation
// unless it is 8-bit.
[[nodiscard]] StretchedDifference stretchedDifference(const TBitmap& difference);

// The largest sum of absolute differences that still gives a tile of this
// size the "#" mark, as the score and its marker decide it; -1 when not even
// a perfect match would get it. Throws EInvalidGraphicOperation for an empty
// tile or one too large to compare.
[[nodiscard]] std::int32_t markedSadLimit(int height, int width);

} // namespace niteiru
