#include "score.h"
#include "score_histogram.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace niteiru;

namespace {

TEST(ScoreHistogramTest, EachScoreFallsInItsPart) {
    constexpr std::int32_t Largest = 408'000;
    // 1.0 lands in the last part; 0.9 exactly (a sum of 40,800) in the part
    // from 0.90, as it carries the mark; a sum one higher in the part below.
    const std::vector<std::int32_t> sads{0, 40'800, 40'801, 204'000, 408'000, 8'159, 8'160};
    const std::vector<int> counts = scoreHistogram(sads, Largest, 50);
    ASSERT_EQ(counts.size(), 50u);
    EXPECT_EQ(counts[49], 3); // 1.0, and 0.98 + a little, and 0.98 exactly
    EXPECT_EQ(counts[45], 1);
    EXPECT_EQ(counts[44], 1);
    EXPECT_EQ(counts[25], 1); // 0.5
    EXPECT_EQ(counts[0], 1);  // 0
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), static_cast<int>(sads.size()));
    EXPECT_EQ(scoreMarker(similarityScore(40'800, 40, 40)), '#');
    EXPECT_EQ(scoreMarker(similarityScore(40'801, 40, 40)), ' ');
}

TEST(ScoreHistogramTest, NoPartsOrNoRangeGiveNothing) {
    EXPECT_TRUE(scoreHistogram({1, 2}, 408'000, 0).empty());
    EXPECT_TRUE(scoreHistogram({1, 2}, 0, 50).empty());
    EXPECT_EQ(scoreHistogram({-5, 500}, 400, 4), (std::vector<int>{1, 0, 0, 1}));
}

} // namespace
