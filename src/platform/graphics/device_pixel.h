#pragma once

#include "color.h"

#include <cstdint>

namespace niteiru {

// A pfDevice pixel: blue, green, red, then a byte written as 255, so that a row
// reads as opaque 32-bit RGB.
inline void writeDevicePixel(std::uint8_t* pixel, TRgb color) {
    pixel[0] = color.blue;
    pixel[1] = color.green;
    pixel[2] = color.red;
    pixel[3] = 255;
}

[[nodiscard]] inline TRgb readDevicePixel(const std::uint8_t* pixel) {
    return {pixel[2], pixel[1], pixel[0]};
}

} // namespace niteiru
