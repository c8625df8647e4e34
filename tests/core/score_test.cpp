/*
 * Checks the way from two bitmaps to the text shown for a match: sumOfAbsoluteDifferences gives a
 * sum, similarityScore turns it into a score from 0 to 1, and resultText writes that with two
 * decimals and a mark. The marker and the rounding are also tested alone, since the mark follows
 * the unrounded score. The last test covers sizes and formats that are refused.
 */
#include "errors.h"
#include "score.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

constexpr int Tile = 40;
// 40 * 255 * 40 = 408'000, the sum when every pixel differs by the full range; it corresponds to
// score 0.
constexpr std::int32_t LargestSad = Tile * 255 * Tile;

TEST(ScoreTest, ResultTextOfFortyByFortyTiles) {
    struct Case {
        std::int32_t sad;
        const char* text;
    };
    // The score is 1 - sad / 408'000. 40'801 gives 0.8999975, which prints as 0.90 but gets no
    // mark. 255'000 gives 0.375 and 357'000 gives 0.125, both stored exactly; only the second
    // tells the rounding rules apart, as rounding to even would make it 0.12.
    const std::vector<Case> cases = {
        {0, "1.00#"},
        {1, "1.00#"},
        {40'800, "0.90#"},
        {40'801, "0.90 "},
        // Halves go away from zero, not to even.
        {255'000, "0.38 "},
        {357'000, "0.13 "},
        // 0.015 is stored just below, 0.005 just above.
        {401'880, "0.01 "},
        {405'960, "0.01 "},
        {408'000, "0.00 "},
        // 0.995 is stored just below as well.
        {2'040, "0.99#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sad);
        EXPECT_EQ(resultText(similarityScore(c.sad, Tile, Tile), "."), c.text);
    }
}

TEST(ScoreTest, ResultTextUsesTheGivenDecimalSeparator) {
    EXPECT_EQ(resultText(similarityScore(40'800, Tile, Tile), ","), "0,90#");
}

TEST(ScoreTest, MarkerFollowsTheIntegerRuleForEverySad) {
    for (std::int32_t sad = 0; sad <= LargestSad; ++sad) {
        // A score of at least 0.9 means a sum of at most a tenth of the largest, here 40'800.
        // Multiplying by 10 keeps the rule in whole numbers, and 4'080'000 at most fits 32 bits.
        const char expected = 10 * sad <= LargestSad ? '#' : ' ';
        if (scoreMarker(similarityScore(sad, Tile, Tile)) != expected) {
            // FAIL leaves the test at the first wrong sum, so a broken rule does not print up to
            // 408'001 failures.
            FAIL() << "SAD " << sad;
        }
    }
}

TEST(ScoreTest, FormatRoundsTheEighteenDigitExpansion) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.125 is an exact half and goes up, while 1.005 and 9.995 are stored just below the half and
    // go down. A value that rounds to zero loses its minus sign, and 99.999 carries into a third
    // whole digit.
    const std::vector<Case> cases = {
        {0.0, "0.00"},    {-0.0, "0.00"},
        {1e-300, "0.00"}, {0.004999, "0.00"},
        {0.125, "0.13"},  {2.5, "2.50"},
        {9.995, "9.99"},  {99.999, "100.00"},
        {1.005, "1.00"},  {12345678.125, "12345678.13"},
        {-0.5, "-0.50"},  {-0.001, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatScore(c.value, "."), c.text);
    }
}

// Rows with and without padding, and a template wider than the tile, whose
// pixels right of the tile do not count.
TEST(ScoreTest, SumOfAbsoluteDifferencesCoversEveryPixelButNoPadding) {
    struct Size {
        int width;
        int templateWidth;
    };
    for (const Size size : {Size{1, 1}, Size{5, 5}, Size{8, 8}, Size{40, 40}, Size{40, 43}}) {
        const int width = size.width;
        SCOPED_TRACE(std::to_string(width) + " against " + std::to_string(size.templateWidth));
        const Values tileValues = randomValues(width, 7, 5);
        const Values templateValues = randomValues(size.templateWidth, 7, 6);
        std::int32_t expected = 0;
        for (std::size_t y = 0; y < tileValues.size(); ++y) {
            for (std::size_t x = 0; x < tileValues[y].size(); ++x) {
                expected += std::abs(tileValues[y][x] - templateValues[y][x]);
            }
        }
        TBitmap tile = grayWorkBitmap(tileValues);
        TBitmap templ = grayWorkBitmap(templateValues);
        // Padding that differs must not count.
        if (tile.bytesPerLine() > width) {
            // [width] is the first byte after the row's pixels. It belongs to the row only when
            // the line is longer than the tile is wide, so the write depends on that check.
            tile.ScanLine(0)[width] = 255;
        }
        EXPECT_EQ(sumOfAbsoluteDifferences(tile, templ), expected);
    }
}

TEST(ScoreTest, ScoreRunsFromZeroToOne) {
    const TBitmap black = grayWorkBitmap(uniformValues(Tile, Tile, 255));
    const TBitmap white = grayWorkBitmap(uniformValues(Tile, Tile, 0));
    EXPECT_EQ(similarityScore(black, white), 0.0);
    EXPECT_EQ(similarityScore(black, black), 1.0);
}

TEST(ScoreTest, ComparisonsThatCannotBeMadeAreRefused) {
    // The small template lacks one row, while the device template has the right size and only the
    // wrong pixel format. A score over 0 pixels has no largest sum to divide by, and 16384 x 16384
    // pixels would have one of 2^28 * 255, beyond 32 bits.
    const TBitmap tile = grayWorkBitmap(uniformValues(Tile, Tile, 1));
    const TBitmap smallTemplate = grayWorkBitmap(uniformValues(Tile, Tile - 1, 1));
    TBitmap deviceTemplate;
    deviceTemplate.setSize(Tile, Tile);
    EXPECT_THROW((void)sumOfAbsoluteDifferences(tile, smallTemplate), EInvalidGraphicOperation);
    EXPECT_THROW((void)sumOfAbsoluteDifferences(tile, deviceTemplate), EInvalidGraphicOperation);
    EXPECT_THROW((void)similarityScore(0, 0, Tile), EInvalidGraphicOperation);
    EXPECT_THROW((void)similarityScore(0, 16384, 16384), EInvalidGraphicOperation);
}

} // namespace
