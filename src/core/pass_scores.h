#pragma once

#include "bitmap.h"
#include "tiles.h"

#include <vector>

namespace niteiru {

// How a tile's score against the template moves with the number of smoothing
// passes: element p is the score after p passes on each side that is
// smoothed, for p = 0 .. maxPasses. `tile` and `templ` are as captured, before
// any pass; one run of passes is made on each smoothed side, scored after each
// pass, so that element p equals the score of a fresh capture smoothed p
// times. Throws as runSmoothingPasses and similarityScore do; an empty result
// for maxPasses < 0.
[[nodiscard]] std::vector<double> scoresAcrossPasses(const TBitmap& tile, const TBitmap& templ,
                                                     bool smoothTile, bool smoothTemplate,
                                                     int maxPasses);

// scoresAcrossPasses for every tile of `picture` against tile `templateRow`,
// both captured afresh: element i is tile i's. The template's passes are made
// once for all the tiles. Throws as captureTile and scoresAcrossPasses do.
[[nodiscard]] std::vector<std::vector<double>>
everyTileAcrossPasses(const TBitmap& picture, const TileRects& tileRects, int templateRow,
                      bool smoothTiles, bool smoothTemplate, int maxPasses);

// How many tiles carry the mark at each pass count: element p counts the
// tiles whose element p is marked, over `scoresByTile` as
// everyTileAcrossPasses gives it; as long as the longest tile's scores, a
// shorter tile counting at its own pass counts only.
[[nodiscard]] std::vector<int>
markedTilesByPasses(const std::vector<std::vector<double>>& scoresByTile);

} // namespace niteiru
