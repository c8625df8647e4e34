/*
 * Scores one tile against the template as a chain: the difference sum feeds the score, the score
 * feeds the text, and both bitmaps go into the result.
 */
#include "tile_comparison.h"

#include "score.h"

namespace niteiru {

TileComparison compareTile(const TBitmap& tile, const TBitmap& templ,
                           std::string_view decimalSeparator) {
    TileComparison comparison;
    comparison.sad = sumOfAbsoluteDifferences(tile, templ);
    comparison.score = similarityScore(comparison.sad, tile.Height(), tile.Width());
    comparison.resultText = resultText(comparison.score, decimalSeparator);
    comparison.tile.Assign(tile);
    comparison.templ.Assign(templ);
    return comparison;
}

} // namespace niteiru
