#pragma once

#include "bitmap.h"
#include "geometry.h"

#include <array>

namespace niteiru {

inline constexpr int TileSize = 40;
inline constexpr int TileColumns = 9;
inline constexpr int TileRows = 12;
inline constexpr int TileCount = TileColumns * TileRows;
inline constexpr int PictureWidth = TileColumns * TileSize;
inline constexpr int PictureHeight = TileRows * TileSize;

using TileRects = std::array<TRect, TileCount>;

// Tile i at Bounds(40 * (i mod 9), 40 * (i div 9), 40, 40), row by row.
[[nodiscard]] TileRects makeTileRects();

// Region copy of tile `index` into `tile` (its own size decides the block).
// Throws EInvalidGraphicOperation for an index outside 0 .. 107.
void captureTile(const TBitmap& source, const TileRects& rects, int index, TBitmap& tile);

// The template capture: nothing when itemIndex is -1 (returns false); otherwise
// the region copy of tile itemIndex into `templ`, then `passes` smoothing passes
// when smoothTemplate is set. Returns true when the template was captured.
// Throws as captureTile and the smoothing do, and then leaves `templ` as it
// was: it only ever holds a whole capture.
bool captureTemplate(const TBitmap& source, const TileRects& rects, int itemIndex,
                     bool smoothTemplate, int passes, TBitmap& templ);

} // namespace niteiru
