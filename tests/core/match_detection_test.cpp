// Every match once: the greedy suppression against a plain one of the test's
// own (every candidate held against every kept box before it), the counts
// at each threshold against a detection at that threshold, and the peak
// between offsets against parabolas whose tops are known.

#include "search/match_detection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace niteiru {
namespace {

// What the plain suppression decides of one candidate.
struct Decision {
    Offset offset;
    double score;
    bool kept;
    // The first kept box, in the order kept, that it overlaps by more than
    // the limit, and the overlap.
    int suppressedBy;
    // Set only when a box suppresses the candidate; otherwise it stays 0.0.
    double overlap;
};

// Both boxes have the template's size, so the covered area is twice the box less the shared part.
// Two 40 x 40 boxes 20 apart in x share 800 and cover 3200 - 800 = 2400, which gives 1/3. The max
// with 0 keeps boxes that lie apart from giving a negative side.
double plainOverlap(Offset a, Offset b, int width, int height) {
    const int sharedWidth = std::max(0, width - std::abs(a.x - b.x));
    const int sharedHeight = std::max(0, height - std::abs(a.y - b.y));
    const double shared = double(sharedWidth) * sharedHeight;
    return shared / (2.0 * width * height - shared);
}

// Takes every offset scoring at least the threshold, sorts them best first, then holds each
// against the boxes kept so far. The returned list is in that order, with dropped candidates
// included, so its indices can be compared with those of the detection's candidates.
std::vector<Decision> plainSuppression(const OffsetSurface<double>& scores, int width, int height,
                                       double threshold, double limit) {
    std::vector<Decision> order;
    for (int y = 0; y < scores.height(); ++y) {
        for (int x = 0; x < scores.width(); ++x) {
            if (scores.at({x, y}) >= threshold) {
                order.push_back({{x, y}, scores.at({x, y}), false, -1, 0.0});
            }
        }
    }
    std::sort(order.begin(), order.end(), [](const Decision& a, const Decision& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        // Equal scores go by row, then column. No two candidates share an offset, so this is a
        // full order and std::sort, which is not stable, can give only one result.
        return a.offset.y != b.offset.y ? a.offset.y < b.offset.y : a.offset.x < b.offset.x;
    });
    std::vector<Offset> kept;
    for (Decision& decision : order) {
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const double overlap = plainOverlap(decision.offset, kept[k], width, height);
            // Strictly more than the limit: an overlap equal to it is allowed. With limit 0, boxes
            // that only touch are both kept, and with limit 1 nothing is dropped.
            if (overlap > limit) {
                // The index counts kept boxes, not candidates.
                decision.suppressedBy = static_cast<int>(k);
                decision.overlap = overlap;
                // The search stops at the first box over the limit, which need not be the one with
                // the largest overlap.
                break;
            }
        }
        decision.kept = decision.suppressedBy < 0;
        if (decision.kept) {
            // Only kept boxes can suppress later ones; a dropped candidate never drops another.
            kept.push_back(decision.offset);
        }
    }
    return order;
}

// Scores on a few levels, so that many tie, with a few peaks above them.
OffsetSurface<double> tiedScores(int width, int height, unsigned seed) {
    OffsetSurface<double> scores(width, height);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, 5);
    for (double& score : scores.values()) {
        // Six levels from 0.5 to 0.75 over the whole surface make many ties, which puts the order
        // by row and column to work.
        score = 0.5 + 0.05 * level(random);
    }
    std::uniform_int_distribution<int> xs(0, width - 1);
    std::uniform_int_distribution<int> ys(0, height - 1);
    for (int peak = 0; peak < 12; ++peak) {
        // Heights 0.90 to 0.93, three peaks of each, so peaks tie among themselves too. Two may
        // fall on the same offset, where the later one stands.
        scores.set({xs(random), ys(random)}, 0.9 + 0.01 * (peak % 4));
    }
    return scores;
}

struct SuppressionCase {
    std::string name;
    int surfaceWidth;
    int surfaceHeight;
    int templateWidth;
    int templateHeight;
    double threshold;
    double limit;
};

std::string caseName(const testing::TestParamInfo<SuppressionCase>& tested) {
    return tested.param.name;
}

class MatchDetectionTest : public testing::TestWithParam<SuppressionCase> {};

