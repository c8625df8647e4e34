/*
 * Checks that a new gray work bitmap has 8 bits a pixel, the inverted gray palette and only zeros,
 * which show as white, and that the palette record holds the same ramp.
 */
#include "gray_work_bitmap.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

using namespace niteiru;
using namespace niteiru::test;

namespace {

TEST(GrayWorkBitmapTest, HasTheInvertedGrayPaletteAndWhiteValues) {
    TBitmap bitmap;
    // Width and height differ, so swapping them would show.
    makeGrayWorkBitmap(bitmap, 40, 30);
    EXPECT_EQ(bitmap.Width(), 40);
    EXPECT_EQ(bitmap.Height(), 30);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(bitmap.colorTable(), invertedGrayTable());
    EXPECT_EQ(valuesOf(bitmap), uniformValues(40, 30, 0));
    EXPECT_EQ(colorAt(bitmap, 0, 0), clWhite);
}

TEST(GrayWorkBitmapTest, RecordHoldsTheInvertedGrayPalette) {
    TLogPalette record;
    fillInvertedGrayPalette(record);
    EXPECT_EQ(record.palVersion, 0x300);
    EXPECT_EQ(record.palNumEntries, 256);
    // Both ends and the two sides of the middle: entry 0 is white, 128 is gray 127, 255 is black.
    for (int i : {0, 1, 128, 255}) {
        SCOPED_TRACE(i);
        const TPaletteEntry& entry = record.palPalEntry[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.peRed, 255 - i);
        EXPECT_EQ(entry.peGreen, 255 - i);
        EXPECT_EQ(entry.peBlue, 255 - i);
        EXPECT_EQ(entry.peFlags, 0);
    }
}

} // namespace
