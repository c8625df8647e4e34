#pragma once

namespace niteiru {

// What the rows' comparisons are made with now, as the window's controls hold it.
struct ComparisonSettings {
    // The row whose tile is the template; -1 while there is none.
    int templateRow = -1;
    int passes = 0;
    bool smoothTiles = false;
    bool smoothTemplate = false;

    bool operator==(const ComparisonSettings&) const = default;
};

} // namespace niteiru
