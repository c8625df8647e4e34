// A pixel's part in a comparison and the last pass's arithmetic there, against
// plain arithmetic of the test's own; every tile across the passes against
// each tile's own run of passes.

#include "errors.h"
#include "gray_work_bitmap.h"
#include "pass_scores.h"
#include "pixel_probe.h"
#include "score.h"
#include "smoothing.h"
#include "tiles.h"

#include "built_in_picture.h"
#include "gray_bitmaps.h"
#include "search_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

using namespace niteiru;
using namespace niteiru::test;

namespace {

struct Place {
    int x;
    int y;
    // True where x or y is 0 or 39: smoothing leaves the outermost ring as it is, so no last pass
    // is reported there.
    bool onRing;
};

// Corners, edges, the pixels just inside them, and the middle.
constexpr Place Places[] = {{0, 0, true},    {39, 0, true},   {0, 17, true},  {39, 39, true},
                            {12, 39, true},  {1, 1, false},   {38, 1, false}, {1, 38, false},
                            {20, 20, false}, {38, 38, false}, {7, 31, false}};

TEST(PixelProbeTest, EachPixelAfterEachPassCountIsThePlainArithmetic) {
    const Values values = randomValues(40, 40, 21);
    const TBitmap captured = grayWorkBitmap(values);
    for (const int passes : {0, 1, 2, 7}) {
        // At 0 passes this asks for -1, but before is read only beyond the lastPass check, which
        // needs at least one pass.
        const Values before = referenceSmoothed(values, passes - 1);
        const Values after = referenceSmoothed(values, passes);
        for (const Place& place : Places) {
            SCOPED_TRACE(testing::Message()
                         << "(" << place.x << ", " << place.y << ") after " << passes);
            const SideProbe probe = probeSide(captured, passes, place.x, place.y);
            EXPECT_EQ(probe.stored, valueAt(after, place.x, place.y));
            EXPECT_EQ(probe.gray, 255 - probe.stored);
            EXPECT_EQ(probe.passes, passes);
            EXPECT_EQ(probe.onRing, place.onRing);
            // ASSERT ends the test on a mismatch, so the code below never reads an optional that
            // is wrongly empty; the continue then skips the pixels that rightly have no last pass.
            ASSERT_EQ(probe.lastPass.has_value(), passes > 0 && !place.onRing);
            if (!probe.lastPass) {
                continue;
            }
            int weightedSum = 0;
            // Off the ring x and y lie in 1 to 38, so the nine places stay on the bitmap. The
            // neighbourhood runs row by row: (-1, -1) is element 0, the pixel itself 4 and (1, 1)
            // element 8.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int value = valueAt(before, place.x + dx, place.y + dy);
                    EXPECT_EQ(probe.lastPass
                                  ->neighbourhood[static_cast<std::size_t>(3 * (dy + 1) + dx + 1)],
                              value);
                    weightedSum += (dx == 0 && dy == 0 ? 2 : 1) * value;
                }
            }
            EXPECT_EQ(probe.lastPass->weightedSum, weightedSum);
            // The centre weighs 2 and its eight neighbours 1 each, 10 in all. Integer division
            // cuts the remainder, so a sum of 1283 gives 128.
            EXPECT_EQ(probe.lastPass->result, weightedSum / 10);
            EXPECT_EQ(probe.lastPass->result, probe.stored);
        }
    }
    // The capture is only read.
    EXPECT_EQ(valuesOf(captured), values);
}

// The pixels' differences add up to the sum that the score is made from,
// with each side smoothed its own number of times.
TEST(PixelProbeTest, TheDifferencesAddUpToTheSumOfAbsoluteDifferences) {
    const TBitmap tile = grayWorkBitmap(randomValues(40, 40, 5));
    const TBitmap templ = grayWorkBitmap(randomValues(40, 40, 6));
    // Uneven pairs such as 3 and 0 would show the two pass counts being swapped or one being used
    // for both sides.
    for (const auto& [tilePasses, templatePasses] : {std::pair{0, 0}, {3, 0}, {0, 2}, {4, 4}}) {
        SCOPED_TRACE(testing::Message() << tilePasses << " and " << templatePasses << " passes");
        TBitmap smoothedTile = tile;
        TBitmap smoothedTemplate = templ;
        runSmoothingPasses(smoothedTile, tilePasses);
        runSmoothingPasses(smoothedTemplate, templatePasses);
        int sum = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The probe gets the captures as they are and accounts for the passes itself;
                // handing it the smoothed copies would count the passes twice.
                const PixelProbe probe = probePixel(tile, tilePasses, templ, templatePasses, x, y);
                EXPECT_EQ(probe.difference, std::abs(probe.tile.stored - probe.templ.stored));
                sum += probe.difference;
            }
        }
        EXPECT_EQ(sum, sumOfAbsoluteDifferences(smoothedTile, smoothedTemplate));
    }
}

TEST(PixelProbeTest, APlaceOffTheBitmapIsRefused) {
    const TBitmap captured = grayWorkBitmap(uniformValues(40, 40, 9));
    // Coordinates run from 0 to 39, so -1 and 40 are the first places off each side. The other
    // coordinate is valid, so each limit is tested alone.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {40, 3}, {3, 40}}) {
        EXPECT_THROW((void)probeSide(captured, 2, x, y), EInvalidGraphicOperation)
            << x << ", " << y;
    }
}

TEST(EveryTileAcrossPassesTest, EachTileIsItsOwnRunOfPasses) {
    const TBitmap& picture = builtInPicture();
    ASSERT_GT(picture.Width(), 0);
    const TileRects rects = makeTileRects();
    // The bitmap is made a gray work bitmap of tile size before the capture fills it.
    const auto captured = [&](int index) {
        TBitmap tile;
        makeGrayWorkBitmap(tile, TileSize, TileSize);
        captureTile(picture, rects, index, tile);
        return tile;
    };
    struct Case {
        int templateRow;
        bool smoothTiles;
        bool smoothTemplate;
        int mostPasses;
    };
    // The cases cover the four combinations of ticks; the one with 0 passes expects a single score
    // for each tile.
    for (const Case& c : {Case{0, true, true, 20}, Case{50, false, true, 6},
                          Case{107, true, false, 3}, Case{12, false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "template " << c.templateRow);
        const std::vector<std::vector<double>> every = everyTileAcrossPasses(
            picture, rects, c.templateRow, c.smoothTiles, c.smoothTemplate, c.mostPasses);
        ASSERT_EQ(every.size(), std::size_t{TileCount});
        const TBitmap templ = captured(c.templateRow);
        for (int index = 0; index < TileCount; ++index) {
            // The vectors are compared whole, so the number of scores must match and each score
            // must be equal exactly, with no tolerance.
            EXPECT_EQ(every[static_cast<std::size_t>(index)],
                      scoresAcrossPasses(captured(index), templ, c.smoothTiles, c.smoothTemplate,
                                         c.mostPasses))
                << "tile " << index;
        }
    }
}

} // namespace
