/*
 * Checks two further measures of a template against a picture: ssdSurface, the sums of squared
 * differences, and znccSurface, a correlation from -1 to 1. Both are held to reference functions
 * that work on the plain Values, at sampled offsets, and then each kernel is held to the plain one
 * over whole surfaces. The sums must agree exactly, while the correlations may differ from the
 * reference by CorrelationTolerance. Further tests cover changes of brightness and contrast, the
 * score made from a squared sum, and inputs that are refused.
 */
#include "errors.h"
#include "score.h"
#include "search/search_measures.h"
#include "tiles.h"

#include "built_in_picture.h"
#include "gray_bitmaps.h"
#include "search_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// The correlations are worked out from exact sums, the reference from means
// in double precision: both lie this close to the true value.
constexpr double CorrelationTolerance = 1e-12;

// Filled at the first call and shared by the tests after it. Callers assert the width of the
// built-in picture beforehand, so these values are not used when it could not be read.
const Values& builtInValues() {
    static const Values values = storedValuesOf(builtInPicture());
    return values;
}

// A picture whose left part is one flat value and whose right part is random.
Values halfFlat(int width, int height, unsigned seed) {
    Values values = randomValues(width, height, seed);
    for (auto& row : values) {
        // For a picture 130 wide, columns 0 to 64 become flat. A template 40 wide then lies wholly
        // on flat pixels at offsets 0 to 25, where the patch has no variance and a plain division
        // by it would fail; further right it covers both kinds.
        for (std::size_t x = 0; x < row.size() / 2; ++x) {
            row[x] = 90;
        }
    }
    return values;
}

TEST(SearchMeasuresTest, EveryKernelGivesTheMeasuresOfTheDefinitionAtEachOffset) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    struct Case {
        const char* name;
        Values picture;
        Values templ;
    };
    // Uniform 255 against 0 gives the largest squared sum, 1600 * 255 * 255 = 104'040'000. The
    // flat template has no variance at any offset, and the half-flat picture has none under some
    // patches, so both test the correlation where its denominator is zero.
    const std::vector<Case> cases = {
        {"one offset", randomValues(40, 40, 21), randomValues(40, 40, 22)},
        {"41 x 43", randomValues(41, 43, 23), randomValues(40, 40, 24)},
        {"103 x 47, across not a multiple of 16", randomValues(103, 47, 25),
         randomValues(40, 40, 26)},
        {"largest sums", uniformValues(77, 45, 255), uniformValues(40, 40, 0)},
        {"flat template", randomValues(60, 50, 27), uniformValues(40, 40, 77)},
        {"flat patches on the left", halfFlat(130, 44, 28), randomValues(40, 40, 29)},
        {"built-in picture around tile 12", cropOf(builtInValues(), 100, 20, 200, 110),
         blockOf(builtInValues(), 120, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 40 x 40 template has width - 39 offsets across and height - 39 down. Every template in
        // the cases must keep that size.
        const std::vector<Offset> offsets =
            sampledOffsets(widthOf(c.picture) - 39, heightOf(c.picture) - 39);
        std::vector<std::int64_t> squares;
        std::vector<double> correlations;
        // Both lists run parallel to `offsets`, so index k names the same place in all three.
        for (const Offset offset : offsets) {
            squares.push_back(referenceSsd(c.picture, c.templ, offset));
            correlations.push_back(referenceZncc(c.picture, c.templ, offset));
        }
        const TBitmap picture = grayWorkBitmap(c.picture);
        const TBitmap templ = grayWorkBitmap(c.templ);
        for (const SearchKernel kernel : runnableSearchKernels()) {
            SCOPED_TRACE(kernelName(kernel));
            const OffsetSurface<std::uint64_t> ssd = ssdSurface(picture, templ, kernel);
            const OffsetSurface<double> zncc = znccSurface(picture, templ, kernel);
            ASSERT_EQ(ssd.width(), widthOf(c.picture) - 39);
            ASSERT_EQ(ssd.height(), heightOf(c.picture) - 39);
            ASSERT_EQ(zncc.width(), ssd.width());
            ASSERT_EQ(zncc.height(), ssd.height());
            for (std::size_t k = 0; k < offsets.size(); ++k) {
                SCOPED_TRACE("at (" + std::to_string(offsets[k].x) + ", " +
                             std::to_string(offsets[k].y) + ")");
                // The sums are whole numbers and have to match exactly; only the correlation,
                // which ends in floating point, gets a tolerance.
                ASSERT_EQ(ssd.at(offsets[k]), squares[k]);
                ASSERT_NEAR(zncc.at(offsets[k]), correlations[k], CorrelationTolerance);
            }
        }
    }
}

// The picture's whole width and 92 of its lines: offset rows that no unit of
// several rows takes whole at the end of it, and every kernel's last block.
TEST(SearchMeasuresTest, EveryKernelGivesTheWholeSurfacesOfThePlainLoops) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const TBitmap picture = grayWorkBitmap(cropOf(builtInValues(), 0, 100, PictureWidth, 92));
    const TBitmap templ = grayWorkBitmap(randomValues(40, 40, 32));
    const OffsetSurface<std::uint64_t> plainSsd = ssdSurface(picture, templ, SearchKernel::plain);
    const OffsetSurface<double> plainZncc = znccSurface(picture, templ, SearchKernel::plain);
    for (const SearchKernel kernel : runnableSearchKernels()) {
        if (kernel != SearchKernel::plain) {
            SCOPED_TRACE(kernelName(kernel));
            EXPECT_EQ(ssdSurface(picture, templ, kernel).values(), plainSsd.values());
            // Here the correlations are compared without a tolerance: each kernel must arrive at
            // the very same doubles as the plain loops. A NaN would fail as well, since it does
            // not equal itself.
            EXPECT_EQ(znccSurface(picture, templ, kernel).values(), plainZncc.values());
        }
    }
    EXPECT_EQ(ssdSurface(picture, templ).values(), plainSsd.values());
    EXPECT_EQ(znccSurface(picture, templ).values(), plainZncc.values());
}

