// What README.md says smoothing does, in "What the score means", quotes the
// program's own figures. These tests compute them from the core, build the
// README's sentences from them and look for those sentences word for word, so
// that the README cannot drift from what the program shows.

#include "bitmap.h"
#include "gray_work_bitmap.h"
#include "picture_block.h"
#include "pixel_probe.h"
#include "score.h"
#include "smoothing.h"
#include "tiles.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

std::string fileContents(const char* path) {
    // Binary mode keeps the bytes as stored, which the picture block needs as much as the text. A
    // file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The README as one line: it wraps its paragraphs at about 80 columns.
std::string readmeOnOneLine() {
    std::string text = fileContents(NITEIRU_README);
    // One break becomes one space, so a wrapped sentence is found only if its lines have no indent
    // or trailing space.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

void expectReadmeSays(const std::string& sentence) {
    const std::string readme = readmeOnOneLine();
    // A failed ASSERT returns from this helper, not from the test that called it. It keeps an
    // unreadable README from being reported as a missing sentence.
    ASSERT_FALSE(readme.empty()) << "cannot read " << NITEIRU_README;
    if (readme.find(sentence) == std::string::npos) {
        ADD_FAILURE() << "README.md, \"What the score means\", does not say what the program "
                         "shows; with the figures the program gives now it would read:\n"
                      << sentence;
    }
}

// 1462 as "1,462".
std::string withThousands(int value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: in 1462 that is at index 1, with 3 left. i > 0 keeps 108 from becoming ",108". A
        // minus sign would count as a digit, so value must not be negative.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

constexpr int MostPasses = 20;

// The score row `tile` shows against template 0 with both boxes ticked.
double rowScore(const TBitmap& source, int tile, int passes) {
    const TileRects rects = makeTileRects();
    TBitmap templ;
    TBitmap captured;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    makeGrayWorkBitmap(captured, TileSize, TileSize);
    // The template is smoothed as part of its capture, the tile by a separate call after its own;
    // both get the same number of passes.
    captureTemplate(source, rects, 0, /*smoothTemplate=*/true, passes, templ);
    captureTile(source, rects, tile, captured);
    runSmoothingPasses(captured, passes);
    return similarityScore(captured, templ);
}

// How the row of `tile` moves from no passes to the most: "falls from 0.96 to 0.94".
std::string movement(const TBitmap& source, int tile) {
    const double before = rowScore(source, tile, 0);
    const double after = rowScore(source, tile, MostPasses);
    const std::string from = formatScore(before, ".");
    const std::string to = formatScore(after, ".");
    // The shown texts are compared, not the numbers: two scores that differ only beyond the shown
    // digits would otherwise read "falls from 0.96 to 0.96".
    if (from == to) {
        return "stays at " + from;
    }
    return (after < before ? "falls from " : "rises from ") + from + " to " + to;
}

TEST(ReadmeSmoothingTest, ScoresOfLikeAndUnlikeTilesMoveAsTheReadmeSays) {
    const std::string block = fileContents(NITEIRU_SOURCE_PICTURE);
    const TBitmap source =
        decodePictureBlock(std::vector<std::uint8_t>(block.begin(), block.end()));

    const std::string likeTiles = movement(source, 1);
    // One phrase stands for tiles 1 to 5 in the sentence, so their texts have to be equal; the
    // unrounded scores behind them may differ.
    for (int tile = 2; tile <= 5; ++tile) {
        EXPECT_EQ(movement(source, tile), likeTiles)
            << "tile " << tile
            << " no longer moves as tile 1 does, as the README says tiles 1 to 5 do";
    }
    expectReadmeSays("Going from no passes to " + std::to_string(MostPasses) +
                     " with template 0 and both boxes ticked, each of tiles 1 to 5, which look "
                     "much like the template, " +
                     likeTiles + ", while tile 7 " + movement(source, 7) + " and tile 8 " +
                     movement(source, 8) + ".");
}

TEST(ReadmeSmoothingTest, CuttingTheStoredQuotientRoundsTheShownGrayUp) {
    // A pixel of gray 112 among eight of gray 108, captured as the program
    // captures a tile.
    constexpr int centreGray = 112;
    constexpr int ringGray = 108;
    const TBitmap picture =
        grayPicture(3, 3, [](int x, int y) { return x == 1 && y == 1 ? centreGray : ringGray; });
    // In 3 x 3 pixels the centre is the only one off the ring, so one pass can change that value
    // alone.
    TBitmap tile;
    makeGrayWorkBitmap(tile, 3, 3);
    captureTile(picture, makeTileRects(), 0, tile);
    const Values stored = valuesOf(tile);

    // The same weights go over gray levels and stored values: 2 * 112 + 8 * 108 = 1088, and with
    // 255 - gray, 2 * 143 + 8 * 147 = 1462. As the weights add up to 10, the two sums make 2550.
    const auto weightedSum = [](const auto& valueAt) {
        int sum = 0;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                sum += SmoothKernel[static_cast<std::size_t>(3 * y + x)] * valueAt(x, y);
            }
        }
        return sum;
    };
    const int graySum = weightedSum([&](int x, int y) { return colorAt(tile, x, y).red; });
    const int storedSum = weightedSum([&](int x, int y) {
        return stored[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    });

    runSmoothingPasses(tile, 1);
    const int shownGray = colorAt(tile, 1, 1).red;
    const int storedQuotient = valuesOf(tile)[1][1];

    // The outermost ring keeps its values.
    Values ring = valuesOf(tile);
    // Putting the old centre back leaves the ring as the only thing that the comparison can find
    // changed.
    ring[1][1] = stored[1][1];
    EXPECT_EQ(ring, stored);

    const std::string shown = std::to_string(shownGray);
    const std::string cut = std::to_string(graySum / 10);
    // 1462 / 10 is cut to 146, shown as gray 109, while 1088 / 10 is cut to 108. Cutting the
    // stored quotient thus rounds the gray up, and the two ways differ unless the gray sum is a
    // multiple of 10.
    expectReadmeSays("A pixel of gray " + std::to_string(centreGray) + " among eight of gray " +
                     std::to_string(ringGray) + " has a gray-level weighted sum of " +
                     withThousands(graySum) + ", and one pass shows it as " + shown + ", not " +
                     cut + ": its stored weighted sum is 10 × 255 − " + withThousands(graySum) +
                     " = " + withThousands(storedSum) + ", cut to " +
                     std::to_string(storedQuotient) + " and shown as 255 − " +
                     std::to_string(storedQuotient) + " = " + shown +
                     ", where dividing the gray levels would give " + cut + "." +
                     std::to_string(graySum % 10) + ", cut to " + cut + ".");
}

// Where the README sends the reader to see the same on the built-in picture:
// the pixel that a pinned template view probes there.
TEST(ReadmeSmoothingTest, TheBuiltInPictureShowsItWhereTheReadmeSays) {
    const std::string block = fileContents(NITEIRU_SOURCE_PICTURE);
    const TBitmap source =
        decodePictureBlock(std::vector<std::uint8_t>(block.begin(), block.end()));
    TBitmap templ;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    captureTile(source, makeTileRects(), 0, templ);
    constexpr int X = 5;
    constexpr int Y = 2;
    const SideProbe probe = probeSide(templ, 1, X, Y);
    ASSERT_TRUE(probe.lastPass.has_value());
    const auto& stored = probe.lastPass->neighbourhood;
    // The row above one value, the two rows from the pixel down another.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Elements 0 to 2 are the row above; 3 to 8 are the pixel's own row, with the pixel at 4,
        // and the row below. The sentence gives one figure for each group, so each must be
        // uniform.
        EXPECT_EQ(stored[i], i < 3 ? stored[0] : stored[3]) << "neighbour " << i;
    }
    ASSERT_EQ(255 - stored[0], 255) << "the row above is no longer white";
    const int below = 255 - stored[3];
    int graySum = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // With white above, this comes to 3 * 255 + 7 * below, as the pixel's own row weighs 1 + 2
        // + 1 and the row below 3.
        graySum += SmoothKernel[i] * (255 - stored[i]);
    }
    const std::string shown = std::to_string(probe.gray);
    const std::string cut = std::to_string(graySum / 10);
    const std::string quotient = std::to_string(probe.lastPass->result);
    // The stored sum and its quotient come from the probe itself; only the gray sum and its
    // quotient are worked out here.
    expectReadmeSays(
        "With template 0, one pass and the template box ticked, pin the template's view "
        "(Ctrl+Shift+F1, then P) and point at column " +
        std::to_string(X) + ", row " + std::to_string(Y) +
        " of either picture: the row above the pixel is white and the pixel and the row below "
        "it gray " +
        std::to_string(below) + ". The gray levels have a weighted sum of " +
        withThousands(graySum) + ", and the stored values, " + std::to_string(stored[0]) +
        " above and " + std::to_string(stored[3]) + " elsewhere, one of " +
        withThousands(probe.lastPass->weightedSum) + ", cut to " + quotient +
        " and shown as 255 − " + quotient + " = " + shown +
        ", where dividing the gray levels would give " + cut + "." + std::to_string(graySum % 10) +
        ", cut to " + cut + ".");
}

} // namespace
