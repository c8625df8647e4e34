#include "pass_scores.h"
#include "score.h"
#include "smoothing.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// A tile counts at each pass count where its score carries the mark, 0.9
// itself among them; a tile with fewer scores counts where it has them.
TEST(PassScoresTest, MarkedTilesAreCountedAtEachPassCount) {
    const std::vector<std::vector<double>> scores{{0.95, 0.9, 0.5}, {0.8999, 0.91, 1.0}, {1.0}};
    EXPECT_EQ(markedTilesByPasses(scores), (std::vector<int>{2, 2, 1}));
    EXPECT_TRUE(markedTilesByPasses({}).empty());
}

// Each element is what a fresh capture, smoothed that many times on each
// ticked side, scores: the run of passes gives what separate runs give.
TEST(PassScoresTest, EachElementIsTheScoreOfThatManyPasses) {
    const TBitmap tile = grayWorkBitmap(randomValues(40, 40, 7));
    const TBitmap templ = grayWorkBitmap(randomValues(40, 40, 8));
    constexpr int MaxPasses = 20;
    for (const bool smoothTile : {false, true}) {
        for (const bool smoothTemplate : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "tile " << smoothTile << ", template " << smoothTemplate);
            const std::vector<double> scores =
                scoresAcrossPasses(tile, templ, smoothTile, smoothTemplate, MaxPasses);
            ASSERT_EQ(scores.size(), std::size_t{MaxPasses + 1});
            for (int passes = 0; passes <= MaxPasses; ++passes) {
                TBitmap smoothedTile = tile;
                TBitmap smoothedTemplate = templ;
                runSmoothingPasses(smoothedTile, smoothTile ? passes : 0);
                runSmoothingPasses(smoothedTemplate, smoothTemplate ? passes : 0);
                EXPECT_EQ(scores[static_cast<std::size_t>(passes)],
                          similarityScore(smoothedTile, smoothedTemplate))
                    << passes << " passes";
            }
            // The captures are only read.
            EXPECT_EQ(valuesOf(tile), randomValues(40, 40, 7));
            EXPECT_EQ(valuesOf(templ), randomValues(40, 40, 8));
        }
    }
}

TEST(PassScoresTest, NoPassesGiveOneScoreAndFewerGiveNone) {
    const TBitmap tile = grayWorkBitmap(uniformValues(40, 40, 10));
    const TBitmap templ = grayWorkBitmap(uniformValues(40, 40, 0));
    EXPECT_EQ(scoresAcrossPasses(tile, templ, true, true, 0),
              std::vector<double>{similarityScore(tile, templ)});
    EXPECT_TRUE(scoresAcrossPasses(tile, templ, true, true, -1).empty());
}

} // namespace