TEST(SearchMeasuresTest, CorrelationSeesThroughBrightnessAndContrast) {
    // This squeezes the template into 50 to 150 so that no change below leaves 0 to 255: adding 40
    // reaches 190, doubling less 60 gives 40 to 240, and the negative gives 105 to 205. Values cut
    // off at either end would no longer be a straight-line change, and the correlation would drop
    // below 1.
    const Values templ = mapped(randomValues(40, 40, 33), [](int v) { return 50 + v * 100 / 255; });
    struct Case {
        const char* name;
        Values patch;
        double correlation;
    };
    // A positive factor and a shift leave the correlation at 1, a negative factor turns it to -1.
    // The flat patch has no variance to correlate and is defined as 0.
    const std::vector<Case> cases = {
        {"the template itself", templ, 1.0},
        {"brighter by 40", mapped(templ, [](int v) { return v + 40; }), 1.0},
        {"twice the contrast, darker", mapped(templ, [](int v) { return 2 * v - 60; }), 1.0},
        {"its negative", mapped(templ, [](int v) { return 255 - v; }), -1.0},
        {"a flat patch", uniformValues(40, 40, 128), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SearchKernel kernel : runnableSearchKernels()) {
            SCOPED_TRACE(kernelName(kernel));
            // Patch and template have the same size, so (0, 0) is the only offset.
            const double correlation =
                znccSurface(grayWorkBitmap(c.patch), grayWorkBitmap(templ), kernel).at({0, 0});
            EXPECT_NEAR(correlation, c.correlation, CorrelationTolerance);
            // The limit is exact: a result of 1 + 1e-13 would pass the tolerance above, but
            // rounding must not carry a correlation past 1.
            EXPECT_LE(std::fabs(correlation), 1.0);
        }
    }
}

TEST(SearchMeasuresTest, SsdScoreFallsFromOneToZeroAndIsMarkedFromNineTenths) {
    struct Case {
        std::uint32_t ssd;
        const char* text;
    };
    // A tenth of the largest sum is 10'404'000 and scores 0.9, which is marked. One more scores
    // just below 0.9: the text still rounds to 0.90, but the mark is gone.
    const std::vector<Case> cases = {
        {0, "1.00#"},
        {1, "1.00#"},
        {LargestSsd / 10, "0.90#"},
        {LargestSsd / 10 + 1, "0.90 "},
        {LargestSsd / 2, "0.50 "},
        {LargestSsd, "0.00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ssd);
        EXPECT_EQ(resultText(ssdScore(c.ssd), "."), c.text);
        EXPECT_DOUBLE_EQ(ssdScore(c.ssd), 1.0 - static_cast<double>(c.ssd) / 104'040'000.0);
    }
}

TEST(SearchMeasuresTest, RefusesWhatCannotBeSearched) {
    struct Case {
        const char* name;
        Values picture;
        Values templ;
    };
    // 512 x 513 is 262,656 pixels, over the limit of 262,144, in a picture that could hold it. The
    // template 101 wide is one column too wide for its picture, and the picture 39 wide is one too
    // narrow.
    const std::vector<Case> cases = {
        {"template without columns", uniformValues(100, 100, 1), uniformValues(0, 39, 1)},
        {"template wider than the picture", uniformValues(100, 100, 1), uniformValues(101, 40, 1)},
        {"template of more than 2^18 pixels", uniformValues(600, 600, 1),
         uniformValues(512, 513, 1)},
        {"picture too small", uniformValues(39, 100, 1), uniformValues(40, 40, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap picture = grayWorkBitmap(c.picture);
        const TBitmap templ = grayWorkBitmap(c.templ);
        EXPECT_THROW((void)ssdSurface(picture, templ), EInvalidGraphicOperation);
        EXPECT_THROW((void)znccSurface(picture, templ), EInvalidGraphicOperation);
    }
}

} // namespace