// Walks both lists side by side. The detection's matches hold indices into its candidates, while a
// candidate's match and suppressedBy are indices into the matches, so each link is checked in both
// directions.
TEST_P(MatchDetectionTest, KeepsAndDropsAsThePlainSuppressionDoes) {
    const SuppressionCase& c = GetParam();
    const OffsetSurface<double> scores = tiedScores(c.surfaceWidth, c.surfaceHeight, 7);
    const MatchDetection detection =
        detectMatches(scores, c.templateWidth, c.templateHeight, c.threshold, c.limit);
    const std::vector<Decision> expected =
        plainSuppression(scores, c.templateWidth, c.templateHeight, c.threshold, c.limit);
    // Stops the test here if the lengths differ, as the loop below indexes both lists by the same
    // i.
    ASSERT_EQ(detection.candidates.size(), expected.size());
    std::size_t keptSoFar = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const MatchCandidate& candidate = detection.candidates[i];
        const Decision& decision = expected[i];
        SCOPED_TRACE("candidate " + std::to_string(i));
        EXPECT_EQ(candidate.offset, decision.offset);
        EXPECT_EQ(candidate.score, decision.score);
        ASSERT_EQ(candidate.match.has_value(), decision.kept);
        if (decision.kept) {
            EXPECT_EQ(*candidate.match, keptSoFar);
            // Guards the index on the next line.
            ASSERT_LT(keptSoFar, detection.matches.size());
            EXPECT_EQ(detection.matches[keptSoFar], i);
            ++keptSoFar;
        } else {
            EXPECT_EQ(candidate.suppressedBy, static_cast<std::size_t>(decision.suppressedBy));
            EXPECT_DOUBLE_EQ(candidate.overlap, decision.overlap);
        }
    }
    EXPECT_EQ(detection.matches.size(), keptSoFar);
}

// The scores run from 0.5 to 0.93, so threshold 0.95 leaves no candidates and -1.0 takes all 900
// offsets of a 30 x 30 surface. The surface counts offsets, not pixels, so it may be smaller than
// the template.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, MatchDetectionTest,
    testing::Values(
        SuppressionCase{"tiles_half_overlap", 60, 50, 40, 40, 0.7, 0.5},
        SuppressionCase{"no_two_boxes_share_a_pixel", 60, 50, 40, 40, 0.6, 0.0},
        SuppressionCase{"overlap_one_keeps_everything", 30, 20, 40, 40, 0.0, 1.0},
        SuppressionCase{"a_near_one_limit_drops_only_neighbours", 40, 40, 40, 40, 0.5, 0.96},
        SuppressionCase{"a_small_template", 50, 40, 8, 8, 0.6, 0.3},
        SuppressionCase{"a_wide_template", 70, 40, 72, 40, 0.55, 0.4},
        SuppressionCase{"a_tall_template", 40, 70, 16, 64, 0.55, 0.2},
        SuppressionCase{"a_threshold_above_every_score", 30, 30, 40, 40, 0.95, 0.5},
        SuppressionCase{"a_threshold_that_keeps_every_offset", 30, 30, 40, 40, -1.0, 0.5}),
    caseName);

TEST(MatchDetection, OverlapIsTheSharedAreaOverTheCoveredArea) {
    EXPECT_EQ(intersectionOverUnion({{0, 0}, 40, 40}, {{0, 0}, 40, 40}), 1.0);
    // The second box starts at x 40, just past the first one's last column, 39: they touch but
    // share nothing.
    EXPECT_EQ(intersectionOverUnion({{0, 0}, 40, 40}, {{40, 0}, 40, 40}), 0.0);
    EXPECT_EQ(intersectionOverUnion({{0, 0}, 40, 40}, {{20, 0}, 40, 40}), 800.0 / 2400.0);
    // A box wholly inside another: the covered area is the larger box, 1600, and the shared area
    // the smaller one, 400.
    EXPECT_EQ(intersectionOverUnion({{0, 0}, 40, 40}, {{10, 10}, 20, 20}), 400.0 / 1600.0);
    // Two empty boxes cover nothing, and the answer is 0 instead of 0 / 0.
    EXPECT_EQ(intersectionOverUnion({{5, 5}, 0, 0}, {{5, 5}, 0, 0}), 0.0);
}

