#pragma once

#include "bitmap.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace niteiru {

// A tile compared with the template: what its list row shows, and the facts
// behind it.
struct TileComparison {
    // Both as they were compared: captured and, where ticked, smoothed. They
    // share their content with the bitmaps they were compared from.
    TBitmap tile;
    TBitmap templ;
    std::int32_t sad = 0;
    double score = 0.0;
    // The score as the row writes it, "0.93#" or "0.87 ".
    std::string resultText;
};

// Compares `tile` with `templ` as sumOfAbsoluteDifferences and
// similarityScore do, and writes the result text with `decimalSeparator`.
// Throws as they do.
[[nodiscard]] TileComparison compareTile(const TBitmap& tile, const TBitmap& templ,
                                         std::string_view decimalSeparator);

} // namespace niteiru
