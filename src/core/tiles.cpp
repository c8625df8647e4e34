/*
 * Cuts the picture into a fixed grid and copies single cells out of it. Callers pass the
 * rectangles from makeTileRects back in with an index, and captureTemplate builds on captureTile,
 * adding optional smoothing.
 */
#include "tiles.h"

#include "block_copy.h"
#include "errors.h"
#include "smoothing.h"

#include <string>

namespace niteiru {

TileRects makeTileRects() {
    TileRects rects{};
    std::size_t index = 0;
    for (int top = 0; top < PictureHeight; top += TileSize) {
        for (int left = 0; left < PictureWidth; left += TileSize) {
            // Twelve rows of nine fill the 108 entries exactly; index 10, for example, gets left
            // 40, top 40.
            rects[index++] = Bounds(left, top, TileSize, TileSize);
        }
    }
    return rects;
}

void captureTile(const TBitmap& source, const TileRects& rects, int index, TBitmap& tile) {
    if (index < 0 || index >= TileCount) {
        throw EInvalidGraphicOperation("Tile " + std::to_string(index) + " does not exist");
    }
    const TRect& rect = rects[static_cast<std::size_t>(index)];
    copyRegion(source, rect.Left, rect.Top, tile);
}

bool captureTemplate(const TBitmap& source, const TileRects& rects, int itemIndex,
                     bool smoothTemplate, int passes, TBitmap& templ) {
    if (itemIndex == -1) {
        return false;
    }
    // Made apart and taken over whole, so that a failure part-way leaves the
    // template that was.
    TBitmap captured = templ;
    // An index such as -2 or 108 throws here, before templ has been touched.
    captureTile(source, rects, itemIndex, captured);
    if (smoothTemplate) {
        runSmoothingPasses(captured, passes);
    }
    templ.Assign(captured);
    return true;
}

} // namespace niteiru