TEST(MatchDetection, EqualScoresAreTakenByRowThenColumn) {
    OffsetSurface<double> scores(5, 3);
    for (double& score : scores.values()) {
        score = 0.9;
    }
    // Any two boxes of 1 x 1 at different offsets share nothing.
    const MatchDetection detection = detectMatches(scores, 1, 1, 0.9, 0.0);
    // All 15 offsets score exactly the threshold and are still taken. With 5 offsets a row, match
    // 5 is the first of row 1.
    ASSERT_EQ(detection.matches.size(), 15U);
    EXPECT_EQ(detection.candidates[detection.matches[0]].offset, (Offset{0, 0}));
    EXPECT_EQ(detection.candidates[detection.matches[1]].offset, (Offset{1, 0}));
    EXPECT_EQ(detection.candidates[detection.matches[5]].offset, (Offset{0, 1}));
}

// One detection at the lowest threshold answers for all the higher ones. Candidates are decided
// from the best score down, so raising the threshold cuts off the end of the list without changing
// what was decided before it.
TEST(MatchDetection, TheCountAtEachThresholdIsTheDetectionsThere) {
    const OffsetSurface<double> scores = tiedScores(60, 45, 3);
    // Values on the score levels, between them, and above the highest peak, where the count is 0.
    const std::vector<double> thresholds{0.0, 0.5, 0.55, 0.6, 0.74, 0.75, 0.9, 0.93, 1.0};
    const std::vector<std::size_t> counts =
        matchCountsAt(detectMatches(scores, 40, 40, 0.0, 0.4), thresholds);
    ASSERT_EQ(counts.size(), thresholds.size());
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        EXPECT_EQ(counts[i], detectMatches(scores, 40, 40, thresholds[i], 0.4).matches.size())
            << "at " << thresholds[i];
    }
}

TEST(MatchDetection, BadTemplatesAndLimitsAreRefused) {
    const OffsetSurface<double> scores(3, 3);
    EXPECT_THROW((void)detectMatches(scores, 0, 40, 0.5, 0.5), EInvalidGraphicOperation);
    EXPECT_THROW((void)detectMatches(scores, 40, -1, 0.5, 0.5), EInvalidGraphicOperation);
    EXPECT_THROW((void)detectMatches(scores, 40, 40, 0.5, -0.1), EInvalidGraphicOperation);
}

// Scores on a paraboloid whose top is at (topX, topY).
OffsetSurface<double> paraboloid(int width, int height, double topX, double topY) {
    OffsetSurface<double> scores(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The scores fall off twice as fast in y as in x, so mixing up the axes would change
            // the result.
            scores.set({x, y},
                       1.0 - 0.01 * (x - topX) * (x - topX) - 0.02 * (y - topY) * (y - topY));
        }
    }
    return scores;
}

TEST(MatchDetection, APeakBetweenOffsetsIsFoundOnItsParabola) {
    // In x the scores at 3, 4 and 5 lie 0.0169, 0.0009 and 0.0049 below the top. The parabola
    // through them peaks at 4 + 0.3; in y the same reckoning gives 4 - 0.2. The surface is itself
    // quadratic, so only rounding error is left.
    const RefinedOffset refined = refinedOffset(paraboloid(9, 9, 4.3, 3.8), {4, 4});
    EXPECT_NEAR(refined.x, 4.3, 1e-9);
    EXPECT_NEAR(refined.y, 3.8, 1e-9);
}

TEST(MatchDetection, AtTheEdgeOrOffAPeakTheOffsetItselfStands) {
    const OffsetSurface<double> scores = paraboloid(9, 9, 0.2, 8.4);
    // No neighbour left of x 0 nor below y 8.
    const RefinedOffset edge = refinedOffset(scores, {0, 8});
    // Compared exactly: the offset must come back as it was, not nearly so.
    EXPECT_EQ(edge.x, 0.0);
    EXPECT_EQ(edge.y, 8.0);
    // At (3, 3) the scores rise towards the top: no peak there.
    const RefinedOffset slope = refinedOffset(scores, {3, 3});
    EXPECT_EQ(slope.x, 3.0);
    EXPECT_EQ(slope.y, 3.0);
    // A flat neighbourhood makes no parabola.
    OffsetSurface<double> flat(3, 3);
    // With three equal scores the curvature is 0, and the formula for the top would divide by it.
    const RefinedOffset level = refinedOffset(flat, {1, 1});
    EXPECT_EQ(level.x, 1.0);
    EXPECT_EQ(level.y, 1.0);
}

} // namespace
} // namespace niteiru
