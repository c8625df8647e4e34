/*
 * Checks decodePictureBlock on blocks built byte by byte in memory. bitmapFile writes a BMP file,
 * pictureBlock puts the class name and file length in front of it, and the decoded bitmap is
 * compared with pixel values that encode their stored position. Malformed blocks come from
 * changing one thing in a small valid file or in its wrapping, and each must raise EInvalidGraphic
 * with its exact message. The changes rely on fixed byte offsets, so they must stay in step with
 * the two builders.
 */
#include "errors.h"
#include "picture_block.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The 14-byte file header plus the 40-byte info header; the colour table starts right here.
constexpr std::size_t HeadersSize = 54;

// Stores the low 16 bits of `value`, low byte first, and drops the rest: 257 becomes 1, 1. It
// overwrites in place, so both bytes must already exist.
void put16(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    // put16 ignores the upper half, so the value needs no masking here.
    put16(bytes, offset, value);
    put16(bytes, offset + 2, value >> 16);
}

// BMP rows are padded to a multiple of 4 bytes: width 5 takes 8 bytes, width 4 takes 4.
std::size_t bytesPerStoredRow(int width) {
    return (static_cast<std::size_t>(width) + 3) / 4 * 4;
}

// A well-formed 8-bit BMP file. Colour-table entry i is gray 10 * i; stored row
// r holds 16 * r + x at column x, so every byte tells where it came from.
Bytes bitmapFile(int width, int height, std::uint32_t colorsUsed) {
    // Zero in the header's colour count stands for the full 256 entries, so the table written has
    // to be that long too.
    const std::size_t colors = colorsUsed == 0 ? 256 : colorsUsed;
    const std::size_t rows = static_cast<std::size_t>(height < 0 ? -height : height);
    const std::size_t pixelOffset = HeadersSize + 4 * colors;
    // Four colours and 5 x 3 pixels give 54 + 16 + 3 * 8 = 94 bytes. The zero fill also supplies
    // the row padding, the fourth byte of each table entry and the compression field at 30, where
    // 0 means uncompressed.
    Bytes file(pixelOffset + rows * bytesPerStoredRow(width), 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    put32(file, 10, static_cast<std::uint32_t>(pixelOffset));
    put32(file, 14, 40);
    put32(file, 18, static_cast<std::uint32_t>(width));
    // A negative height goes in as its two's complement, -3 as 0xFFFFFFFD, and tells the reader
    // that the top row is stored first.
    put32(file, 22, static_cast<std::uint32_t>(height));
    put16(file, 26, 1);
    put16(file, 28, 8);
    put32(file, 46, colorsUsed);
    for (std::size_t i = 0; i < colors; ++i) {
        // Wraps above entry 25: entry 26 would be 260 and is stored as 4, so a full table repeats
        // some grays.
        const auto level = static_cast<std::uint8_t>(10 * i);
        file[HeadersSize + 4 * i] = level;
        file[HeadersSize + 4 * i + 1] = level;
        file[HeadersSize + 4 * i + 2] = level;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            // Distinct only up to 16 columns and 16 rows; beyond that values repeat and no longer
            // tell the position.
            file[pixelOffset + r * bytesPerStoredRow(width) + x] =
                static_cast<std::uint8_t>(16 * r + x);
        }
    }
    return file;
}

// Lays out one length byte, the class name, the file length in 4 bytes with the low byte first,
// then the file. With "TBitmap" the length sits at offset 8 and the file at 12. The name can have
// at most 255 characters, as its length must fit one byte.
Bytes pictureBlock(const Bytes& file, std::string_view className = "TBitmap") {
    const std::size_t fileOffset = 1 + className.size() + 4;
    Bytes block(fileOffset + file.size());
    block[0] = static_cast<std::uint8_t>(className.size());
    std::copy(className.begin(), className.end(), block.begin() + 1);
    put32(block, fileOffset - 4, static_cast<std::uint32_t>(file.size()));
    std::copy(file.begin(), file.end(), block.begin() + static_cast<std::ptrdiff_t>(fileOffset));
    return block;
}

// The 5 x 3 picture with four colours that most cases start from.
Bytes smallFile() {
    return bitmapFile(5, 3, 4);
}

// The file with `gap` bytes of 0xEE between its colour table and its pixels, as
// some writers pad there, and bfOffBits pointing past them.
Bytes withGapBeforePixels(Bytes file, std::size_t gap) {
    // Reads only the low two bytes of the offset, which is enough here: even a full table ends at
    // 54 + 1024 = 1078.
    const std::size_t pixelOffset = file[10] | std::size_t{file[11]} << 8;
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(pixelOffset), gap, 0xEE);
    // Size and data offset both grow with the gap, so the file stays well formed and the gap is
    // the only difference.
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    put32(file, 10, static_cast<std::uint32_t>(pixelOffset + gap));
    return file;
}

// Applies `change` before wrapping, so the block's length field fits the changed file even if its
// size changed. The decoder then meets the fault in the file itself and not in the wrapping.
Bytes smallBlockWith(const std::function<void(Bytes&)>& change) {
    Bytes file = smallFile();
    change(file);
    return pictureBlock(file);
}

