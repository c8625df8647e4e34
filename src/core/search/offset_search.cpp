/*
 * Prepares the two gray bitmaps that a template search compares, and runs the search on them. The
 * settings pick a rectangle, the template is sampled from it and disturbed, the picture gets its
 * noise, and either side is then smoothed if asked. searchPicture drops the sides after its
 * search, while a caller of searchSides can keep them for patchAt.
 */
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

namespace {

// The rectangle the template is taken from.
TemplateRegion regionOf(const TBitmap& picture, const SearchSettings& settings) {
    // A given region wins over templateRow, which is then not checked at all.
    if (settings.region) {
        return *settings.region;
    }
    const int tile = settings.templateRow;
    if (tile < 0 || tile >= TileCount) {
        throw EInvalidGraphicOperation("No tile " + std::to_string(tile));
    }
    // The tile rectangles are made without looking at the picture, so its size is checked before
    // one is used.
    if (picture.Width() < PictureWidth || picture.Height() < PictureHeight) {
        throw EInvalidGraphicOperation("The picture is smaller than its tiles");
    }
    const TRect rect = makeTileRects()[static_cast<std::size_t>(tile)];
    return {rect.Left, rect.Top, rect.width(), rect.height()};
}

} // namespace

SearchSettings searchSettingsFor(const ComparisonSettings& comparison) {
    return {.templateRow = comparison.templateRow,
            .passes = comparison.passes,
            .smoothPicture = comparison.smoothTiles,
            .smoothTemplate = comparison.smoothTemplate};
}

SearchSides searchSides(const TBitmap& picture, const SearchSettings& settings) {
    const TemplateRegion region = regionOf(picture, settings);
    TBitmap clean;
    makeGrayWorkBitmap(clean, picture.Width(), picture.Height());
    copyRegion(picture, 0, 0, clean);

    SearchSides sides;
    sides.templ = sampledTemplate(clean, region, settings.turnDegrees, settings.scale);
    stretchContrast(sides.templ, settings.contrastGain);
    shiftBrightness(sides.templ, settings.brightness);

    // Noise goes into a copy, after the template was sampled from the clean bitmap, so it never
    // reaches the template. Smoothing comes later and so blurs the noise too.
    sides.picture = clean;
    addGaussianNoise(sides.picture, settings.noise);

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
    const int width = sides.templ.Width();
    const int height = sides.templ.Height();
    // The last valid x is picture width minus template width: 100 and 12 allow 0 to 88. A template
    // larger than the picture makes the limit negative, so every offset is refused.
    if (offset.x < 0 || offset.y < 0 || offset.x > picture.Width() - width ||
        offset.y > picture.Height() - height) {
        throw EInvalidGraphicOperation("No patch at " + std::to_string(offset.x) + ", " +
                                       std::to_string(offset.y));
    }
    TBitmap patch;
    makeGrayWorkBitmap(patch, width, height);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* from = picture.constScanLine(offset.y + row) + offset.x;
        std::copy(from, from + width, patch.ScanLine(row));
    }
    return patch;
}

} // namespace niteiru
