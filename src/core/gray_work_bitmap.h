#pragma once

#include "bitmap.h"
#include "palette.h"

namespace niteiru {

// The comparison works on gray work bitmaps: 8 bits per pixel whose colour
// table is the inverted gray palette, so that a stored value v shows as gray
// 255 - v. A picture copied in by colour therefore holds 255 minus its gray
// levels, and the smoothing and the score work on those values.

// Fills the record with the inverted gray palette: entry i is gray 255 - i.
void fillInvertedGrayPalette(TLogPalette& record);

// Makes `bitmap` a gray work bitmap of the given size with a palette of its
// own; every value 0 (white).
void makeGrayWorkBitmap(TBitmap& bitmap, int width, int height);

} // namespace niteiru
