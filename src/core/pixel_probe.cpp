#include "pixel_probe.h"

#include "errors.h"
#include "smoothing.h"

#include <cstdlib>

namespace niteiru {

namespace {

std::uint8_t storedAt(const TBitmap& bitmap, int x, int y) {
    return bitmap.constScanLine(y)[x];
}

// The gray level of a stored value: its colour table entry, which is gray in
// a gray work bitmap; the value itself where the table has no such entry.
std::uint8_t grayOf(const TBitmap& bitmap, std::uint8_t stored) {
    const std::vector<TRgb>& table = bitmap.colorTable();
    return stored < table.size() ? table[stored].green : stored;
}

bool onRing(const TBitmap& bitmap, int x, int y) {
    return x == 0 || y == 0 || x == bitmap.Width() - 1 || y == bitmap.Height() - 1;
}

LastPassArithmetic lastPassAt(const TBitmap& before, int x, int y) {
    LastPassArithmetic arithmetic;
    std::size_t index = 0;
    for (int row = y - 1; row <= y + 1; ++row) {
        for (int column = x - 1; column <= x + 1; ++column, ++index) {
            arithmetic.neighbourhood[index] = storedAt(before, column, row);
            arithmetic.weightedSum += arithmetic.neighbourhood[index] * SmoothKernel[index];
        }
    }
    arithmetic.result = static_cast<std::uint8_t>(arithmetic.weightedSum / SmoothDivisor);
    return arithmetic;
}

} // namespace

SideProbe probeSide(const TBitmap& captured, int passes, int x, int y) {
    if (x < 0 || y < 0 || x >= captured.Width() || y >= captured.Height()) {
        throw EInvalidGraphicOperation("Pixel outside the bitmap");
    }
    SideProbe probe;
    probe.passes = passes > 0 ? passes : 0;
    probe.onRing = onRing(captured, x, y);
    TBitmap smoothed(captured);
    if (probe.passes > 0 && !probe.onRing) {
        // The bitmap as the last pass found it, then that pass at this pixel.
        runSmoothingPasses(smoothed, probe.passes - 1);
        probe.lastPass = lastPassAt(smoothed, x, y);
        runSmoothingPasses(smoothed, 1);
    }
    probe.stored = storedAt(smoothed, x, y);
    probe.gray = grayOf(smoothed, probe.stored);
    return probe;
}

PixelProbe probePixel(const TBitmap& capturedTile, int tilePasses, const TBitmap& capturedTemplate,
                      int templatePasses, int x, int y) {
    PixelProbe probe;
    probe.x = x;
    probe.y = y;
    probe.templ = probeSide(capturedTemplate, templatePasses, x, y);
    probe.tile = probeSide(capturedTile, tilePasses, x, y);
    probe.difference = std::abs(int{probe.tile.stored} - int{probe.templ.stored});
    return probe;
}

} // namespace niteiru
