/*
 * Checks that bitmaps share their content when copied and come apart at the first write, and that
 * sizes, rows, pixel formats and palettes follow fixed rules. The tests mostly start from a gray
 * work bitmap, whose table is inverted, so that value 0 is white and 255 is black. They change it
 * through the public methods and compare values, table and sharing afterwards. The last tests also
 * use the counters and the failure switch of the resource seam, which hold for the whole process,
 * so counts are taken as differences and the switch is set back after use.
 */
#include "bitmap.h"
#include "block_copy.h"
#include "errors.h"
#include "palette.h"
#include "resource_seam_testing.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

TEST(BitmapTest, NewBitmapIsEmptyDeviceBitmapWithoutPalette) {
    const TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pfDevice);
    EXPECT_TRUE(bitmap.colorTable().empty());
}

// Each write must give the writer a private copy: changing a copy never
// changes the original, whichever of the two is written.
TEST(BitmapTest, ChangingACopyNeverChangesTheOriginal) {
    struct Write {
        const char* name;
        std::function<void(TBitmap&)> apply;
    };
    // Each entry is a different way of changing a bitmap: pixels, size, palette, format and a copy
    // from another bitmap. A new method that writes belongs in this list too.
    const std::vector<Write> writes = {
        {"ScanLine", [](TBitmap& b) { b.ScanLine(2)[3] = 99; }},
        {"FillRect", [](TBitmap& b) { b.FillRect(Bounds(1, 1, 3, 3), clBlack); }},
        {"setSize", [](TBitmap& b) { b.setSize(7, 2); }},
        {"setPalette", [](TBitmap& b) { b.setPalette(CreatePalette(linearGrayRecord())); }},
        {"setPixelFormat to device", [](TBitmap& b) { b.setPixelFormat(TPixelFormat::pfDevice); }},
        {"BitBlt into it",
         [](TBitmap& b) { BitBlt(b, 0, 0, 4, 4, grayWorkBitmap(uniformValues(4, 4, 7)), 0, 0); }},
    };
    const Values values = randomValues(5, 6, 1);
    for (const Write& write : writes) {
        // Both directions are tried, because an implementation that separates only the copy, or
        // only the original, would pass with one of them.
        for (const bool writeTheCopy : {true, false}) {
            SCOPED_TRACE(std::string(write.name) +
                         (writeTheCopy ? ", copy written" : ", original written"));
            TBitmap original = grayWorkBitmap(values);
            TBitmap copy;
            copy.Assign(original);
            write.apply(writeTheCopy ? copy : original);
            const TBitmap& untouched = writeTheCopy ? original : copy;
            EXPECT_EQ(valuesOf(untouched), values);
            EXPECT_TRUE(isGrayWorkBitmap(untouched));
            // This holds for every write in the list, including those that change only the size or
            // the palette.
            EXPECT_FALSE(copy.sharesContentWith(original));
        }
    }
}

TEST(BitmapTest, ReadingRowsKeepsContentShared) {
    const TBitmap original = grayWorkBitmap(randomValues(4, 4, 2));
    TBitmap copy;
    copy.Assign(original);
    // ScanLine hands out a row for writing and so ends the sharing, whatever is then done with the
    // row. Reading has to go through constScanLine to leave it in place.
    const TBitmap& readOnly = copy;
    (void)readOnly.constScanLine(3);
    EXPECT_TRUE(copy.sharesContentWith(original));
}

TEST(BitmapTest, Pf8bitOnGrayWorkBitmapChangesNothing) {
    const Values values = randomValues(40, 40, 3);
    TBitmap bitmap = grayWorkBitmap(values);
    // This copy shares its content with the bitmap, so it serves as a witness: had the call below
    // rebuilt the pixels, even with equal values, the two would no longer share.
    const TBitmap before = bitmap;
    bitmap.setPixelFormat(TPixelFormat::pf8bit);
    EXPECT_TRUE(bitmap.sharesContentWith(before));
    EXPECT_EQ(valuesOf(bitmap), values);
    EXPECT_EQ(bitmap.colorTable(), invertedGrayTable());
}

TEST(BitmapTest, Pf8bitOnEmptyBitmapGivesHalftonePalette) {
    TBitmap bitmap;
    bitmap.setPixelFormat(TPixelFormat::pf8bit);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf8bit);
    // A bitmap that was device format has no table of its own to keep, so the change to 8 bits has
    // to supply one.
    EXPECT_EQ(bitmap.colorTable(), halftoneColorTable());
    EXPECT_EQ(halftoneColorTable().size(), 256u);
}

