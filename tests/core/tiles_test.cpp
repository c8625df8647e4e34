/*
 * Checks how the picture is divided into tiles and how a tile is captured, plain or as a smoothed
 * template. A synthetic picture drawn from grayAt serves as the source, and expectedTile works out
 * from the same formula what a capture should store. Captures go into a gray work bitmap prepared
 * beforehand, and where a template capture selects nothing or fails, that bitmap must keep its
 * earlier content.
 */
#include "errors.h"
#include "gray_work_bitmap.h"
#include "resource_seam_testing.h"
#include "smoothing.h"
#include "tiles.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

int grayAt(int x, int y) {
    // The product term makes the step along a row depend on y, so blocks at different places get
    // different patterns and a capture from the wrong position shows.
    return (x * 3 + y * 5 + x * y) % 256;
}

const TBitmap& picture() {
    // Built on the first call. If building throws, the static stays unset and the next call tries
    // again, which matters when the failure test below is the first to ask for it.
    static const TBitmap source = grayPicture(PictureWidth, PictureHeight, grayAt);
    return source;
}

Values expectedTile(const TRect& rect) {
    Values values = uniformValues(TileSize, TileSize, 0);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            // Work bitmaps store the inverse of the gray level: the first pixel of tile 9, at (0,
            // 40), has gray 200 and is stored as 55.
            values[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                255 - grayAt(rect.Left + x, rect.Top + y);
        }
    }
    return values;
}

TEST(TilesTest, TileRectanglesRowByRow) {
    struct Case {
        int index;
        TRect rect;
    };
    const TileRects rects = makeTileRects();
    // Nine tiles make a row, so 8 ends the first and 9 starts the second. The last, 107 = 11 * 9 +
    // 8, starts at (320, 440).
    for (const Case& c : {Case{0, {0, 0, 40, 40}}, Case{8, {320, 0, 360, 40}},
                          Case{9, {0, 40, 40, 80}}, Case{107, {320, 440, 360, 480}}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(rects[static_cast<std::size_t>(c.index)], c.rect);
    }
}

TEST(TilesTest, TileCaptureCopiesItsBlockAsStoredValues) {
    const TileRects rects = makeTileRects();
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    // The same bitmap is refilled each time, so remains of the previous tile would show.
    for (const int index : {0, 8, 9, 50, 107}) {
        SCOPED_TRACE(index);
        captureTile(picture(), rects, index, tile);
        EXPECT_EQ(valuesOf(tile), expectedTile(rects[static_cast<std::size_t>(index)]));
    }
}

TEST(TilesTest, TileOutsideTheListIsRefused) {
    const TileRects rects = makeTileRects();
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    // These are the nearest indices beyond either end. For captureTemplate, by contrast, -1 means
    // no selection and is not an error.
    EXPECT_THROW(captureTile(picture(), rects, -1, tile), EInvalidGraphicOperation);
    EXPECT_THROW(captureTile(picture(), rects, TileCount, tile), EInvalidGraphicOperation);
}

TEST(TilesTest, TemplateCaptureWithoutSelectionChangesNothing) {
    const TileRects rects = makeTileRects();
    TBitmap templ;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    const TBitmap before = templ;
    EXPECT_FALSE(captureTemplate(picture(), rects, -1, /*smoothTemplate=*/true, 2, templ));
    EXPECT_TRUE(templ.sharesContentWith(before));
}

TEST(TilesTest, TemplateIsTheTileSmoothedWhenAsked) {
    struct Case {
        bool smoothTemplate;
        int passes;
    };
    const TileRects rects = makeTileRects();
    // The first two cases must both give the plain tile: without smoothing the pass count is
    // ignored, and with a count of 0 there is nothing to apply.
    for (const Case& c : {Case{false, 2}, Case{true, 0}, Case{true, 2}}) {
        SCOPED_TRACE(std::to_string(c.smoothTemplate) + " " + std::to_string(c.passes));
        TBitmap templ;
        makeGrayWorkBitmap(templ, TileSize, TileSize);
        EXPECT_TRUE(captureTemplate(picture(), rects, 17, c.smoothTemplate, c.passes, templ));
        TBitmap expected = grayWorkBitmap(expectedTile(rects[17]));
        if (c.smoothTemplate) {
            runSmoothingPasses(expected, c.passes);
        }
        EXPECT_EQ(valuesOf(templ), valuesOf(expected));
    }
}

TEST(TilesTest, TemplateCaptureFailingAnywhereLeavesTheTemplateAsItWas) {
    const TileRects rects = makeTileRects();
    // The template starts as tile 3 and should become tile 17, so old, new and half-written
    // content can be told apart.
    const Values before = expectedTile(rects[3]);
    TBitmap wanted = grayWorkBitmap(expectedTile(rects[17]));
    runSmoothingPasses(wanted, 2);
    bool captured = false;
    for (long failing = 1; !captured; ++failing) {
        ASSERT_LE(failing, 100) << "the capture never went through";
        SCOPED_TRACE(failing);
        TBitmap templ = grayWorkBitmap(before);
        resource_seam_testing::failNthAllocation(failing);
        try {
            // When the call throws, the assignment does not happen and captured stays false, so
            // the next round lets one more allocation through.
            captured = captureTemplate(picture(), rects, 17, /*smoothTemplate=*/true, 2, templ);
        } catch (const EOutOfResources&) {
        }
        resource_seam_testing::failNthAllocation(0);
        EXPECT_EQ(valuesOf(templ), captured ? valuesOf(wanted) : before);
        EXPECT_TRUE(isGrayWorkBitmap(templ));
    }
}

} // namespace