TEST(PictureBlockTest, DecodesRowsTopFirstWithTheStoredColourTable) {
    const TBitmap picture = decodePictureBlock(pictureBlock(smallFile()));
    EXPECT_EQ(picture.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(picture.colorTable(),
              (std::vector<TRgb>{grayLevel(0), grayLevel(10), grayLevel(20), grayLevel(30)}));
    // The last stored row is the top row.
    EXPECT_EQ(valuesOf(picture),
              (Values{{32, 33, 34, 35, 36}, {16, 17, 18, 19, 20}, {0, 1, 2, 3, 4}}));
}

TEST(PictureBlockTest, CornerPixelsComeFromTheirStoredOffsets) {
    const Bytes file = smallFile();
    const std::size_t pixelOffset = HeadersSize + 4 * 4;
    const TBitmap picture = decodePictureBlock(pictureBlock(file));
    // Rows are stored bottom first, so the top left pixel opens stored row 2, at 70 + 2 * 8 = 86.
    EXPECT_EQ(picture.constScanLine(0)[0], file[pixelOffset + 2 * bytesPerStoredRow(5)]);
    EXPECT_EQ(picture.constScanLine(2)[0], file[pixelOffset]);
}

TEST(PictureBlockTest, NegativeHeightMeansRowsStoredTopDown) {
    // The stored bytes are the same as for height 3; only the sign of the height turns the order
    // of the rows round.
    const TBitmap picture = decodePictureBlock(pictureBlock(bitmapFile(5, -3, 4)));
    EXPECT_EQ(valuesOf(picture),
              (Values{{0, 1, 2, 3, 4}, {16, 17, 18, 19, 20}, {32, 33, 34, 35, 36}}));
}

// Wherever bfOffBits puts the pixels at or past the end of the colour table,
// they read the same, and nothing of a gap before them shows.
TEST(PictureBlockTest, PixelsAreReadWhereTheDataOffsetPutsThem) {
    struct Case {
        const char* name;
        Bytes file;
    };
    const Values topFirst{{32, 33, 34, 35, 36}, {16, 17, 18, 19, 20}, {0, 1, 2, 3, 4}};
    const std::vector<Case> cases = {
        {"right behind the table", smallFile()},
        {"one byte of gap", withGapBeforePixels(smallFile(), 1)},
        {"a gap of 4 bytes", withGapBeforePixels(smallFile(), 4)},
        {"a gap of 1000 bytes", withGapBeforePixels(smallFile(), 1000)},
        {"a gap after a full table", withGapBeforePixels(bitmapFile(5, 3, 0), 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap picture = decodePictureBlock(pictureBlock(c.file));
        EXPECT_EQ(valuesOf(picture), topFirst);
    }
}

TEST(PictureBlockTest, NoColoursUsedMeansAFullTable) {
    const TBitmap picture = decodePictureBlock(pictureBlock(bitmapFile(4, 2, 0)));
    ASSERT_EQ(picture.colorTable().size(), 256u);
    // Entry 25 is the last whose gray, 10 * 25, does not wrap.
    EXPECT_EQ(picture.colorTable()[25], grayLevel(250));
}

TEST(PictureBlockTest, EachMalformationHasItsOwnMessage) {
    struct Case {
        const char* name;
        Bytes block;
        std::string message;
    };
    const std::size_t fileSize = smallFile().size();
    // Some cases also fix the order of the checks. A short file without BM is reported as not
    // valid, not as too short, so the signature comes first. With 256 entries the table would end
    // at 1078, past both the data offset 70 and the file's end at 94, and the file's end is what
    // gets reported. Height 16384 is itself in range, so that case fails only on its pixels, 8 *
    // 16384 = 131072 bytes.
    const std::vector<Case> cases = {
        {"empty block", {}, "Picture block is empty"},
        {"class name cut short", {7, 'T', 'B', 'i'}, "Picture block ends inside its class name"},
        {"other class", pictureBlock(smallFile(), "TPicture"),
         "Picture class \"TPicture\" is not TBitmap"},
        {"empty class name", pictureBlock(smallFile(), ""), "Picture class \"\" is not TBitmap"},
        {"unprintable class name", pictureBlock(smallFile(), "T\nB"),
         "Picture class \"T?B\" is not TBitmap"},
        {"length cut short",
         {7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 94, 0},
         "Picture block ends before the length of its bitmap file"},
        {"length past the end",
         [] {
             Bytes block = pictureBlock(smallFile());
             // Offset 8 is the length field, behind the length byte and the seven letters of
             // "TBitmap".
             put32(block, 8, 1'000'000);
             return block;
         }(),
         "Bitmap file length 1000000 runs past the end of the picture block (" +
             std::to_string(fileSize) + " bytes left)"},
        {"bytes after the file",
         [] {
             Bytes block = pictureBlock(smallFile());
             // The length field keeps its old value, so these three bytes belong to nothing.
             block.insert(block.end(), {0, 0, 0});
             return block;
         }(),
         "Picture block has 3 bytes after its bitmap file"},
        {"file shorter than its headers", pictureBlock(Bytes{'B', 'M', 0, 0}),
         "Bitmap file is 4 bytes, too short for its 54 bytes of headers"},
        {"short file without BM", pictureBlock(Bytes{'B', 'A', 0, 0}), "Bitmap image is not valid"},
        {"one byte", pictureBlock(Bytes{'B'}), "Bitmap image is not valid"},
        {"no byte", pictureBlock(Bytes{}), "Bitmap image is not valid"},
        {"no BM", smallBlockWith([](Bytes& f) { f[1] = 'A'; }), "Bitmap image is not valid"},
        {"two planes", smallBlockWith([](Bytes& f) { put16(f, 26, 2); }),
         "Bitmap image is not valid"},
        {"larger info header", smallBlockWith([](Bytes& f) { put32(f, 14, 108); }),
         "Bitmap info header is 108 bytes, only 40 is supported"},
        {"24 bits per pixel", smallBlockWith([](Bytes& f) { put16(f, 28, 24); }),
         "Bitmap has 24 bits per pixel, only 8 is supported"},
        {"run-length compressed", smallBlockWith([](Bytes& f) { put32(f, 30, 1); }),
         "Bitmap compression 1 is not supported, only uncompressed"},
        {"too many colours", smallBlockWith([](Bytes& f) { put32(f, 46, 257); }),
         "Bitmap colour table has 257 entries, more than 256"},
        {"zero width", smallBlockWith([](Bytes& f) { put32(f, 18, 0); }),
         "Bitmap width 0 is out of range 1 to 16384"},
        {"negative width", smallBlockWith([](Bytes& f) { put32(f, 18, 0xFFFF'FFFB); }),
         "Bitmap width -5 is out of range 1 to 16384"},
        {"absurd width", smallBlockWith([](Bytes& f) { put32(f, 18, 16385); }),
         "Bitmap width 16385 is out of range 1 to 16384"},
        {"zero height", smallBlockWith([](Bytes& f) { put32(f, 22, 0); }),
         "Bitmap height 0 is out of range 1 to 16384 (negative for rows stored top-down)"},
        {"absurd height", smallBlockWith([](Bytes& f) { put32(f, 22, 0x7FFF'FFFF); }),
         "Bitmap height 2147483647 is out of range 1 to 16384 (negative for rows stored "
         "top-down)"},
        {"most negative height", smallBlockWith([](Bytes& f) { put32(f, 22, 0x8000'0000); }),
         "Bitmap height -2147483648 is out of range 1 to 16384 (negative for rows stored "
         "top-down)"},
        {"data offset past the end", smallBlockWith([](Bytes& f) { put32(f, 10, 5000); }),
         "Bitmap data offset 5000 is beyond the end of the file (" + std::to_string(fileSize) +
             " bytes)"},
        {"colour table past the end", smallBlockWith([](Bytes& f) { put32(f, 46, 256); }),
         "Bitmap colour table of 256 entries runs past the end of the file"},
        {"data offset at the start", smallBlockWith([](Bytes& f) { put32(f, 10, 0); }),
         "Bitmap data offset 0 points into the headers, which end at 54"},
        {"data offset into the info header", smallBlockWith([](Bytes& f) { put32(f, 10, 53); }),
         "Bitmap data offset 53 points into the headers, which end at 54"},
        {"data offset at the colour table", smallBlockWith([](Bytes& f) { put32(f, 10, 54); }),
         "Bitmap data offset 54 points into the colour table, which ends at 70"},
        {"data offset on the last table entry", smallBlockWith([](Bytes& f) { put32(f, 10, 69); }),
         "Bitmap data offset 69 points into the colour table, which ends at 70"},
        {"pixels past the end behind a gap", pictureBlock([] {
             Bytes file = withGapBeforePixels(smallFile(), 4);
             // The file is back at 94 bytes but its pixels now start at 74, which leaves 20 of the
             // 24 needed. Counting from the table's end at 70 would miss this.
             file.resize(file.size() - 4);
             return file;
         }()),
         "Bitmap pixel data is 20 bytes, 24 needed for 5 x 3 pixels"},
        {"pixels one byte short", pictureBlock([] {
             Bytes file = smallFile();
             // The byte removed is only padding of the last stored row; all 15 pixels are still
             // there, yet whole padded rows are required.
             file.pop_back();
             return file;
         }()),
         "Bitmap pixel data is 23 bytes, 24 needed for 5 x 3 pixels"},
        {"more rows than stored", smallBlockWith([](Bytes& f) { put32(f, 22, 16384); }),
         "Bitmap pixel data is 24 bytes, 131072 needed for 5 x 16384 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly the block's size, so that the sanitizer build catches any read
        // past its end.
        const Bytes exact(c.block);
        try {
            (void)decodePictureBlock(exact);
            // Reached only if decoding returned. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "the block was accepted";
        } catch (const EInvalidGraphic& error) {
            // An exception of another type is not caught here and ends the whole test as failed.
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

} // namespace