TEST(BitmapTest, FormatConversionsKeepColoursAsNearlyAsTheTableAllows) {
    // Through the inverted table the values 0, 255 and 100 are white, black and gray 155, as 255 -
    // 100 = 155. Those are the colours expected once the table is gone.
    TBitmap bitmap = grayWorkBitmap({{0, 255, 100}});
    bitmap.setPixelFormat(TPixelFormat::pfDevice);
    EXPECT_TRUE(bitmap.colorTable().empty());
    EXPECT_EQ(colorAt(bitmap, 0, 0), clWhite);
    EXPECT_EQ(colorAt(bitmap, 1, 0), clBlack);
    EXPECT_EQ(colorAt(bitmap, 2, 0), grayLevel(155));

    bitmap.FillRect(Bounds(2, 0, 1, 1), TRgb{250, 5, 5});
    bitmap.setPixelFormat(TPixelFormat::pf8bit);
    // The way back does not restore the inverted table, which was given up with the change to
    // device pixels. Each pixel takes a near colour of the halftone table, so 250, 5, 5 becomes
    // pure red.
    EXPECT_EQ(bitmap.colorTable(), halftoneColorTable());
    EXPECT_EQ(colorAt(bitmap, 0, 0), clWhite);
    EXPECT_EQ(colorAt(bitmap, 1, 0), clBlack);
    EXPECT_EQ(colorAt(bitmap, 2, 0), clRed);
}

TEST(BitmapTest, NewPaletteKeepsEachPixelsColour) {
    const std::vector<int> grays = {0, 100, 255};
    TBitmap picture =
        grayPicture(3, 1, [&](int x, int) { return grays[static_cast<std::size_t>(x)]; });
    const TLogPalette record = invertedGrayRecord();
    picture.setPalette(CreatePalette(record));
    EXPECT_TRUE(isGrayWorkBitmap(picture));
    // The new palette moves the indices so that the colours stay: grays 0, 100 and 255 sit at 255,
    // 155 and 0 in the inverted table.
    EXPECT_EQ(valuesOf(picture), (Values{{255, 155, 0}}));
}

TEST(BitmapTest, ResizeKeepsFormatPaletteAndCommonPart) {
    TBitmap bitmap = grayWorkBitmap({{1, 2, 3}, {4, 5, 6}});
    bitmap.setWidth(4);
    bitmap.setHeight(3);
    EXPECT_TRUE(isGrayWorkBitmap(bitmap));
    // Pixels gained by growing get value 0, on the right and below, while the old ones keep their
    // row and column instead of running on into the wider rows.
    EXPECT_EQ(valuesOf(bitmap), (Values{{1, 2, 3, 0}, {4, 5, 6, 0}, {0, 0, 0, 0}}));
    bitmap.setSize(2, 1);
    EXPECT_EQ(valuesOf(bitmap), (Values{{1, 2}}));
}

TEST(BitmapTest, RowsArePaddedToFourBytes) {
    struct Case {
        int width;
        TPixelFormat format;
        int bytesPerLine;
    };
    // 8-bit rows are rounded up to a multiple of four, so 5 pixels take 8 bytes and 40 take 40. A
    // device pixel has four bytes, so 3 of them take 12 with nothing to add.
    for (const Case& c : {Case{1, TPixelFormat::pf8bit, 4}, Case{4, TPixelFormat::pf8bit, 4},
                          Case{5, TPixelFormat::pf8bit, 8}, Case{40, TPixelFormat::pf8bit, 40},
                          Case{3, TPixelFormat::pfDevice, 12}}) {
        SCOPED_TRACE(c.width);
        TBitmap bitmap;
        bitmap.setPixelFormat(c.format);
        bitmap.setSize(c.width, 2);
        EXPECT_EQ(bitmap.bytesPerLine(), c.bytesPerLine);
        // The distance in memory is checked as well as the reported number, which also fixes that
        // row 1 lies after row 0.
        EXPECT_EQ(bitmap.constScanLine(1) - bitmap.constScanLine(0), c.bytesPerLine);
    }
}

TEST(BitmapTest, ImpossibleSizesAreRefusedBeforeAllocating) {
    TBitmap bitmap;
    bitmap.setPixelFormat(TPixelFormat::pf8bit);
    EXPECT_THROW(bitmap.setSize(-1, 5), EInvalidGraphicOperation);
    EXPECT_THROW(bitmap.setHeight(-40), EInvalidGraphicOperation);
    // A negative size is a wrong call, a huge one a lack of resources, so the exceptions differ.
    // The next product is 2 to the power 60, which a 32-bit multiplication would wrap to 0 and
    // take for a small bitmap.
    EXPECT_THROW(bitmap.setSize(20000, 20000), EOutOfResources);
    EXPECT_THROW(bitmap.setSize(1 << 30, 1 << 30), EOutOfResources);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
}

TEST(BitmapTest, RowOutsideTheBitmapIsRefused) {
    TBitmap bitmap = grayWorkBitmap(uniformValues(40, 40, 0));
    const TBitmap& readOnly = bitmap;
    // 40 is the first row past the end, since the last is 39, and -1 is the one before the start.
    for (const int row : {-1, 40, 1 << 30}) {
        SCOPED_TRACE(row);
        try {
            (void)bitmap.ScanLine(row);
            ADD_FAILURE() << "ScanLine accepted the row";
        } catch (const EInvalidGraphicOperation& error) {
            EXPECT_STREQ(error.what(), "Scan line index out of range");
        }
        EXPECT_THROW((void)readOnly.constScanLine(row), EInvalidGraphicOperation);
    }
}

