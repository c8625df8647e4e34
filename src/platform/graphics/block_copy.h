#pragma once

#include "bitmap.h"

namespace niteiru {

// Copies the width x height block at (sourceX, sourceY) of `source` to (x, y) of
// `destination`, colour by colour (SRCCOPY): each destination pixel of an 8-bit
// destination receives the index of its colour table's entry with the source
// pixel's colour, or the nearest entry (smallest squared RGB distance, lowest
// index on a tie) where none is equal. The block is clipped to both bitmaps;
// nothing outside either is read or written. A device destination receives the
// colours themselves. Destination and source may be one bitmap or share content:
// the block is read as the source was before the copy.
void BitBlt(TBitmap& destination, int x, int y, int width, int height, const TBitmap& source,
            int sourceX, int sourceY);

// The region copy: the block of `source` at (sourceX, sourceY) with the
// destination's size, into the destination at (0, 0).
void copyRegion(const TBitmap& source, int sourceX, int sourceY, TBitmap& destination);

} // namespace niteiru
