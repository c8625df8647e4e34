#pragma once

#include "bitmap.h"

#include <cstdint>
#include <span>

namespace niteiru {

// Reads a stored picture block: a length byte, the class name "TBitmap", a
// 4-byte little-endian length and a BMP file that ends the block (40-byte
// header, colour table of biClrUsed entries right behind it, 0 meaning 256,
// pixel rows from bfOffBits on, which may leave a gap after the table: bottom-up,
// or top-down when biHeight is negative). Returns an 8-bit bitmap with the
// stored colour table and the stored values, row 0 at the top. Sides above
// 16384 pixels are refused.
//
// A file that does not begin with "BM" or whose biPlanes is not 1 throws
// EInvalidGraphic("Bitmap image is not valid"); every other malformation,
// bfOffBits pointing into the headers or the colour table among them, throws
// EInvalidGraphic with a message of its own. No byte outside `block` is read,
// and sizes are checked before anything is allocated.
[[nodiscard]] TBitmap decodePictureBlock(std::span<const std::uint8_t> block);

} // namespace niteiru
