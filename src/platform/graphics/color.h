/*
 * Defines a colour as three plain bytes without padding, which the block copy counts on when it
 * compares whole tables with memcmp.
 */
#pragma once

#include <cstdint>

namespace niteiru {

struct TRgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const TRgb&, const TRgb&) = default;
};

inline constexpr TRgb clWhite{255, 255, 255};
inline constexpr TRgb clBlack{0, 0, 0};
inline constexpr TRgb clRed{255, 0, 0};

[[nodiscard]] constexpr TRgb grayLevel(std::uint8_t level) {
    return {level, level, level};
}

} // namespace niteiru