TEST(BitmapTest, EveryPaletteIsReleasedOnceWithItsLastHolder) {
    const long createdBefore = resource_seam_testing::palettesCreated();
    const long releasedBefore = resource_seam_testing::palettesReleased();
    {
        // Second shares first's palette until its write gives it a copy of its own. Third drops
        // the halftone palette for the inverted one, and Assign then makes first let go of its old
        // palette.
        TBitmap first = grayWorkBitmap(uniformValues(8, 8, 0));
        TBitmap second = first;
        second.ScanLine(0)[0] = 1;
        TBitmap third;
        third.setPixelFormat(TPixelFormat::pf8bit);
        third.setPalette(CreatePalette(invertedGrayRecord()));
        third.setSize(40, 40);
        first.Assign(third);
        // Held now: the palette of second's private copy and the one that first
        // and third share.
        EXPECT_EQ(resource_seam_testing::palettesCreated() - createdBefore -
                      (resource_seam_testing::palettesReleased() - releasedBefore),
                  2);
    }
    // Without this, counters that never moved would satisfy the equality below.
    EXPECT_GT(resource_seam_testing::palettesCreated(), createdBefore);
    EXPECT_EQ(resource_seam_testing::palettesCreated() - createdBefore,
              resource_seam_testing::palettesReleased() - releasedBefore);
}

// Whatever the bitmap held before, it ends up equal to the source and sharing
// with nothing: writing into it changes neither the source nor any bitmap that
// held its old content.
TEST(BitmapTest, PrivateCopyEqualsTheSourceAndSharesWithNothing) {
    struct Case {
        // One starting state for the bitmap that receives the copy. With heldElsewhere set, a
        // second bitmap shares that old content, so it must not be overwritten in place.
        const char* name;
        std::function<TBitmap(const TBitmap& source)> before;
        bool heldElsewhere;
    };
    const Values values = randomValues(7, 5, 5);
    const std::vector<Case> cases = {
        {"empty bitmap", [](const TBitmap&) { return TBitmap(); }, false},
        {"same size and table, held alone",
         [](const TBitmap&) { return grayWorkBitmap(randomValues(7, 5, 6)); }, false},
        {"same size and table, held elsewhere too",
         [](const TBitmap&) { return grayWorkBitmap(randomValues(7, 5, 6)); }, true},
        {"the source's own content", [](const TBitmap& source) { return source; }, true},
        {"another size", [](const TBitmap&) { return grayWorkBitmap(randomValues(5, 7, 6)); },
         false},
        {"another colour table",
         [](const TBitmap&) { return grayPicture(7, 5, [](int x, int y) { return x * y; }); },
         false},
        {"device pixels",
         [](const TBitmap&) {
             TBitmap device = grayWorkBitmap(randomValues(7, 5, 6));
             device.setPixelFormat(TPixelFormat::pfDevice);
             return device;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap source = grayWorkBitmap(values);
        TBitmap bitmap = c.before(source);
        // When nothing else is to hold the old content, the holder is just an empty bitmap, and
        // the checks on it below hold without effort.
        const TBitmap holder = c.heldElsewhere ? bitmap : TBitmap();
        const Values held = valuesOf(holder);
        bitmap.assignPrivateCopy(source);
        EXPECT_EQ(valuesOf(bitmap), values);
        EXPECT_TRUE(isGrayWorkBitmap(bitmap));
        EXPECT_FALSE(bitmap.sharesContentWith(source));
        EXPECT_EQ(valuesOf(holder), held);
        // The write comes after the first checks, so that memory still shared by mistake would
        // show up as a changed value in the source or the holder.
        bitmap.ScanLine(2)[3] = 99;
        EXPECT_FALSE(bitmap.sharesContentWith(holder));
        EXPECT_EQ(valuesOf(source), values);
        EXPECT_EQ(valuesOf(holder), held);
    }
    TBitmap emptied = grayWorkBitmap(values);
    emptied.assignPrivateCopy(TBitmap());
    EXPECT_EQ(emptied.Width(), 0);
    EXPECT_TRUE(emptied.colorTable().empty());
}

TEST(BitmapTest, FailedPrivateCopyLeavesBothBitmapsAsTheyWere) {
    const Values values = randomValues(6, 6, 4);
    TBitmap original = grayWorkBitmap(values);
    TBitmap copy = original;
    // Failing the second allocation matters as much as the first: the copy is then half made and
    // what was already obtained must be given up without touching the shared content.
    for (const long failing : {1L, 2L}) {
        SCOPED_TRACE(failing);
        resource_seam_testing::failNthAllocation(failing);
        try {
            copy.ScanLine(0)[0] = 1;
            ADD_FAILURE() << "the private copy was made";
        } catch (const EOutOfResources& error) {
            EXPECT_STREQ(error.what(), "Out of system resources");
        }
        // The switch is turned off before the checks, so that their own allocations and those of
        // later tests are not hit. Since the bitmaps still share, the second round starts from the
        // same state as the first.
        resource_seam_testing::failNthAllocation(0);
        EXPECT_TRUE(copy.sharesContentWith(original));
        EXPECT_EQ(valuesOf(original), values);
    }
}

} // namespace
