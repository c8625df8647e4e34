/*
 * Checks that gray pictures of many sizes are fitted into 360 x 480, by the default rule or, with
 * contain, whole and between gray margins. noiseAt supplies the source levels twice: storedPicture
 * writes them into a padded byte layout, and referenceFit takes the function itself, so it works
 * out the expected levels without that layout. Further tests pin down the margins, the bitmap made
 * from the levels and the layouts that are refused.
 */
#include "errors.h"
#include "picture_fitting.h"

#include "fitting_reference.h"
#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// Levels that change from every pixel to the next in both directions, so that
// each weight of the filter shows in the result.
int noiseAt(int x, int y) {
    // The casts come before the products because x reaches 99,999 here, and a signed product that
    // large would overflow; unsigned ones wrap. The shifts bring high bits down into the low byte
    // that is returned.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h & 0xFFu);
}

// A picture's bytes with `padding` bytes of junk after each row but the last,
// and not one byte more, so that a read past the end shows under the
// address sanitizer.
struct StoredPicture {
    std::vector<std::uint8_t> bytes;
    GrayImage image;
};

StoredPicture storedPicture(int width, int height, std::size_t padding) {
    StoredPicture stored;
    const auto w = static_cast<std::size_t>(width);
    const std::size_t line = w + padding;
    // The last row ends at its last pixel: 7 x 5 with 1 byte of padding takes 4 * 8 + 7 = 39
    // bytes. height must be at least 1, or the unsigned subtraction wraps.
    stored.bytes.assign((static_cast<std::size_t>(height) - 1) * line + w, 0x5A);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            stored.bytes[static_cast<std::size_t>(y) * line + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(noiseAt(x, y));
        }
    }
    stored.image = {width, height, line, stored.bytes};
    return stored;
}

TEST(PictureFittingTest, EverySizeIsFittedByTheRule) {
    struct Case {
        int width;
        int height;
        std::size_t padding;
    };
    // 360 x 480 is the target size itself, 361 x 480 and 360 x 481 miss it by one pixel, and the
    // pictures one pixel wide or high are the extremes of proportion.
    for (const Case& c :
         {Case{360, 480, 0}, Case{360, 480, 5}, Case{720, 960, 0}, Case{1000, 700, 3},
          Case{100, 50, 1}, Case{361, 480, 0}, Case{360, 481, 2}, Case{1200, 90, 0},
          Case{45, 900, 4}, Case{1601, 2403, 0}, Case{7, 5, 1}, Case{1, 1, 0}, Case{1, 100000, 0},
          Case{100000, 1, 0}, Case{2, 3, 7}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " + " +
                     std::to_string(c.padding));
        const StoredPicture stored = storedPicture(c.width, c.height, c.padding);
        const std::vector<std::uint8_t> levels = fitGrayLevels(stored.image);
        EXPECT_EQ(fittingMismatch(levels, referenceFit(c.width, c.height, noiseAt)), "");
    }
}

