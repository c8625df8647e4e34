/*
 * Checks the committed source picture block byte by byte and then by its use. The block is read
 * from disk once by committedBlock and shared by the tests, which compare it with the generator's
 * output, its header fields, its row order and its spread of gray levels. The last test decodes
 * it, cuts it into tiles and scores them against one tile taken as the template, with both sides
 * smoothed equally. Tests that index into the bytes first assert the block's size, because a
 * failed read yields an empty vector.
 */
#include "bitmap.h"
#include "gray_work_bitmap.h"
#include "picture_block.h"
#include "score.h"
#include "smoothing.h"
#include "source_picture_generator.h"
#include "tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using niteiru::tools::SourcePictureHeight;
using niteiru::tools::SourcePictureWidth;

// The sizes add up: 12 bytes before the bitmap file, then 14 + 40 bytes of headers and 256 * 4 of
// colour table, making 1,078, then 360 * 480 = 172,800 pixels, in all 173,890.
constexpr std::size_t BlockSize = 173'890;
constexpr std::size_t BitmapFileOffset = 12;
constexpr std::size_t PixelOffset = BitmapFileOffset + 1'078;

const std::vector<std::uint8_t>& committedBlock() {
    // Filled on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::uint8_t> block = [] {
        std::ifstream in(NITEIRU_SOURCE_PICTURE, std::ios::binary | std::ios::ate);
        if (!in)
            return std::vector<std::uint8_t>{};
        // The file was opened at its end, so the read position is its size; it must go back to 0
        // before reading.
        const std::streamsize size = in.tellg();
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        // A short read leaves the stream in a failed state and gives an empty vector, not a partly
        // filled one.
        return in ? bytes : std::vector<std::uint8_t>{};
    }();
    return block;
}

std::uint32_t readLittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                               std::size_t size) {
    std::uint32_t value = 0;
    // Goes from the last byte to the first, so the highest byte is shifted up furthest: 0x42, 0x4D
    // gives 0x4D42. The test comes before the decrement, so the unsigned index ends cleanly after
    // 0. Up to four bytes fit the result.
    for (std::size_t i = size; i-- > 0;)
        value = (value << 8) | bytes[offset + i];
    return value;
}

TEST(SourcePicture, GeneratorReproducesTheCommittedBlock) {
    const std::vector<std::uint8_t>& committed = committedBlock();
    ASSERT_EQ(committed.size(), BlockSize) << "cannot read " << NITEIRU_SOURCE_PICTURE;

    const std::vector<std::uint8_t> generated = niteiru::tools::generateSourcePictureBlock();
    ASSERT_EQ(generated.size(), committed.size());
    // This form of std::mismatch takes no end for the second range, so the equal sizes asserted
    // above keep it within bounds.
    const auto differs = std::mismatch(generated.begin(), generated.end(), committed.begin()).first;
    EXPECT_EQ(differs, generated.end())
        << "first difference at offset " << (differs - generated.begin());
}

