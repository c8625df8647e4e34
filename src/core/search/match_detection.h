#pragma once

#include "search/offset_surface.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace niteiru {

// The box that a template of `width` × `height` pixels covers on the
// picture when its top left pixel lies at `offset`.
struct MatchBox {
    Offset offset;
    int width = 0;
    int height = 0;
};

// The area two boxes share over the area they cover together, from 0 (apart
// or touching) to 1 (the same box). Boxes of no area share nothing.
[[nodiscard]] double intersectionOverUnion(const MatchBox& a, const MatchBox& b);

// An offset that scored at or above the threshold, and what became of it.
struct MatchCandidate {
    Offset offset;
    double score = 0.0;
    // Its place among the matches, 0 the best, when it was kept.
    std::optional<std::size_t> match;
    // When it was dropped: the best match whose box overlaps its own by
    // more than the limit, and by how much (intersection over union).
    std::size_t suppressedBy = 0;
    double overlap = 0.0;
};

// Every match of a template once, and why each other candidate is not one.
struct MatchDetection {
    // Every candidate, the best first, then by y, then by x.
    std::vector<MatchCandidate> candidates;
    // The kept candidates, indices into `candidates`, the best first.
    std::vector<std::size_t> matches;
};

// Greedy non-maximum suppression over `scores` (one score an offset, 1 the
// best, as SearchSurface::score gives them) for a template of
// `templateWidth` × `templateHeight`: the candidates are the offsets scoring
// at or above `threshold`, taken best first, then by y, then by x; each is
// kept unless its box overlaps an already kept box by more than
// `overlapLimit` (0 keeps no two boxes that share a pixel; 1 or more keeps
// every candidate). Throws EInvalidGraphicOperation for a template of no
// area or a negative limit.
[[nodiscard]] MatchDetection detectMatches(const OffsetSurface<double>& scores, int templateWidth,
                                           int templateHeight, double threshold,
                                           double overlapLimit);

// How many matches a detection at each of `thresholds` would keep, from
// `detection` made at a threshold at or below every one of them: greedy
// suppression decides each candidate from the better ones alone, so a
// higher threshold keeps exactly the matches of the lower one that reach it.
[[nodiscard]] std::vector<std::size_t> matchCountsAt(const MatchDetection& detection,
                                                     const std::vector<double>& thresholds);

// Where a peak lies between offsets: in x and in y apart, the top of the
// parabola through the scores at the offset and its two neighbours. Where a
// neighbour is off the surface, or the three do not make a peak that opens
// downwards, the offset itself in that direction.
struct RefinedOffset {
    double x = 0.0;
    double y = 0.0;
};
[[nodiscard]] RefinedOffset refinedOffset(const OffsetSurface<double>& scores, Offset offset);

} // namespace niteiru
