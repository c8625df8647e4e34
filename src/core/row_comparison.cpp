/*
 * The caller's `tile` is overwritten by the capture, smoothed there if asked, then compared, so
 * one bitmap can serve many rows.
 */
#include "row_comparison.h"

#include "smoothing.h"

namespace niteiru {

TileComparison compareRow(const RowComparisonInputs& inputs, int index, TBitmap& tile) {
    captureTile(inputs.picture, inputs.tileRects, index, tile);
    if (inputs.settings.smoothTiles) {
        runSmoothingPasses(tile, inputs.settings.passes);
    }
    return compareTile(tile, inputs.templ, inputs.decimalSeparator);
}

} // namespace niteiru