TEST(SourcePicture, HeaderFieldsAreThoseOfTheStoredFormat) {
    struct Field {
        const char* name;
        std::size_t offset; // in the block
        std::size_t size;
        std::uint32_t value;
    };
    // Offsets count from the start of the block, so a bitmap file field lies 12 bytes further on
    // than in the file itself: biWidth, at 18 in the file, is at 30 here.
    constexpr std::array<Field, 18> fields{{
        {"class name length", 0, 1, 7},
        {"bitmap file length", 8, 4, 173'878},
        {"bfType", 12, 2, 0x4D42},
        {"bfSize", 14, 4, 173'878},
        {"bfReserved1", 18, 2, 0},
        {"bfReserved2", 20, 2, 0},
        {"bfOffBits", 22, 4, 1'078},
        {"biSize", 26, 4, 40},
        {"biWidth", 30, 4, 360},
        {"biHeight", 34, 4, 480},
        {"biPlanes", 38, 2, 1},
        {"biBitCount", 40, 2, 8},
        {"biCompression", 42, 4, 0},
        {"biSizeImage", 46, 4, 172'800},
        {"biXPelsPerMeter", 50, 4, 0},
        {"biYPelsPerMeter", 54, 4, 0},
        {"biClrUsed", 58, 4, 256},
        {"biClrImportant", 62, 4, 0},
    }};

    const std::vector<std::uint8_t>& block = committedBlock();
    ASSERT_EQ(block.size(), BlockSize);

    EXPECT_EQ(std::string(block.begin() + 1, block.begin() + 8), "TBitmap");
    for (const Field& field : fields)
        EXPECT_EQ(readLittleEndian(block, field.offset, field.size), field.value) << field.name;

    // Each entry holds three equal colour bytes and a zero byte, so level 200 reads as 0x00C8C8C8.
    // The table starts 54 bytes into the file, after both headers.
    for (std::uint32_t g = 0; g < 256; ++g)
        EXPECT_EQ(readLittleEndian(block, BitmapFileOffset + 54 + 4 * g, 4), g * 0x010101u)
            << "colour table entry " << g;
}

TEST(SourcePicture, RowsAreStoredBottomUp) {
    const std::vector<std::uint8_t>& block = committedBlock();
    ASSERT_EQ(block.size(), BlockSize);
    const std::vector<std::uint8_t> picture = niteiru::tools::generateSourcePicture();
    ASSERT_EQ(picture.size(), std::size_t{SourcePictureWidth} * SourcePictureHeight);

    for (int y = 0; y < SourcePictureHeight; ++y) {
        for (int x = 0; x < SourcePictureWidth; ++x) {
            // The top line is stored last: pixel (0, 0) lies at 1,090 + 479 * 360 = 173,530. The
            // width of 360 is a multiple of 4, so rows have no padding and the width serves as the
            // step between them.
            const auto stored =
                PixelOffset +
                static_cast<std::size_t>(SourcePictureHeight - 1 - y) * SourcePictureWidth +
                static_cast<std::size_t>(x);
            const auto drawn =
                static_cast<std::size_t>(y) * SourcePictureWidth + static_cast<std::size_t>(x);
            ASSERT_EQ(block[stored], picture[drawn]) << "pixel (" << x << ", " << y << ")";
        }
    }
}

TEST(SourcePicture, HasManyGrayLevelsFromBlackToWhite) {
    const std::vector<std::uint8_t>& block = committedBlock();
    ASSERT_EQ(block.size(), BlockSize);

    // The colour table maps each index to the same gray level, so the stored bytes can be counted
    // as levels directly.
    std::array<bool, 256> seen{};
    for (std::size_t i = PixelOffset; i < block.size(); ++i)
        seen[block[i]] = true;

    EXPECT_GE(std::count(seen.begin(), seen.end(), true), 150);
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[255]);
}

TEST(SourcePicture, GridTilesResembleEachOtherAfterTwoSmoothingPasses) {
    constexpr int gridTile = 48; // well inside the grid of cells
    constexpr int passes = 2;

    const niteiru::TBitmap source = niteiru::decodePictureBlock(committedBlock());
    const niteiru::TileRects rects = niteiru::makeTileRects();

    niteiru::TBitmap templ;
    niteiru::makeGrayWorkBitmap(templ, niteiru::TileSize, niteiru::TileSize);
    ASSERT_TRUE(
        niteiru::captureTemplate(source, rects, gridTile, /*smoothTemplate=*/true, passes, templ));

    niteiru::TBitmap tile;
    niteiru::makeGrayWorkBitmap(tile, niteiru::TileSize, niteiru::TileSize);
    int marked = 0;
    int identical = 0;
    for (int index = 0; index < niteiru::TileCount; ++index) {
        // The template's own tile would match itself and inflate both counts.
        if (index == gridTile)
            continue;
        niteiru::captureTile(source, rects, index, tile);
        // The tile gets as many passes as captureTemplate gave the template; otherwise equal
        // blocks would score as different.
        niteiru::runSmoothingPasses(tile, passes);
        const std::int32_t sad = niteiru::sumOfAbsoluteDifferences(tile, templ);
        const double score = niteiru::similarityScore(tile, templ);
        if (niteiru::scoreMarker(score) == '#')
            ++marked;
        // No difference at all must give a score of exactly 1.0, so the comparison allows no
        // tolerance.
        if (sad == 0) {
            ++identical;
            EXPECT_EQ(score, 1.0) << "tile " << index;
        }
    }

    EXPECT_GE(marked, 12);
    EXPECT_GE(identical, 1);
}

} // namespace
