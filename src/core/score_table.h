#pragma once

#include "bitmap.h"
#include "comparison_settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace niteiru {

// One tile of the picture against the template, as its list row shows it.
struct ScoreRow {
    int tile = 0;
    std::int32_t sad = 0;
    // "0.96#", with the table's decimal separator.
    std::string resultText;
};

// Every tile of `picture` against the template that the settings make of
// it: tile settings.templateRow, captured and smoothed as the list's rows
// and template are. Throws as the capture, the smoothing and the score do,
// and EInvalidGraphicOperation for a template row outside the tiles. The
// result texts are written with `decimalSeparator`.
[[nodiscard]] std::vector<ScoreRow> scoreTable(const TBitmap& picture,
                                               const ComparisonSettings& settings,
                                               const std::string& decimalSeparator);

} // namespace niteiru
