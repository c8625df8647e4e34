#pragma once

#include <cstdint>
#include <vector>

namespace niteiru::tools {

inline constexpr int SourcePictureWidth = 360;
inline constexpr int SourcePictureHeight = 480;

// The gray levels of the built-in picture, SourcePictureWidth per row, row 0 at
// the top. The picture is a screenshot of a small window with a grid of raised
// cells, turned a quarter turn clockwise so that it stands upright in the
// 360 x 480 frame. Integer arithmetic only: every build draws the same bytes.
[[nodiscard]] std::vector<std::uint8_t> generateSourcePicture();

// The built-in picture as a stored picture block: a length byte, the class name
// "TBitmap", the 4-byte little-endian length of the bitmap file and the bitmap
// file itself (8 bits per pixel, linear gray colour table, rows bottom-up).
[[nodiscard]] std::vector<std::uint8_t> generateSourcePictureBlock();

} // namespace niteiru::tools
