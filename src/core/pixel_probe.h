#pragma once

#include "bitmap.h"

#include <array>
#include <cstdint>
#include <optional>

namespace niteiru {

// The last smoothing pass at one pixel: its 3 x 3 neighbourhood of stored
// values before the pass, row by row, weighted by SmoothKernel, and what the
// pass made of them.
struct LastPassArithmetic {
    std::array<std::uint8_t, 9> neighbourhood{};
    // The neighbourhood times the weights, added up.
    int weightedSum = 0;
    // The weighted sum divided by the kernel's divisor, cut toward zero.
    std::uint8_t result = 0;
};

// One pixel of one side of a comparison, as compared.
struct SideProbe {
    // The value the bitmap stores, and the gray level its colour table gives it.
    std::uint8_t stored = 0;
    std::uint8_t gray = 0;
    // The passes this side had; 0 when it was not smoothed.
    int passes = 0;
    // Whether the pixel lies on the bitmap's outer ring, which no pass changes.
    bool onRing = false;
    // The last pass at this pixel: only for an inner pixel of a smoothed side.
    std::optional<LastPassArithmetic> lastPass;
};

// Pixel (x, y) of `captured`, a gray work bitmap before any pass, after
// `passes` passes as runSmoothingPasses makes them. Throws
// EInvalidGraphicOperation for a place outside the bitmap, and as the passes do.
[[nodiscard]] SideProbe probeSide(const TBitmap& captured, int passes, int x, int y);

// The same pixel of a tile and the template, and its part in their sum of
// absolute differences.
struct PixelProbe {
    int x = 0;
    int y = 0;
    SideProbe templ;
    SideProbe tile;
    // |tile - template| of the stored values, as the sum adds it.
    int difference = 0;
};

// Pixel (x, y) of the tile and the template, both as captured, after the
// passes that each side had. Throws as probeSide does.
[[nodiscard]] PixelProbe probePixel(const TBitmap& capturedTile, int tilePasses,
                                    const TBitmap& capturedTemplate, int templatePasses, int x,
                                    int y);

} // namespace niteiru
