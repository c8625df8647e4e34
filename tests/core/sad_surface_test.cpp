/*
 * Checks sadSurface, which lays a template on a picture at each offset where it fits and sums the
 * absolute differences. Pictures start as plain Values, random from a seed, uniform or cut from
 * the built-in picture. grayWorkBitmap turns them into bitmaps for the search while referenceSad
 * reads the Values directly, so the two results are reached separately. Kernels are held to that
 * reference at sampled offsets, and to the plain kernel over a whole surface. The remaining tests
 * cover exact matches, inputs left unchanged and inputs refused with EInvalidGraphicOperation.
 */
#include "block_copy.h"
#include "errors.h"
#include "gray_work_bitmap.h"
#include "search/sad_surface.h"
#include "tiles.h"

#include "built_in_picture.h"
#include "gray_bitmaps.h"
#include "search_reference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// The values are taken from the picture once, at the first call, and the reference stays valid for
// the rest of the run. Tests that use them assert the picture's width first, so a picture that
// cannot be read is reported as such and not as a wrong sum.
const Values& builtInValues() {
    static const Values values = storedValuesOf(builtInPicture());
    return values;
}

TEST(SadSurfaceTest, EveryKernelGivesTheSumOfTheDefinitionAtEachOffset) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    struct Case {
        const char* name;
        Values picture;
        Values templ;
    };
    const std::vector<Case> cases = {
        {"one offset", randomValues(40, 40, 1), randomValues(40, 40, 2)},
        {"41 x 43", randomValues(41, 43, 3), randomValues(40, 40, 4)},
        {"103 x 47, across not a multiple of 8", randomValues(103, 47, 5), randomValues(40, 40, 6)},
        {"129 x 41, two blocks of 64 offsets and one more", randomValues(129, 41, 7),
         randomValues(40, 40, 8)},
        {"largest sums", uniformValues(77, 45, 255), uniformValues(40, 40, 0)},
        {"built-in picture around tile 12", cropOf(builtInValues(), 100, 20, 200, 110),
         blockOf(builtInValues(), 120, 40)},
        {"random picture", randomValues(230, 90, 9), randomValues(40, 40, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A template 40 wide fits a picture of width w at w - 40 + 1 = w - 39 offsets, so 41 x 43
        // gives 2 across and 4 down. The 39 holds for 40 x 40 templates alone: a case with another
        // size needs its own count.
        const int across = widthOf(c.picture) - 39;
        const int down = heightOf(c.picture) - 39;
        const std::vector<Offset> offsets = sampledOffsets(across, down);
        std::vector<std::int64_t> expected;
        // expected[k] belongs to offsets[k]. The sums are worked out once for each case, before
        // the kernels run, and every kernel is held to the same list.
        for (const Offset offset : offsets) {
            expected.push_back(referenceSad(c.picture, c.templ, offset));
        }
        const TBitmap picture = grayWorkBitmap(c.picture);
        const TBitmap templ = grayWorkBitmap(c.templ);
        for (const SearchKernel kernel : runnableSearchKernels()) {
            SCOPED_TRACE(kernelName(kernel));
            const OffsetSurface<std::uint32_t> surface = sadSurface(picture, templ, kernel);
            // The size is asserted before at() is called: a surface of the wrong size ends the
            // test here and is not read at offsets it may not have.
            ASSERT_EQ(surface.width(), across);
            ASSERT_EQ(surface.height(), down);
            for (std::size_t k = 0; k < offsets.size(); ++k) {
                ASSERT_EQ(surface.at(offsets[k]), expected[k])
                    << "at (" << offsets[k].x << ", " << offsets[k].y << ")";
            }
        }
    }
}

// The picture's whole width and 92 of its lines: offset rows that no unit of
// several rows takes whole at the end of it, and every kernel's last block.
TEST(SadSurfaceTest, EveryKernelGivesTheWholeSurfaceOfThePlainLoops) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    // 92 lines leave 92 - 39 = 53 rows of offsets. 53 is prime, so working in pairs, fours or
    // eights of rows leaves some over.
    const TBitmap picture = grayWorkBitmap(cropOf(builtInValues(), 0, 100, PictureWidth, 92));
    const TBitmap templ = grayWorkBitmap(randomValues(40, 40, 11));
    const OffsetSurface<std::uint32_t> plain = sadSurface(picture, templ, SearchKernel::plain);
    for (const SearchKernel kernel : runnableSearchKernels()) {
        if (kernel != SearchKernel::plain) {
            SCOPED_TRACE(kernelName(kernel));
            EXPECT_EQ(sadSurface(picture, templ, kernel).values(), plain.values());
        }
    }
    // With no kernel named the search picks one itself, and the result must not depend on that
    // pick.
    EXPECT_EQ(sadSurface(picture, templ).values(), plain.values());
}

