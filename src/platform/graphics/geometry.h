#pragma once

#include <cstdint>

namespace niteiru {

// A rectangle in pixels; Right and Bottom lie just outside it.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    [[nodiscard]] constexpr std::int32_t width() const { return Right - Left; }
    [[nodiscard]] constexpr std::int32_t height() const { return Bottom - Top; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

[[nodiscard]] constexpr TRect Bounds(std::int32_t left, std::int32_t top, std::int32_t width,
                                     std::int32_t height) {
    return {left, top, left + width, top + height};
}

} // namespace niteiru
