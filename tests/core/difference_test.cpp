/*
 * Checks the difference bitmap against pixel values worked out by hand and against the sum of
 * absolute differences that the score uses. Plain value grids become gray work bitmaps, go through
 * the comparison and are read back as values or as shown colours. A stored value v is shown as
 * gray 255 - v, so a large difference looks dark. The last test ties the limit for marking to the
 * score and its marker.
 */
#include "difference.h"
#include "errors.h"
#include "score.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

TEST(DifferenceTest, EachPixelHoldsTheAbsoluteDifferenceAndShowsItsComplement) {
    const TBitmap tile = grayWorkBitmap({{0, 255, 10}, {200, 7, 128}});
    // One row taller than the tile: the template may be larger, and the difference has the tile's
    // size.
    const TBitmap templ = grayWorkBitmap({{255, 255, 30}, {0, 9, 128}, {1, 1, 1}});
    const TBitmap difference = differenceBitmap(tile, templ);
    EXPECT_EQ(valuesOf(difference), (Values{{255, 0, 20}, {200, 2, 0}}));
    EXPECT_TRUE(isGrayWorkBitmap(difference));
    // Black where one is white and the other black, white where they agree.
    EXPECT_EQ(colorAt(difference, 0, 0), (TRgb{0, 0, 0}));
    EXPECT_EQ(colorAt(difference, 1, 0), (TRgb{255, 255, 255}));
    EXPECT_EQ(colorAt(difference, 2, 0), (TRgb{235, 235, 235}));
}

TEST(DifferenceTest, RandomTilesAddUpToTheirSad) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const TBitmap tile = grayWorkBitmap(randomValues(40, 40, seed));
        // Seeds 101 to 105 never meet the tiles' 1 to 5, so the two sides are drawn from different
        // seeds.
        const TBitmap templ = grayWorkBitmap(randomValues(40, 40, seed + 100));
        const TBitmap difference = differenceBitmap(tile, templ);
        long total = 0;
        for (const auto& row : valuesOf(difference)) {
            for (const int value : row) {
                total += value;
            }
        }
        EXPECT_EQ(total, sumOfAbsoluteDifferences(tile, templ)) << "seed " << seed;
        // Neither input is written.
        EXPECT_EQ(valuesOf(tile), randomValues(40, 40, seed));
    }
}

TEST(DifferenceTest, StretchedDifferenceShowsTheLargestDifferenceBlack) {
    struct Case {
        const char* name;
        Values tile;
        Values templ;
        Values stretched;
        int largest;
    };
    // Each difference d becomes d * 255 / largest: 10 of 20 gives 127.5, so 128, and 1 of 5 gives
    // 51. When all are equal the largest is 0, there is nothing to divide by, and the values stay
    // 0.
    const std::vector<Case> cases{
        {"the largest 20: 10 is half-way, rounded up",
         {{0, 10, 20}},
         {{0, 0, 0}},
         {{0, 128, 255}},
         20},
        {"differences either way", {{5, 0, 3}}, {{0, 5, 2}}, {{255, 255, 51}}, 5},
        {"already black", {{0, 255}}, {{255, 254}}, {{255, 1}}, 255},
        {"equal: all white", {{7, 7}, {9, 9}}, {{7, 7}, {9, 9}}, {{0, 0}, {0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StretchedDifference stretched =
            stretchedDifference(differenceBitmap(grayWorkBitmap(c.tile), grayWorkBitmap(c.templ)));
        EXPECT_EQ(valuesOf(stretched.bitmap), c.stretched);
        EXPECT_EQ(stretched.largest, c.largest);
        EXPECT_TRUE(isGrayWorkBitmap(stretched.bitmap));
    }
}

TEST(DifferenceTest, ComparisonsThatCannotBeMadeAreRefused) {
    const TBitmap small = grayWorkBitmap(uniformValues(2, 2, 0));
    const TBitmap large = grayWorkBitmap(uniformValues(3, 3, 0));
    EXPECT_THROW((void)differenceBitmap(large, small), EInvalidGraphicOperation);
    TBitmap device;
    device.setSize(3, 3);
    // A 3 x 3 template would hold the 2 x 2 tile, so it is the kind of bitmap that is refused
    // here, not its size.
    EXPECT_THROW((void)differenceBitmap(small, device), EInvalidGraphicOperation);
    EXPECT_THROW((void)stretchedDifference(device), EInvalidGraphicOperation);
    EXPECT_THROW((void)markedSadLimit(0, 40), EInvalidGraphicOperation);
    // 2^16 x 2^16 is 2^32 pixels, which a 32-bit product cannot hold.
    EXPECT_THROW((void)markedSadLimit(1 << 16, 1 << 16), EInvalidGraphicOperation);
}

TEST(DifferenceTest, MarkedLimitIsTheLastSumThatGetsTheMark) {
    struct Case {
        int height;
        int width;
        std::int32_t limit;
    };
    // The limit is a tenth of the largest possible sum, rounded down: 3 x 7 x 255 = 5355 gives
    // 535.
    for (const Case& c : std::vector<Case>{{40, 40, 40'800}, {1, 1, 25}, {3, 7, 535}}) {
        SCOPED_TRACE(testing::Message() << c.height << " x " << c.width);
        EXPECT_EQ(markedSadLimit(c.height, c.width), c.limit);
        EXPECT_EQ(scoreMarker(similarityScore(c.limit, c.height, c.width)), '#');
        EXPECT_EQ(scoreMarker(similarityScore(c.limit + 1, c.height, c.width)), ' ');
    }
}

} // namespace
