/*
 * Reads the scores of a surface along the row and the column through one offset, cutting both
 * lines off at the surface's edges.
 */
#include "search/search_profile.h"

#include "errors.h"

#include <algorithm>
#include <string>

namespace niteiru {

ScoreProfile scoreProfile(const SearchSurface& surface, Offset through, int reach) {
    if (!surface.contains(through)) {
        throw EInvalidGraphicOperation("Offset (" + std::to_string(through.x) + ", " +
                                       std::to_string(through.y) + ") is off the surface");
    }
    if (reach < 0) {
        throw EInvalidGraphicOperation("A profile cannot reach " + std::to_string(reach));
    }
    ScoreProfile profile;
    // The reach is cut to the distance left before it is added or subtracted, so even a huge reach
    // cannot overflow. With a width of 100, x = 10 and reach 40, the row runs from 0 to 50, 51
    // points.
    const int left = through.x - std::min(reach, through.x);
    const int right = through.x + std::min(reach, surface.width() - 1 - through.x);
    for (int x = left; x <= right; ++x) {
        profile.row.push_back({{x, through.y}, surface.score({x, through.y})});
    }
    const int top = through.y - std::min(reach, through.y);
    const int bottom = through.y + std::min(reach, surface.height() - 1 - through.y);
    for (int y = top; y <= bottom; ++y) {
        profile.column.push_back({{through.x, y}, surface.score({through.x, y})});
    }
    return profile;
}

} // namespace niteiru
