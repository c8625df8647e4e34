/*
 * Captures the template once from the picture, then takes the tiles through compareRow in index
 * order, sharing one work bitmap, and keeps each sum and text.
 */
#include "score_table.h"

#include "errors.h"
#include "gray_work_bitmap.h"
#include "row_comparison.h"
#include "tiles.h"

namespace niteiru {

std::vector<ScoreRow> scoreTable(const TBitmap& picture, const ComparisonSettings& settings,
                                 const std::string& decimalSeparator) {
    // Checked first, since the row picks the rectangle that the template is captured from.
    if (settings.templateRow < 0 || settings.templateRow >= TileCount) {
        throw EInvalidGraphicOperation("No tile " + std::to_string(settings.templateRow));
    }
    const TileRects rects = makeTileRects();
    TBitmap templ;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    captureTemplate(picture, rects, settings.templateRow, settings.smoothTemplate, settings.passes,
                    templ);
    // Refers to `picture`, `rects` and `templ`, which must outlive it; the settings and the
    // separator are its own copies.
    const RowComparisonInputs inputs{picture, rects, templ, settings, decimalSeparator};
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    std::vector<ScoreRow> rows;
    rows.reserve(TileCount);
    for (int index = 0; index < TileCount; ++index) {
        TileComparison comparison = compareRow(inputs, index, tile);
        rows.push_back({index, comparison.sad, std::move(comparison.resultText)});
    }
    return rows;
}

} // namespace niteiru
