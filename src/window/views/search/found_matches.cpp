/*
 * Finds the matches of a search once at threshold 0 and answers questions about higher thresholds
 * by looking them up. findMatches copies the scores into a grid, detects and refines the matches
 * on it, then fills an index from offset to candidate and a table of counts by threshold. The
 * lookups rest on the candidates and matches being ordered from the best score down; clearGap
 * reads the table of counts alone.
 */
#include "search/found_matches.h"

#include <algorithm>

namespace niteiru {

namespace {

OffsetSurface<double> everyScore(const SearchSurface& surface) {
    OffsetSurface<double> scores(surface.width(), surface.height());
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            scores.set({x, y}, surface.score({x, y}));
        }
    }
    return scores;
}

} // namespace

std::size_t FoundMatches::matchesAt(double threshold) const {
    // The binary search holds only while scores fall along the list; scores equal to the threshold
    // count as reaching it. For scores 0.9, 0.8, 0.8, 0.5 a threshold of 0.8 gives 3.
    const auto below = std::partition_point(
        detection.matches.begin(), detection.matches.end(),
        [&](std::size_t index) { return detection.candidates[index].score >= threshold; });
    return static_cast<std::size_t>(below - detection.matches.begin());
}

std::size_t FoundMatches::candidatesAt(double threshold) const {
    const auto below =
        std::partition_point(detection.candidates.begin(), detection.candidates.end(),
                             [&](const MatchCandidate& c) { return c.score >= threshold; });
    return static_cast<std::size_t>(below - detection.candidates.begin());
}

// The pointer leads into detection.candidates, so it is good only as long as this object and that
// list stay unchanged.
const MatchCandidate* FoundMatches::candidate(Offset offset) const {
    const SearchSurface& scores = surface();
    if (!scores.contains(offset)) {
        return nullptr;
    }
    // With a surface 10 wide, offset x 3, y 2 is at 2 * 10 + 3 = 23. The check above keeps the
    // index within the table.
    const std::int32_t index =
        candidateAt[static_cast<std::size_t>(offset.y) * static_cast<std::size_t>(scores.width()) +
                    static_cast<std::size_t>(offset.x)];
    return index < 0 ? nullptr : &detection.candidates[static_cast<std::size_t>(index)];
}

FoundMatches findMatches(std::shared_ptr<const SearchOutcome> outcome, SearchMeasure measure,
                         double overlapLimit) {
    FoundMatches found;
    found.outcome = std::move(outcome);
    found.measure = measure;
    found.overlapLimit = overlapLimit;
    // surface() reads both outcome and measure, so they have to be set before this.
    const SearchSurface& surface = found.surface();
    const OffsetSurface<double> scores = everyScore(surface);
    found.detection =
        detectMatches(scores, surface.templateWidth(), surface.templateHeight(), 0.0, overlapLimit);
    // One entry for each match in the same order, so that a match's rank finds its peak too.
    found.refined.reserve(found.detection.matches.size());
    for (const std::size_t index : found.detection.matches) {
        found.refined.push_back(refinedOffset(scores, found.detection.candidates[index].offset));
    }
    found.candidateAt.assign(
        static_cast<std::size_t>(surface.width()) * static_cast<std::size_t>(surface.height()), -1);
    for (std::size_t index = 0; index < found.detection.candidates.size(); ++index) {
        const Offset at = found.detection.candidates[index].offset;
        found.candidateAt[static_cast<std::size_t>(at.y) *
                              static_cast<std::size_t>(surface.width()) +
                          static_cast<std::size_t>(at.x)] = static_cast<std::int32_t>(index);
    }
    std::vector<double> thresholds;
    for (int step = 0; step <= ThresholdSteps; ++step) {
        thresholds.push_back(static_cast<double>(step) / ThresholdSteps);
    }
    found.counts = matchCountsAt(found.detection, thresholds);
    return found;
}

std::optional<CountGap> clearGap(const std::vector<std::size_t>& counts) {
    std::optional<CountGap> widest;
    std::size_t start = 0;
    // Runs one step past the end, so that the last stretch is closed and weighed like the others.
    for (std::size_t step = 1; step <= counts.size(); ++step) {
        if (step < counts.size() && counts[step] == counts[start]) {
            continue;
        }
        // Steps start … step - 1 share one count; the stretch from 0 holds
        // every candidate, a gap of none.
        const std::size_t last = step - 1;
        // Positions become thresholds by ThresholdSteps, so counts has to hold one entry for each
        // k / ThresholdSteps.
        const double from = static_cast<double>(start) / ThresholdSteps;
        const double to = static_cast<double>(last) / ThresholdSteps;
        // A tenth is 10 steps: a count of 3 from step 40 to step 50 qualifies as 0.4 to 0.5, one
        // that ends at step 49 does not.
        if (start > 0 && counts[start] > 1 && last - start >= ThresholdSteps / 10 &&
            (!widest || to - from > widest->to - widest->from)) {
            widest = CountGap{from, to, counts[start]};
        }
        start = step;
    }
    return widest;
}

} // namespace niteiru