// The built-in picture repeats its grid of cells every 20 pixels: tile 12,
// not smoothed, is found whole at offsets that are no tile's.
TEST(SadSurfaceTest, BuiltInTileTwelveMatchesExactlyOffTheTileGrid) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    TBitmap picture;
    makeGrayWorkBitmap(picture, PictureWidth, PictureHeight);
    copyRegion(builtInPicture(), 0, 0, picture);
    TBitmap templ;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    // Smoothing is off because a smoothed template would no longer equal the picture's own pixels,
    // and the sums of zero expected below need that equality.
    ASSERT_TRUE(
        captureTemplate(builtInPicture(), makeTileRects(), 12, /*smoothTemplate=*/false, 0, templ));
    const OffsetSurface<std::uint32_t> surface = sadSurface(picture, templ);
    const Values tile = blockOf(builtInValues(), 120, 40);
    struct Case {
        Offset offset;
        bool exact;
    };
    // Tile 12 lies at (120, 40). (20, 20) is 100 pixels left and 20 up, (40, 20) is 80 left and 20
    // up, all multiples of 20, so both match exactly. One pixel off in either direction must give
    // a sum above zero.
    for (const Case c : {Case{{20, 20}, true}, Case{{40, 20}, true}, Case{{120, 40}, true},
                         Case{{21, 20}, false}, Case{{20, 21}, false}}) {
        SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        // The reference is tested for zero first, which proves the repetition from the picture
        // itself; the surface is then held to the same sum.
        EXPECT_EQ(referenceSad(builtInValues(), tile, c.offset) == 0, c.exact);
        EXPECT_EQ(surface.at(c.offset), referenceSad(builtInValues(), tile, c.offset));
    }
}

TEST(SadSurfaceTest, ReadsBothBitmapsWithoutWritingThem) {
    const TBitmap picture = grayWorkBitmap(randomValues(50, 60, 12));
    const TBitmap templ = grayWorkBitmap(randomValues(40, 40, 13));
    TBitmap pictureCopy = picture;
    TBitmap templateCopy = templ;
    for (const SearchKernel kernel : runnableSearchKernels()) {
        (void)sadSurface(pictureCopy, templateCopy, kernel);
    }
    // Sharing shows that no copy was given content of its own. It would not show a write into the
    // shared content, which changes both holders, so the picture's values are also compared with a
    // fresh run of the same seed.
    EXPECT_TRUE(pictureCopy.sharesContentWith(picture));
    EXPECT_TRUE(templateCopy.sharesContentWith(templ));
    EXPECT_EQ(valuesOf(picture), randomValues(50, 60, 12));
}

TEST(SadSurfaceTest, RefusesWhatCannotBeSearched) {
    TBitmap devicePicture;
    devicePicture.setSize(100, 100);
    TBitmap deviceTemplate;
    deviceTemplate.setSize(40, 40);
    struct Case {
        const char* name;
        TBitmap picture;
        TBitmap templ;
    };
    // Each case breaks one rule and keeps the others. 513 x 512 is 262,656 pixels, just over 2^18
    // = 262,144, and the 600 x 600 picture is large enough to hold it. The two device bitmaps have
    // sizes that would fit, so only their pixel format is at fault.
    const std::vector<Case> cases = {
        {"template without columns", grayWorkBitmap(uniformValues(100, 100, 1)),
         grayWorkBitmap(uniformValues(0, 40, 1))},
        {"template without rows", grayWorkBitmap(uniformValues(100, 100, 1)), grayWorkBitmap({})},
        {"template of more than 2^18 pixels", grayWorkBitmap(uniformValues(600, 600, 1)),
         grayWorkBitmap(uniformValues(513, 512, 1))},
        {"picture narrower than the template", grayWorkBitmap(uniformValues(39, 100, 1)),
         grayWorkBitmap(uniformValues(40, 40, 1))},
        {"picture lower than the template", grayWorkBitmap(uniformValues(100, 39, 1)),
         grayWorkBitmap(uniformValues(40, 40, 1))},
        {"picture not 8-bit", devicePicture, grayWorkBitmap(uniformValues(40, 40, 1))},
        {"template not 8-bit", grayWorkBitmap(uniformValues(100, 100, 1)), deviceTemplate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SearchKernel kernel : runnableSearchKernels()) {
            EXPECT_THROW((void)sadSurface(c.picture, c.templ, kernel), EInvalidGraphicOperation);
        }
    }
}

} // namespace
