#include "search/offset_search.h"

#include "block_copy.h"
#include "errors.h"
#include "gray_work_bitmap.h"
#include "search/picture_disturbance.h"
#include "smoothing.h"
#include "tiles.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace niteiru {

SearchSettings searchSettingsFor(const ComparisonSettings& comparison) {
    return {.templateRow = comparison.templateRow,
            .passes = comparison.passes,
            .smoothPicture = comparison.smoothTiles,
            .smoothTemplate = comparison.smoothTemplate};
}

SearchSides searchSides(const TBitmap& picture, const SearchSettings& settings) {
    if (settings.templateRow < 0 || settings.templateRow >= TileCount) {
        throw EInvalidGraphicOperation("No tile " + std::to_string(settings.templateRow));
    }
    if (picture.Width() < PictureWidth || picture.Height() < PictureHeight) {
        throw EInvalidGraphicOperation("The picture is smaller than its tiles");
    }
    SearchSides sides;
    makeGrayWorkBitmap(sides.picture, picture.Width(), picture.Height());
    copyRegion(picture, 0, 0, sides.picture);
    addGaussianNoise(sides.picture, settings.noise);

    makeGrayWorkBitmap(sides.templ, TileSize, TileSize);
    captureTemplate(picture, makeTileRects(), settings.templateRow, /*smoothTemplate=*/false, 0,
                    sides.templ);
    shiftBrightness(sides.templ, settings.brightness);

    if (settings.smoothPicture) {
        runSmoothingPasses(sides.picture, settings.passes);
    }
    if (settings.smoothTemplate) {
        runSmoothingPasses(sides.templ, settings.passes);
    }
    return sides;
}

SearchSurface searchPicture(const TBitmap& picture, const SearchSettings& settings) {
    const SearchSides sides = searchSides(picture, settings);
    return searchSurface(sides.picture, sides.templ, settings.measure);
}

TBitmap patchAt(const SearchSides& sides, Offset offset) {
    const TBitmap& picture = sides.picture;
    if (offset.x < 0 || offset.y < 0 || offset.x > picture.Width() - TileSize ||
        offset.y > picture.Height() - TileSize) {
        throw EInvalidGraphicOperation("No patch at " + std::to_string(offset.x) + ", " +
                                       std::to_string(offset.y));
    }
    TBitmap patch;
    makeGrayWorkBitmap(patch, TileSize, TileSize);
    for (int row = 0; row < TileSize; ++row) {
        const std::uint8_t* from = picture.constScanLine(offset.y + row) + offset.x;
        std::copy(from, from + TileSize, patch.ScanLine(row));
    }
    return patch;
}

} // namespace niteiru
