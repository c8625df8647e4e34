/*
 * Checks smoothing on gray work bitmaps, through single Smooth calls on a TTest and through
 * runSmoothingPasses, which applies a given number of passes to a bitmap in place. Expected
 * pictures come from a table of fixed cases or from referencePass, which works on plain Values and
 * takes its weights from SmoothKernel. Several tests keep copies of a bitmap and use
 * sharesContentWith to tell shared content from merely equal content, so that a pass writing into
 * pixels held elsewhere shows up. The last test makes allocations fail one by one and compares the
 * bitmap and the palette counts afterwards.
 */
#include "errors.h"
#include "palette.h"
#include "resource_seam_testing.h"
#include "smoothing.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// One pass written straight from its definition, pixel by pixel.
Values referencePass(const Values& input) {
    // Starting from a copy gives the outer ring its final values, since the loops below write
    // inner pixels only. Sums read from input, never from output, so a pixel already smoothed
    // cannot leak into its neighbour's sum.
    Values output = input;
    const std::size_t height = input.size();
    // An empty picture has no first line to measure, so its width is taken as 0.
    const std::size_t width = height == 0 ? 0 : input[0].size();
    // The bound is written y + 1 < height because height is unsigned: height - 1 would wrap to a
    // huge number for an empty picture. With fewer than three lines or columns no pixel is
    // visited.
    for (std::size_t y = 1; y + 1 < height; ++y) {
        for (std::size_t x = 1; x + 1 < width; ++x) {
            int sum = 0;
            for (std::size_t dy = 0; dy < 3; ++dy) {
                for (std::size_t dx = 0; dx < 3; ++dx) {
                    // The kernel is stored line by line, so dy = 1, dx = 1 picks entry 4, the
                    // pixel itself. Adding before subtracting keeps the indices from going below
                    // 0, as y and x start at 1.
                    sum += SmoothKernel[3 * dy + dx] * input[y + dy - 1][x + dx - 1];
                }
            }
            // Integer division cuts the fraction: a sum of 8 gives 0, not 1.
            output[y][x] = sum / 10;
        }
    }
    return output;
}

// Feeds each pass the full result of the one before. A count of 0 or less returns the values
// unchanged.
Values referencePasses(Values values, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        values = referencePass(values);
    }
    return values;
}

