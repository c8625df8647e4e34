#pragma once

#include "bitmap.h"
#include "comparison_settings.h"
#include "tile_comparison.h"
#include "tiles.h"

#include <string>

namespace niteiru {

// What a row of the list is compared from: the source picture and its tiles,
// the template as it is compared, and the settings of this moment. It refers
// to bitmaps that its maker keeps.
struct RowComparisonInputs {
    const TBitmap& picture;
    const TileRects& tileRects;
    const TBitmap& templ;
    ComparisonSettings settings;
    // The decimal separator that the rows write their result texts with.
    std::string decimalSeparator;
};

// Row `index` as the list shows it: its tile captured into `tile` and, when
// the settings smooth the tiles, smoothed by their pass count, then compared
// with the template. Throws as captureTile, the smoothing and compareTile do.
[[nodiscard]] TileComparison compareRow(const RowComparisonInputs& inputs, int index,
                                        TBitmap& tile);

} // namespace niteiru
