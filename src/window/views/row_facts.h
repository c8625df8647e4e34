#pragma once

#include "tile_comparison.h"

#include <string>
#include <vector>

namespace niteiru {

// A list row as the form shows it now, and the facts behind it: what the
// row's tool tip and assistive technology tell of it.
struct RowFacts {
    int row = -1;
    // The row whose tile is the template, and the settings the comparison
    // was made with.
    int templateRow = -1;
    int passes = 0;
    bool smoothTiles = false;
    bool smoothTemplate = false;
    // The row's tile against the template, as the row shows it.
    TileComparison comparison;
    // Element p: the score after p passes on each ticked side, from none to
    // the most the pass count allows, as the row would show it then.
    std::vector<double> scoresByPasses;
    // The decimal separator that the row writes its score with.
    std::string decimalSeparator;
};

} // namespace niteiru