TEST(SmoothingTest, KnownPictures) {
    struct Case {
        const char* name;
        Values input;
        int passes;
        Values expected;
    };
    // The expected values follow from a weight of 2 for the centre and 1 for each of its eight
    // neighbours. A lone 255 gives 2 * 255 / 10 = 51; eight of them around a 0 give 2040 / 10 =
    // 204. In the second pass over the 5 x 5 picture the centre becomes (2 * 20 + 8 * 10) / 10 =
    // 12 and an inner corner (2 * 10 + 10 + 10 + 20) / 10 = 6. The last four cases must come back
    // unchanged, either for want of inner pixels or because all their values are equal.
    const std::vector<Case> cases = {
        {"bright centre",
         {{0, 0, 0}, {0, 255, 0}, {0, 0, 0}},
         1,
         {{0, 0, 0}, {0, 51, 0}, {0, 0, 0}}},
        {"dark centre",
         {{255, 255, 255}, {255, 0, 255}, {255, 255, 255}},
         1,
         {{255, 255, 255}, {255, 204, 255}, {255, 255, 255}}},
        {"quotient cut, not rounded",
         {{1, 1, 1}, {1, 0, 1}, {1, 1, 1}},
         1,
         {{1, 1, 1}, {1, 0, 1}, {1, 1, 1}}},
        {"5 x 5, one pass",
         {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 100, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
         1,
         {{0, 0, 0, 0, 0},
          {0, 10, 10, 10, 0},
          {0, 10, 20, 10, 0},
          {0, 10, 10, 10, 0},
          {0, 0, 0, 0, 0}}},
        {"5 x 5, two passes",
         {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 100, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
         2,
         {{0, 0, 0, 0, 0}, {0, 6, 8, 6, 0}, {0, 8, 12, 8, 0}, {0, 6, 8, 6, 0}, {0, 0, 0, 0, 0}}},
        {"4 x 6 edge",
         {{0, 0, 0, 200, 200, 200},
          {0, 0, 0, 200, 200, 200},
          {0, 0, 0, 200, 200, 200},
          {0, 0, 0, 200, 200, 200}},
         1,
         {{0, 0, 0, 200, 200, 200},
          {0, 0, 60, 140, 200, 200},
          {0, 0, 60, 140, 200, 200},
          {0, 0, 0, 200, 200, 200}}},
        {"1 x 1", {{77}}, 3, {{77}}},
        {"2 lines", randomValues(40, 2, 1), 3, randomValues(40, 2, 1)},
        {"2 columns", randomValues(2, 40, 2), 3, randomValues(2, 40, 2)},
        {"uniform", uniformValues(9, 7, 123), 5, uniformValues(9, 7, 123)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap = grayWorkBitmap(c.input);
        runSmoothingPasses(bitmap, c.passes);
        EXPECT_EQ(valuesOf(bitmap), c.expected);
        EXPECT_TRUE(isGrayWorkBitmap(bitmap));
    }
}

// Sizes with and without row padding, and wider than one band of lines.
TEST(SmoothingTest, RandomPicturesMatchThePixelByPixelDefinition) {
    struct Size {
        int width;
        int height;
    };
    // Widths 3, 5 and 17 are not multiples of 4, so their 8-bit rows carry padding bytes; 40,
    // 1000, 2100 and 5000 fill their rows exactly.
    for (const Size size : {Size{3, 3}, Size{40, 40}, Size{17, 5}, Size{5, 17}, Size{3, 200},
                            Size{1000, 10}, Size{2100, 5}, Size{5000, 4}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Values input = randomValues(size.width, size.height, 7);
        TBitmap bitmap = grayWorkBitmap(input);
        runSmoothingPasses(bitmap, 3);
        EXPECT_EQ(valuesOf(bitmap), referencePasses(input, 3));
    }
}

// An inner result is a weighted mean of its 3 x 3 block, so it cannot leave the block's range.
// Cutting the fraction cannot push it below the lowest value either, as that value is a whole
// number.
TEST(SmoothingTest, OuterRingKeptAndEveryValueWithinItsNeighbourhood) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const Values input = randomValues(11, 9, seed);
        TTest test;
        test.Smooth(grayWorkBitmap(input));
        const Values output = valuesOf(test.Output());
        for (std::size_t y = 0; y < input.size(); ++y) {
            for (std::size_t x = 0; x < input[y].size(); ++x) {
                if (y == 0 || x == 0 || y + 1 == input.size() || x + 1 == input[y].size()) {
                    EXPECT_EQ(output[y][x], input[y][x]);
                    continue;
                }
                // Each starts at the opposite end of the range, so the first pixel read replaces
                // both.
                int low = 255;
                int high = 0;
                // Here dy and dx are absolute positions, not offsets as in referencePass. The ring
                // was dealt with above, so y - 1 and x - 1 stay at 0 or more.
                for (std::size_t dy = y - 1; dy <= y + 1; ++dy) {
                    for (std::size_t dx = x - 1; dx <= x + 1; ++dx) {
                        low = std::min(low, input[dy][dx]);
                        high = std::max(high, input[dy][dx]);
                    }
                }
                EXPECT_GE(output[y][x], low);
                EXPECT_LE(output[y][x], high);
            }
        }
        // Only the ring is compared after twenty passes: inner pixels may by then have drawn on
        // values from outside their own 3 x 3 block.
        TBitmap ring = grayWorkBitmap(input);
        runSmoothingPasses(ring, 20);
        const Values after = valuesOf(ring);
        EXPECT_EQ(after.front(), input.front());
        EXPECT_EQ(after.back(), input.back());
        for (std::size_t y = 0; y < input.size(); ++y) {
            EXPECT_EQ(after[y].front(), input[y].front());
            EXPECT_EQ(after[y].back(), input[y].back());
        }
    }
}

TEST(SmoothingTest, OutputTakesSizeFormatAndPaletteOfTheSource) {
    TTest test;
    const TBitmap source = grayWorkBitmap(randomValues(6, 4, 8));
    test.Smooth(source);
    // Width and height differ, so a mix-up of the two would show.
    EXPECT_EQ(test.Output().Width(), 6);
    EXPECT_EQ(test.Output().Height(), 4);
    EXPECT_TRUE(isGrayWorkBitmap(test.Output()));
}

TEST(SmoothingTest, NoPassWritesIntoItsSource) {
    const Values values = randomValues(8, 8, 9);
    const TBitmap source = grayWorkBitmap(values);
    const TBitmap sharer = source;
    TTest test;
    test.Smooth(source);
    // The second call runs while the TTest still holds the output of the first, so both a fresh
    // and a used TTest are covered.
    test.Smooth(source);
    EXPECT_EQ(valuesOf(source), values);
    EXPECT_TRUE(source.sharesContentWith(sharer));
    // Guards against a vacuous test: if smoothing changed nothing, the checks on the source would
    // prove little.
    EXPECT_NE(valuesOf(test.Output()), values);
}

// With two lines there is no inner pixel, so the output equals the source, and it must share the
// source's content instead of duplicating it.
TEST(SmoothingTest, PassOverTooFewLinesMakesNoCopy) {
    const TBitmap source = grayWorkBitmap(randomValues(40, 2, 10));
    TTest test;
    test.Smooth(source);
    EXPECT_TRUE(test.Output().sharesContentWith(source));
}

TEST(SmoothingTest, PassLoopLeavesEarlierHoldersAndItsResultIntact) {
    const Values values = randomValues(10, 10, 11);
    TBitmap bitmap = grayWorkBitmap(values);
    const TBitmap before = bitmap;
    runSmoothingPasses(bitmap, 2);
    // The loop's TTest is gone; its last result lives on in the bitmap.
    EXPECT_EQ(valuesOf(before), values);
    EXPECT_EQ(valuesOf(bitmap), referencePasses(values, 2));
    EXPECT_TRUE(isGrayWorkBitmap(bitmap));
    // Writes one pixel and reads it back, to show that the bitmap is still usable for writing
    // after the run.
    bitmap.ScanLine(5)[5] = 1;
    EXPECT_EQ(bitmap.constScanLine(5)[5], 1);
}

TEST(SmoothingTest, NoPassesLeaveTheBitmapAsItWas) {
    for (const int passes : {0, -3}) {
        SCOPED_TRACE(passes);
        TBitmap bitmap = grayWorkBitmap(randomValues(10, 10, 12));
        const TBitmap before = bitmap;
        runSmoothingPasses(bitmap, passes);
        // Sharing is a stricter test than equal values: a needless copy would fail it too.
        EXPECT_TRUE(bitmap.sharesContentWith(before));
    }
}

TEST(SmoothingTest, PassLoopEqualsPassesInARow) {
    const TBitmap source = grayWorkBitmap(randomValues(12, 9, 13));
    TBitmap looped = source;
    runSmoothingPasses(looped, 2);
    TTest test;
    test.Smooth(source);
    // Keeps the first output as a bitmap of its own, to serve as the source of the second pass.
    const TBitmap once = test.Output();
    test.Smooth(once);
    EXPECT_EQ(valuesOf(looped), valuesOf(test.Output()));
}

// One TTest smoothing one source after another, as a pass run and the
// benchmark use it: each output is right, and stays as it was for whoever
// keeps it while the run goes on writing.
TEST(SmoothingTest, KeptOutputsStayAsTheyWereWhileTheRunGoesOn) {
    const Values first = randomValues(9, 8, 15);
    const Values other = randomValues(9, 8, 16);
    const Values larger = randomValues(12, 10, 17);
    TTest test;
    std::vector<TBitmap> kept;
    std::vector<Values> expected;
    // Smooths, then stores the output next to the values it must still have at the end. Nothing is
    // compared here, so damage done by a later pass is caught as well.
    const auto smooth = [&](const TBitmap& source, const Values& wanted) {
        test.Smooth(source);
        kept.push_back(test.Output());
        expected.push_back(wanted);
    };
    const TBitmap firstBitmap = grayWorkBitmap(first);
    smooth(firstBitmap, referencePass(first));
    smooth(firstBitmap, referencePass(first));
    smooth(grayWorkBitmap(other), referencePass(other));
    // The temporary copy gives the call a source that does not live in kept, whose elements may
    // move when the lambda appends to it.
    smooth(TBitmap(kept.back()), referencePasses(other, 2));
    smooth(TBitmap(kept.back()), referencePasses(other, 3));
    // Changes the size from 9 x 8 to 12 x 10; the next call goes back, so output has to follow the
    // source both ways.
    smooth(grayWorkBitmap(larger), referencePass(larger));
    smooth(firstBitmap, referencePass(first));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(valuesOf(kept[i]), expected[i]);
        EXPECT_TRUE(isGrayWorkBitmap(kept[i]));
    }
    EXPECT_EQ(valuesOf(firstBitmap), first);
}

// Failing each allocation of a pass run in turn, until one goes through: a run
// either finishes or leaves the bitmap as it was, never halfway, and every
// palette is released.
TEST(SmoothingTest, FailedPassRunLeavesTheBitmapAsItWas) {
    const Values values = randomValues(7, 6, 14);
    bool finished = false;
    for (long failing = 1; !finished; ++failing) {
        // Ends the loop if the run keeps failing, which would otherwise go on for good.
        ASSERT_LE(failing, 100) << "the run never went through";
        SCOPED_TRACE(failing);
        // The counters also include palettes made elsewhere in the process, so only their growth
        // during this round is compared.
        const long createdBefore = resource_seam_testing::palettesCreated();
        const long releasedBefore = resource_seam_testing::palettesReleased();
        {
            // Both bitmaps are set up before the failure is armed, so that it strikes inside the
            // run. They live in an inner block so that they are destroyed before the palettes are
            // counted.
            TBitmap bitmap = grayWorkBitmap(values);
            const TBitmap before = bitmap;
            resource_seam_testing::failNthAllocation(failing);
            try {
                runSmoothingPasses(bitmap, 3);
                finished = true;
            } catch (const EOutOfResources&) {
            }
            // In the round that goes through, the armed failure was never reached. It is cleared
            // here so that it cannot strike the checks below.
            resource_seam_testing::failNthAllocation(0);
            EXPECT_EQ(valuesOf(bitmap), finished ? referencePasses(values, 3) : values);
            // After a failure the bitmap must still share its content with the copy; after a
            // finished run the two must have parted, or the copy would have changed as well.
            EXPECT_EQ(bitmap.sharesContentWith(before), !finished);
            EXPECT_TRUE(isGrayWorkBitmap(bitmap));
        }
        EXPECT_EQ(resource_seam_testing::palettesCreated() - createdBefore,
                  resource_seam_testing::palettesReleased() - releasedBefore);
    }
}

} // namespace