TEST(PictureFittingTest, EverySizeIsFittedInsideByTheRule) {
    // 40 x 16384 is the narrow extreme: scaled by 480 / 16384 to the full height, it is only about
    // 1.2 pixels wide.
    for (const auto& [width, height] :
         {std::pair{360, 480}, std::pair{720, 480}, std::pair{1000, 700}, std::pair{100, 50},
          std::pair{361, 480}, std::pair{360, 481}, std::pair{45, 900}, std::pair{384, 303},
          std::pair{1601, 2403}, std::pair{7, 5}, std::pair{40, 16384}, std::pair{2, 3}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const StoredPicture stored = storedPicture(width, height, 1);
        const std::vector<std::uint8_t> levels = fitGrayLevels(stored.image, PictureFit::contain);
        EXPECT_EQ(
            fittingMismatch(levels, referenceFit(width, height, noiseAt, ReferenceFit::contain)),
            "");
    }
}

TEST(PictureFittingTest, APictureFittedInsideLiesAtTheCentreWithMiddleGrayAround) {
    // 720 x 480 at half its size: 360 x 240, rows 120 to 359.
    std::vector<std::uint8_t> white(720 * 480, 255);
    const std::vector<std::uint8_t> levels =
        fitGrayLevels({720, 480, 720, white}, PictureFit::contain);
    for (int y = 0; y < 480; ++y) {
        // White stays white under weights that add up to 1, so an inside pixel below 255 would
        // mean that margin gray was mixed in at the edge.
        const std::uint8_t wanted = y >= 120 && y < 360 ? 255 : PaddingGray;
        for (int x = 0; x < 360; ++x) {
            ASSERT_EQ(levels[static_cast<std::size_t>(y) * 360 + static_cast<std::size_t>(x)],
                      wanted)
                << x << ", " << y;
        }
    }
    // The loop compares with the constant itself and would pass with another value, so the value
    // is checked apart.
    EXPECT_EQ(PaddingGray, 128);
}

TEST(PictureFittingTest, OnlyTheSourcePicturesOwnSizeIsTakenPixelForPixel) {
    EXPECT_TRUE(fitsPixelForPixel(360, 480));
    // 480 x 360 has the same number of pixels and 720 x 960 the same proportions, and neither is
    // enough.
    for (const auto& [width, height] :
         {std::pair{480, 360}, std::pair{720, 960}, std::pair{359, 480}, std::pair{360, 479}}) {
        EXPECT_FALSE(fitsPixelForPixel(width, height)) << width << " x " << height;
    }
}

TEST(PictureFittingTest, TheSourcePictureHasTheLevelsAndTheLinearGrayTable) {
    const StoredPicture stored = storedPicture(500, 300, 0);
    const std::vector<std::uint8_t> levels = fitGrayLevels(stored.image);
    const TBitmap picture = fitPicture(stored.image);
    ASSERT_EQ(picture.Width(), 360);
    ASSERT_EQ(picture.Height(), 480);
    EXPECT_EQ(picture.PixelFormat(), TPixelFormat::pf8bit);
    std::vector<TRgb> linearGray;
    for (int g = 0; g < 256; ++g) {
        // Entry g is gray g, so this picture stores gray levels as they are, unlike the work
        // bitmaps, which store 255 - gray.
        linearGray.push_back(grayLevel(static_cast<std::uint8_t>(g)));
    }
    EXPECT_EQ(picture.colorTable(), linearGray);
    Values wanted;
    for (std::size_t y = 0; y < 480; ++y) {
        wanted.emplace_back(levels.begin() + static_cast<std::ptrdiff_t>(y * 360),
                            levels.begin() + static_cast<std::ptrdiff_t>((y + 1) * 360));
    }
    EXPECT_EQ(valuesOf(picture), wanted);
}

TEST(PictureFittingTest, AnImpossibleLayoutIsRefusedUnread) {
    struct Case {
        const char* what;
        int width;
        int height;
        std::size_t bytesPerLine;
        std::size_t byteCount;
    };
    // Each case breaks one rule and keeps the others. 10 x 3 with 12 bytes per line needs 2 * 12 +
    // 10 = 34 bytes, so 33 is one short; the 9-byte lines have bytes enough in all, but a row of
    // 10 does not fit in one.
    for (const Case& c : {Case{"no width", 0, 10, 4, 40}, Case{"no height", 10, 0, 10, 10},
                          Case{"a negative width", -3, 10, 4, 40},
                          Case{"rows shorter than the width", 10, 2, 9, 40},
                          Case{"one byte too few", 10, 3, 12, 33}, Case{"no bytes", 1, 1, 1, 0}}) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes(c.byteCount, 0);
        const GrayImage image{c.width, c.height, c.bytesPerLine, bytes};
        EXPECT_THROW((void)fitGrayLevels(image), EInvalidGraphicOperation);
        EXPECT_THROW((void)fitPicture(image), EInvalidGraphicOperation);
    }
    EXPECT_THROW((void)sourcePictureOf(std::vector<std::uint8_t>(360 * 480 - 1)),
                 EInvalidGraphicOperation);
}

} // namespace
