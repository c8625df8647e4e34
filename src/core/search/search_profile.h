#pragma once

#include "search/offset_surface.h"
#include "search/search_surface.h"

#include <vector>

namespace niteiru {

// How far a profile reaches to either side of its offset, by default.
inline constexpr int ProfileReach = 40;

// A score along a line of offsets.
struct ProfilePoint {
    Offset offset;
    double score = 0.0;
};

// The scores along the offset row and the offset column through an offset:
// from `reach` offsets before it to `reach` after it, those on the surface,
// left to right and top to bottom, the offset itself among them in both.
struct ScoreProfile {
    std::vector<ProfilePoint> row;
    std::vector<ProfilePoint> column;
};

// Throws EInvalidGraphicOperation for an offset off the surface or a negative
// reach.
[[nodiscard]] ScoreProfile scoreProfile(const SearchSurface& surface, Offset through,
                                        int reach = ProfileReach);

} // namespace niteiru
