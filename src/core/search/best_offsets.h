#pragma once

#include "search/offset_surface.h"
#include "search/search_surface.h"

#include <vector>

namespace niteiru {

// An offset among the best of a search.
struct RankedOffset {
    Offset offset;
    // The measure's value there: the sum, or the correlation.
    double value = 0.0;
    // 1 + how many offsets of the whole surface are better: offsets with the
    // same value share their rank, and the next rank leaves room for them
    // (1, 1, 1, 4 …).
    int rank = 1;
    // How many offsets of the whole surface have this value, this one among
    // them: 1 when it ties with none, more than the list shows when the list
    // ends among them.
    int sharedBy = 1;
};

// The `count` best offsets of the surface (all of them when it has fewer):
// by value, the best first, then by y, then by x, so that offsets of one
// value keep the order of the picture's rows. Throws EInvalidGraphicOperation
// for a negative count.
[[nodiscard]] std::vector<RankedOffset> bestOffsets(const SearchSurface& surface, int count);

} // namespace niteiru
