#pragma once

#include "search/match_detection.h"
#include "search/search_outcome.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace niteiru {

// How many steps the count of matches is told at, over thresholds 0 … 1.
inline constexpr int ThresholdSteps = 100;

// Every match of a search's template once, in the measure in use, at every
// threshold from 0 up: greedy suppression decides each candidate from the
// better ones alone, so that the matches at a threshold are those found
// here that reach it, and the candidates likewise.
struct FoundMatches {
    std::shared_ptr<const SearchOutcome> outcome;
    SearchMeasure measure = SearchMeasure::sad;
    double overlapLimit = 0.0;
    // The candidates at or above 0, the best first.
    MatchDetection detection;
    // Where each match's peak lies between offsets, by match.
    std::vector<RefinedOffset> refined;
    // For each offset of the surface, row by row, its place among the
    // candidates, or -1 where it scores below 0.
    std::vector<std::int32_t> candidateAt;
    // How many matches reach each threshold k / ThresholdSteps, k 0 … ThresholdSteps.
    std::vector<std::size_t> counts;

    // The matches that reach `threshold`, as a count of the first ones.
    [[nodiscard]] std::size_t matchesAt(double threshold) const;
    // The candidates that reach `threshold`, as a count of the first ones.
    [[nodiscard]] std::size_t candidatesAt(double threshold) const;
    // The candidate at `offset`, if it scores 0 or more.
    [[nodiscard]] const MatchCandidate* candidate(Offset offset) const;
    [[nodiscard]] const SearchSurface& surface() const { return surfaceOf(*outcome, measure); }
};

// The matches of `outcome`'s template in `measure`, no two overlapping by
// more than `overlapLimit` (intersection over union, 0 … 1). Throws as
// detectMatches does.
[[nodiscard]] FoundMatches findMatches(std::shared_ptr<const SearchOutcome> outcome,
                                       SearchMeasure measure, double overlapLimit);

// The widest stretch of thresholds, a tenth wide or more, over which the
// count stays the same and above one (the template's own place alone tells
// nothing), not starting at 0: the thresholds from and to, and the count
// there; the first of equally wide ones; none where there is no such stretch.
struct CountGap {
    double from = 0.0;
    double to = 0.0;
    std::size_t count = 0;
};
[[nodiscard]] std::optional<CountGap> clearGap(const std::vector<std::size_t>& counts);

} // namespace niteiru
