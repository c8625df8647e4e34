#pragma once

#include "comparison_settings.h"
#include "tile_comparison.h"

#include <string>
#include <vector>

namespace niteiru {

// A list row as the form shows it now, and the facts behind it: what the
// row's tool tip and assistive technology tell of it.
struct RowFacts {
    int row = -1;
    ComparisonSettings settings;
    // The decimal separator that the row writes its scores with.
    std::string decimalSeparator;
    // The row's tile against the template, as the row shows it.
    TileComparison comparison;
    // The row's tile and the template as captured, before any pass; the
    // template is empty while no row is the template.
    TBitmap capturedTile;
    TBitmap capturedTemplate;
    // Element p: the score after p passes on each ticked side, from none to
    // the most the pass count allows, as the row would show it then.
    std::vector<double> scoresByPasses;
};

} // namespace niteiru
