#include "search/match_detection.h"

#include "errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

namespace niteiru {

namespace {

std::int64_t area(int width, int height) {
    return std::int64_t{width} * height;
}

// The area that two boxes share.
std::int64_t sharedArea(const MatchBox& a, const MatchBox& b) {
    const int left = std::max(a.offset.x, b.offset.x);
    const int right = std::min(a.offset.x + a.width, b.offset.x + b.width);
    const int top = std::max(a.offset.y, b.offset.y);
    const int bottom = std::min(a.offset.y + a.height, b.offset.y + b.height);
    return right <= left || bottom <= top ? 0 : area(right - left, bottom - top);
}

// How far apart, along a side of `length` pixels, two boxes of one size may
// lie and still overlap by more than `limit`: even in line along the other
// side, they share (length - d) / length of a box, which must be over
// 2 limit / (1 + limit) for their intersection over union to pass the limit.
int reachAlong(int length, double limit) {
    const double reach = length * (1.0 - limit) / (1.0 + limit);
    return std::clamp(static_cast<int>(std::floor(reach)), 0, length - 1);
}

// The kept boxes in cells of one reach's size, so that a candidate looks at
// the nine cells around its own only.
class KeptBoxes {
public:
    KeptBoxes(int reachX, int reachY) : m_cellWidth(reachX + 1), m_cellHeight(reachY + 1) {}

    void add(Offset offset, std::size_t match) {
        m_cells[key(offset.x / m_cellWidth, offset.y / m_cellHeight)].push_back({offset, match});
    }

    // Calls `each(offset, match)` for every kept box whose cell is beside
    // or at that of `offset`.
    template <typename Each> void near(Offset offset, Each each) const {
        const int column = offset.x / m_cellWidth;
        const int row = offset.y / m_cellHeight;
        for (int y = row - 1; y <= row + 1; ++y) {
            for (int x = column - 1; x <= column + 1; ++x) {
                const auto cell = m_cells.find(key(x, y));
                if (cell == m_cells.end()) {
                    continue;
                }
                for (const Kept& kept : cell->second) {
                    each(kept.offset, kept.match);
                }
            }
        }
    }

private:
    struct Kept {
        Offset offset;
        std::size_t match;
    };

    static std::int64_t key(int column, int row) {
        return (std::int64_t{row} << 32) ^ static_cast<std::uint32_t>(column);
    }

    int m_cellWidth;
    int m_cellHeight;
    std::unordered_map<std::int64_t, std::vector<Kept>> m_cells;
};

} // namespace

double intersectionOverUnion(const MatchBox& a, const MatchBox& b) {
    const std::int64_t shared = sharedArea(a, b);
    if (shared == 0) {
        return 0.0;
    }
    const std::int64_t covered = area(a.width, a.height) + area(b.width, b.height) - shared;
    return static_cast<double>(shared) / static_cast<double>(covered);
}

MatchDetection detectMatches(const OffsetSurface<double>& scores, int templateWidth,
                             int templateHeight, double threshold, double overlapLimit) {
    if (templateWidth <= 0 || templateHeight <= 0) {
        throw EInvalidGraphicOperation("A template of " + std::to_string(templateWidth) + " x " +
                                       std::to_string(templateHeight) + " matches nothing");
    }
    if (!(overlapLimit >= 0.0)) {
        throw EInvalidGraphicOperation("An overlap limit below 0 keeps no match");
    }
    MatchDetection detection;
    for (int y = 0; y < scores.height(); ++y) {
        for (int x = 0; x < scores.width(); ++x) {
            const double score = scores.at({x, y});
            if (score >= threshold) {
                MatchCandidate& candidate = detection.candidates.emplace_back();
                candidate.offset = {x, y};
                candidate.score = score;
            }
        }
    }
    // Row by row already: a stable sort keeps y, then x, among equal scores.
    std::stable_sort(
        detection.candidates.begin(), detection.candidates.end(),
        [](const MatchCandidate& a, const MatchCandidate& b) { return a.score > b.score; });

    const bool suppresses = overlapLimit < 1.0;
    KeptBoxes kept(reachAlong(templateWidth, suppresses ? overlapLimit : 0.0),
                   reachAlong(templateHeight, suppresses ? overlapLimit : 0.0));
    for (std::size_t index = 0; index < detection.candidates.size(); ++index) {
        MatchCandidate& candidate = detection.candidates[index];
        const MatchBox box{candidate.offset, templateWidth, templateHeight};
        std::size_t suppressor = std::numeric_limits<std::size_t>::max();
        double overlap = 0.0;
        if (suppresses) {
            kept.near(candidate.offset, [&](Offset offset, std::size_t match) {
                const double shared =
                    intersectionOverUnion(box, {offset, templateWidth, templateHeight});
                if (shared > overlapLimit && match < suppressor) {
                    suppressor = match;
                    overlap = shared;
                }
            });
        }
        if (suppressor != std::numeric_limits<std::size_t>::max()) {
            candidate.suppressedBy = suppressor;
            candidate.overlap = overlap;
            continue;
        }
        candidate.match = detection.matches.size();
        if (suppresses) {
            kept.add(candidate.offset, detection.matches.size());
        }
        detection.matches.push_back(index);
    }
    return detection;
}

std::vector<std::size_t> matchCountsAt(const MatchDetection& detection,
                                       const std::vector<double>& thresholds) {
    std::vector<std::size_t> counts;
    counts.reserve(thresholds.size());
    for (const double threshold : thresholds) {
        // The matches are best first: those at or above the threshold lead.
        const auto below = std::partition_point(
            detection.matches.begin(), detection.matches.end(),
            [&](std::size_t index) { return detection.candidates[index].score >= threshold; });
        counts.push_back(static_cast<std::size_t>(below - detection.matches.begin()));
    }
    return counts;
}

namespace {

// The top of the parabola through (-1, before), (0, at) and (1, after),
// from 0; 0 where the three make no peak.
double peakBetween(double before, double at, double after) {
    const double curvature = before - 2.0 * at + after;
    if (at < before || at < after || !(curvature < 0.0)) {
        return 0.0;
    }
    return (before - after) / (2.0 * curvature);
}

} // namespace

RefinedOffset refinedOffset(const OffsetSurface<double>& scores, Offset offset) {
    const double at = scores.at(offset);
    const auto along = [&](Offset step) {
        const Offset before{offset.x - step.x, offset.y - step.y};
        const Offset after{offset.x + step.x, offset.y + step.y};
        if (!scores.contains(before) || !scores.contains(after)) {
            return 0.0;
        }
        return peakBetween(scores.at(before), at, scores.at(after));
    };
    return {offset.x + along({1, 0}), offset.y + along({0, 1})};
}

} // namespace niteiru
