/*
 * Checks BitBlt and copyRegion between 8-bit bitmaps with various colour tables and between an
 * 8-bit bitmap and a device bitmap. The cases build small bitmaps, copy a block, then read back
 * stored indices with valuesOf or shown colours with colorAt. Most expected indices rest on the
 * work bitmap's inverted table, where index i shows gray 255 - i: a copy keeps the colour, so the
 * stored number can change.
 */
#include "block_copy.h"
#include "palette.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// Stores `values` as raw indices, so one may lie past the end of `entries`. Row 0 alone sets the
// width: `values` needs at least one row, and no row may be shorter than the first. `entries` must
// fit into palPalEntry.
TBitmap pictureWithTable(const std::vector<TRgb>& entries, const Values& values) {
    TLogPalette record;
    record.palVersion = 0x300;
    record.palNumEntries = static_cast<std::uint16_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        record.palPalEntry[i] = {entries[i].red, entries[i].green, entries[i].blue, 0};
    }
    const auto height = static_cast<int>(values.size());
    const auto width = static_cast<int>(values[0].size());
    TBitmap picture = TBitmap::create8bit(width, height, CreatePalette(record));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.ScanLine(y)[x] = static_cast<std::uint8_t>(
                values[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        }
    }
    return picture;
}

TEST(BlockCopyTest, RegionCopyStoresTheComplementOfTheGrayLevel) {
    struct Case {
        int gray;
        int stored;
    };
    for (const Case& c : {Case{0, 255}, Case{255, 0}, Case{100, 155}}) {
        SCOPED_TRACE(c.gray);
        const TBitmap picture = grayPicture(3, 2, [&](int, int) { return c.gray; });
        // copyRegion is given no size: the destination's size sets the block, here the single
        // pixel (2, 1) in the picture's far corner.
        TBitmap work = grayWorkBitmap(uniformValues(1, 1, 0));
        copyRegion(picture, 2, 1, work);
        EXPECT_EQ(valuesOf(work), (Values{{c.stored}}));
    }
}

TEST(BlockCopyTest, RegionCopyTakesTheBlockAtItsCorner) {
    // No two pixels of the 12 x 10 picture share a gray, as that would need columns 13 apart, and
    // the largest, 77 + 117 = 194, does not wrap. So a wrong corner shows; the right one stores
    // 255 - (35 + 78) = 142 first.
    const auto grayAt = [](int x, int y) { return (x * 7 + y * 13) % 256; };
    const TBitmap picture = grayPicture(12, 10, grayAt);
    TBitmap work = grayWorkBitmap(uniformValues(4, 3, 0));
    copyRegion(picture, 5, 6, work);
    Values expected = uniformValues(4, 3, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                255 - grayAt(5 + x, 6 + y);
        }
    }
    EXPECT_EQ(valuesOf(work), expected);
}

// A block that reaches past either bitmap is cut to what lies inside both, and
// nothing else is read or written (the sanitizer build checks the "read").
TEST(BlockCopyTest, BlockIsClippedToBothBitmaps) {
    struct Block {
        int x, y, width, height, sourceX, sourceY;
    };
    // Negative corners shift what is read: with -2, -1 the destination's top left pixel takes
    // source column 2, row 1, which is 12. The INT_MAX and INT_MIN blocks are there because corner
    // plus size, or a difference of corners, would overflow an int.
    const std::vector<Block> blocks = {
        {0, 0, 4, 4, 0, 0},
        {1, 2, 10, 10, 0, 0},
        {0, 0, 4, 4, 4, 3},
        {-2, -1, 5, 5, 0, 0},
        {0, 0, 3, 3, -2, -2},
        {2, 1, 3, 2, 1, 1},
        {0, 0, 0, 4, 0, 0},
        {0, 0, -3, 4, 0, 0},
        {5, 0, 4, 4, 0, 0},
        {0, 0, 4, 4, 6, 0},
        {INT_MAX, 0, 4, 4, 0, 0},
        {INT_MIN, INT_MIN, INT_MAX, 9, 0, 0},
        {0, 0, INT_MAX, INT_MAX, INT_MIN, 0},
        {-1, -1, INT_MAX, INT_MAX, 2, 2},
    };
    const Values sourceValues = {{0, 1, 2, 3, 4, 5},
                                 {10, 11, 12, 13, 14, 15},
                                 {20, 21, 22, 23, 24, 25},
                                 {30, 31, 32, 33, 34, 35},
                                 {40, 41, 42, 43, 44, 45}};
    // One source per kind of colour translation: same table, reversed table,
    // and a small table whose colours are searched.
    struct Source {
        const char* name;
        TBitmap bitmap;
        std::function<int(int)> storedFor;
    };
    const std::vector<TRgb> smallTable = {clBlack, clWhite, grayLevel(100), clRed};
    // Black, white and gray 100 have exact entries in the inverted table. Red has none: (255 - g)²
    // + 2g² is smallest at g = 85, which is index 255 - 85 = 170. Values from 4 up lie past the
    // table and count as black, index 255.
    const std::vector<int> smallTableStored = {255, 0, 155, 170};
    const std::vector<Source> sources = {
        {"gray work bitmap", grayWorkBitmap(sourceValues), [](int v) { return v; }},
        {"gray picture",
         grayPicture(
             6, 5,
             [&](int x, int y) {
                 return sourceValues[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
             }),
         [](int v) { return 255 - v; }},
        {"small colour table", pictureWithTable(smallTable, sourceValues),
         [&](int v) { return v < 4 ? smallTableStored[static_cast<std::size_t>(v)] : 255; }},
    };
    // No source can store 200: the work bitmap gives 0 to 45, the gray picture 210 to 255, the
    // small table 0, 155, 170 or 255. A pixel written by mistake therefore shows.
    constexpr int untouched = 200;
    for (const Source& source : sources) {
        for (const Block& b : blocks) {
            SCOPED_TRACE(std::string(source.name) + ", block " + std::to_string(b.x) + " " +
                         std::to_string(b.y) + " " + std::to_string(b.width) + " " +
                         std::to_string(b.height) + " from " + std::to_string(b.sourceX) + " " +
                         std::to_string(b.sourceY));
            TBitmap destination = grayWorkBitmap(uniformValues(4, 4, untouched));
            BitBlt(destination, b.x, b.y, b.width, b.height, source.bitmap, b.sourceX, b.sourceY);
            Values expected = uniformValues(4, 4, untouched);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    // Widened before subtracting, since 0 - INT_MIN does not fit an int.
                    const long long dx = x - static_cast<long long>(b.x);
                    const long long dy = y - static_cast<long long>(b.y);
                    const long long sx = b.sourceX + dx;
                    const long long sy = b.sourceY + dy;
                    if (dx >= 0 && dx < b.width && dy >= 0 && dy < b.height && sx >= 0 && sx < 6 &&
                        sy >= 0 && sy < 5) {
                        expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                            source.storedFor(sourceValues[static_cast<std::size_t>(sy)]
                                                         [static_cast<std::size_t>(sx)]);
                    }
                }
            }
            EXPECT_EQ(valuesOf(destination), expected);
        }
    }
}

TEST(BlockCopyTest, ColourWithoutEqualEntryTakesTheNearestLowestIndexOnATie) {
    struct Case {
        std::vector<TRgb> destinationTable;
        int sourceGray;
        int expected;
    };
    // Gray 1 is equally far from 0 and 2, so index 0 wins. In the last case white is nearer to
    // red, 2 * 255² = 130050, than to gray 41, 3 * 214² = 137388, so all three channels must
    // count.
    const std::vector<Case> cases = {
        {{grayLevel(0), grayLevel(2)}, 1, 0}, {{grayLevel(0), grayLevel(2)}, 2, 1},
        {{grayLevel(5), grayLevel(5)}, 5, 0}, {{clBlack, clWhite}, 100, 0},
        {{clBlack, clWhite}, 128, 1},         {{grayLevel(41), clRed, grayLevel(40)}, 255, 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        const TBitmap source = grayPicture(1, 1, [&](int, int) { return c.sourceGray; });
        TBitmap destination = pictureWithTable(c.destinationTable, {{0}});
        copyRegion(source, 0, 0, destination);
        EXPECT_EQ(valuesOf(destination), (Values{{c.expected}}));
    }
}

TEST(BlockCopyTest, CopyWithinOneBitmapReadsTheBlockAsItWas) {
    TBitmap bitmap = grayWorkBitmap({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
    // Source and destination overlap by six pixels. Copying left to right in place would read
    // pixels already overwritten and repeat 0, 1 along the row.
    BitBlt(bitmap, 2, 0, 8, 1, bitmap, 0, 0);
    EXPECT_EQ(valuesOf(bitmap), (Values{{0, 1, 0, 1, 2, 3, 4, 5, 6, 7}}));
}

TEST(BlockCopyTest, DeviceDestinationReceivesTheColours) {
    TBitmap destination;
    destination.setSize(3, 1);
    // Colours are written here, not indices: stored 100 shows gray 155. Copying back below must
    // find the same three indices again.
    BitBlt(destination, 0, 0, 3, 1, grayWorkBitmap({{0, 255, 100}}), 0, 0);
    EXPECT_EQ(colorAt(destination, 0, 0), clWhite);
    EXPECT_EQ(colorAt(destination, 1, 0), clBlack);
    EXPECT_EQ(colorAt(destination, 2, 0), grayLevel(155));

    TBitmap work = grayWorkBitmap(uniformValues(3, 1, 0));
    BitBlt(work, 0, 0, 3, 1, destination, 0, 0);
    EXPECT_EQ(valuesOf(work), (Values{{0, 255, 100}}));
}

} // namespace
