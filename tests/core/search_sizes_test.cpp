// Templates of every size, from one pixel up to the picture's own, against
// the sums and the correlation worked out pixel by pixel in
// search_reference.h: with every kernel that runs here, with the sums of
// products straight from the pixels and through the Fourier transform, and
// on any number of threads.

#include "errors.h"
#include "search/dft_correlation.h"
#include "search/sad_surface.h"
#include "search/search_measures.h"
#include "search/search_method.h"
#include "search/search_operands.h"
#include "tiles.h"

#include "built_in_picture.h"
#include "gray_bitmaps.h"
#include "search_reference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// The correlations are worked out from exact sums, the reference from means
// in double precision: both lie this close to the true value.
constexpr double CorrelationTolerance = 1e-12;

const Values& builtInValues() {
    static const Values values = storedValuesOf(builtInPicture());
    return values;
}

// A picture and a template, and what the search should find at the offsets
// it is checked at.
struct SizeCase {
    std::string name;
    Values picture;
    Values templ;
};

// Random values whose every patch differs, and the built-in picture's own
// cells, at the sizes the window offers and at odd ones: the width 13 is no
// multiple of any kernel's groups, 41 x 23 odd both ways, 72 and 80 more than
// one vector of 64 bytes, rows of 66 to 68 offsets leave a few past the first
// 64, and the picture's own size leaves one offset. The
// largest template all of 255 against 0 and against 255 gives the largest
// differences and the largest products of every pixel.
std::vector<SizeCase> sizeCases() {
    const Values crop = cropOf(builtInValues(), 60, 10, 230, 215);
    return {
        {"1 x 1 on 20 x 10", randomValues(20, 10, 1), randomValues(1, 1, 2)},
        {"8 x 8 on 100 x 70", randomValues(100, 70, 3), randomValues(8, 8, 4)},
        {"13 x 7 on 97 x 41", randomValues(97, 41, 5), randomValues(13, 7, 6)},
        {"13 x 7 of 255 against 0, the largest sums", uniformValues(60, 20, 0),
         uniformValues(13, 7, 255)},
        {"16 x 16 on 150 x 60", randomValues(150, 60, 16), randomValues(16, 16, 17)},
        {"41 x 23 on 130 x 67", randomValues(130, 67, 18), randomValues(41, 23, 19)},
        {"40 x 40 on 107 x 60, 68 offsets a row", randomValues(107, 60, 22),
         randomValues(40, 40, 23)},
        {"33 x 20 on 98 x 50, 66 offsets a row", randomValues(98, 50, 24),
         randomValues(33, 20, 25)},
        {"100 x 30 on 166 x 40, 67 offsets a row", randomValues(166, 40, 26),
         randomValues(100, 30, 27)},
        {"40 x 40 of the built-in picture, tile 12 among its neighbours",
         cropOf(builtInValues(), 80, 0, 130, 90), blockOf(builtInValues(), 120, 40)},
        {"72 x 40 on the built-in picture", cropOf(crop, 0, 0, 150, 80),
         cropOf(crop, 30, 20, 72, 40)},
        {"80 x 80 on the built-in picture", cropOf(crop, 0, 0, 190, 130),
         cropOf(crop, 50, 30, 80, 80)},
        {"160 x 160 on 230 x 200", randomValues(230, 200, 20), randomValues(160, 160, 21)},
        {"160 x 160 of 255 against 0", uniformValues(175, 168, 0), uniformValues(160, 160, 255)},
        {"160 x 160 of 255 against 255", uniformValues(175, 168, 255),
         uniformValues(160, 160, 255)},
        {"200 x 200 on 207 x 203", randomValues(207, 203, 7), randomValues(200, 200, 8)},
        {"200 x 200 of the built-in picture, taken from it", cropOf(crop, 0, 0, 204, 209),
         cropOf(crop, 3, 6, 200, 200)},
        {"the picture's own size, 90 x 60", randomValues(90, 60, 9), randomValues(90, 60, 10)},
    };
}

struct Expected {
    std::vector<Offset> offsets;
    std::vector<std::int64_t> sad;
    std::vector<std::int64_t> ssd;
    std::vector<double> zncc;
};

// Every offset of the first, middle and last rows and columns, and 100 more
// at random: enough to catch a wrong sum anywhere. All of them where there
// are few.
std::vector<Offset> checkedOffsets(int across, int down) {
    std::vector<Offset> offsets;
    if (across * down <= 100) {
        for (int y = 0; y < down; ++y) {
            for (int x = 0; x < across; ++x) {
                offsets.push_back({x, y});
            }
        }
        return offsets;
    }
    for (const int y : {0, down / 2, down - 1}) {
        for (int x = 0; x < across; ++x) {
            offsets.push_back({x, y});
        }
    }
    for (const int x : {0, across / 2, across - 1}) {
        for (int y = 0; y < down; ++y) {
            offsets.push_back({x, y});
        }
    }
    std::mt19937 random(static_cast<unsigned>(across * 1000 + down));
    for (int k = 0; k < 100; ++k) {
        offsets.push_back({static_cast<int>(random() % static_cast<unsigned>(across)),
                           static_cast<int>(random() % static_cast<unsigned>(down))});
    }
    return offsets;
}

Expected expectedOf(const SizeCase& c) {
    Expected expected;
    expected.offsets = checkedOffsets(widthOf(c.picture) - widthOf(c.templ) + 1,
                                      heightOf(c.picture) - heightOf(c.templ) + 1);
    for (const Offset offset : expected.offsets) {
        expected.sad.push_back(referenceSadOver(c.picture, c.templ, offset));
        expected.ssd.push_back(referenceSsdOver(c.picture, c.templ, offset));
        expected.zncc.push_back(referenceZnccOver(c.picture, c.templ, offset));
    }
    return expected;
}

// The sums of absolute differences take no sums of products: `withSad` says
// whether to hold them against the reference too.
void expectSurfaces(const SizeCase& c, const Expected& expected, const SearchMethod& method,
                    bool withSad) {
    const TBitmap picture = grayWorkBitmap(c.picture);
    const TBitmap templ = grayWorkBitmap(c.templ);
    const OffsetSurface<std::uint32_t> sad =
        withSad ? sadSurface(picture, templ, method) : OffsetSurface<std::uint32_t>();
    const OffsetSurface<std::uint64_t> ssd = ssdSurface(picture, templ, method);
    const OffsetSurface<double> zncc = znccSurface(picture, templ, method);
    const int across = widthOf(c.picture) - widthOf(c.templ) + 1;
    const int down = heightOf(c.picture) - heightOf(c.templ) + 1;
    if (withSad) {
        ASSERT_EQ(sad.width(), across);
        ASSERT_EQ(sad.height(), down);
    }
    ASSERT_EQ(ssd.width(), across);
    ASSERT_EQ(zncc.width(), across);
    ASSERT_EQ(ssd.height(), down);
    ASSERT_EQ(zncc.height(), down);
    for (std::size_t k = 0; k < expected.offsets.size(); ++k) {
        const Offset at = expected.offsets[k];
        SCOPED_TRACE("at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
        if (withSad) {
            ASSERT_EQ(sad.at(at), expected.sad[k]);
        }
        ASSERT_EQ(ssd.at(at), expected.ssd[k]);
        ASSERT_NEAR(zncc.at(at), expected.zncc[k], CorrelationTolerance);
    }
}

TEST(SearchSizesTest, EveryKernelGivesTheMeasuresOfATemplateOfAnySize) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    for (const SizeCase& c : sizeCases()) {
        SCOPED_TRACE(c.name);
        const Expected expected = expectedOf(c);
        for (const SearchKernel kernel : runnableSearchKernels()) {
            SCOPED_TRACE(kernelName(kernel));
            expectSurfaces(c, expected,
                           {.kernel = kernel, .threads = 1, .products = ProductMethod::direct},
                           /*withSad=*/true);
        }
    }
}

// The transform's sums, rounded, are the exact ones wherever the program
// searches: the same surfaces as the direct sums, value for value.
TEST(SearchSizesTest, TheFourierTransformGivesTheSumsOfTheDefinition) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    for (const SizeCase& c : sizeCases()) {
        SCOPED_TRACE(c.name);
        const Expected expected = expectedOf(c);
        const TBitmap picture = grayWorkBitmap(c.picture);
        const TBitmap templ = grayWorkBitmap(c.templ);
        for (const SearchKernel kernel : runnableSearchKernels()) {
            SCOPED_TRACE(kernelName(kernel));
            expectSurfaces(c, expected,
                           {.kernel = kernel, .threads = 2, .products = ProductMethod::dft},
                           /*withSad=*/false);
        }
        const SearchMethod transform{.products = ProductMethod::dft};
        const SearchMethod direct{.products = ProductMethod::direct};
        EXPECT_EQ(ssdSurface(picture, templ, transform).values(),
                  ssdSurface(picture, templ, direct).values());
        const SearchOperands operands(picture, templ);
        std::vector<std::uint64_t> products(static_cast<std::size_t>(operands.across()) *
                                            static_cast<std::size_t>(operands.down()));
        ASSERT_TRUE(dftProductSums(operands, defaultSearchKernel(), 1, products.data()));
        for (const Offset at : expected.offsets) {
            EXPECT_EQ(products[static_cast<std::size_t>(at.y) * operands.across() + at.x],
                      referenceProductsOver(c.picture, c.templ, at));
        }
    }
}

TEST(SearchSizesTest, AnyNumberOfThreadsGivesTheSameSurfaces) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const TBitmap picture = grayWorkBitmap(cropOf(builtInValues(), 0, 37, PictureWidth, 205));
    const TBitmap templ = grayWorkBitmap(randomValues(29, 17, 11));
    for (const ProductMethod products : {ProductMethod::direct, ProductMethod::dft}) {
        const SearchMethod one{.kernel = defaultSearchKernel(), .threads = 1, .products = products};
        const OffsetSurface<std::uint32_t> sad = sadSurface(picture, templ, one);
        const OffsetSurface<std::uint64_t> ssd = ssdSurface(picture, templ, one);
        const OffsetSurface<double> zncc = znccSurface(picture, templ, one);
        for (const int threads : {2, 3, 7, 64}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const SearchMethod many{
                .kernel = defaultSearchKernel(), .threads = threads, .products = products};
            EXPECT_EQ(sadSurface(picture, templ, many).values(), sad.values());
            EXPECT_EQ(ssdSurface(picture, templ, many).values(), ssd.values());
            EXPECT_EQ(znccSurface(picture, templ, many).values(), zncc.values());
        }
    }
}

// Where the template or the patch has every value alike, there is no
// deviation to correlate: 0, whatever the size.
TEST(SearchSizesTest, AFlatTemplateOrPatchCorrelatesZero) {
    Values picture = randomValues(70, 30, 12);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 35; ++x) {
            picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 201;
        }
    }
    const Values templ = randomValues(13, 7, 13);
    for (const SearchKernel kernel : runnableSearchKernels()) {
        SCOPED_TRACE(kernelName(kernel));
        for (const ProductMethod products : {ProductMethod::direct, ProductMethod::dft}) {
            const SearchMethod method{.kernel = kernel, .threads = 1, .products = products};
            const OffsetSurface<double> flatTemplate = znccSurface(
                grayWorkBitmap(picture), grayWorkBitmap(uniformValues(13, 7, 77)), method);
            for (const double value : flatTemplate.values()) {
                ASSERT_EQ(value, 0.0);
            }
            const OffsetSurface<double> flatPatches =
                znccSurface(grayWorkBitmap(picture), grayWorkBitmap(templ), method);
            for (const Offset at : {Offset{0, 0}, Offset{22, 23}, Offset{10, 5}}) {
                EXPECT_EQ(flatPatches.at(at), 0.0);
            }
            EXPECT_NE(flatPatches.at({40, 3}), 0.0);
            EXPECT_NEAR(flatPatches.at({40, 3}), referenceZnccOver(picture, templ, {40, 3}),
                        CorrelationTolerance);
        }
    }
}

// The largest template searched for: the whole picture of gray levels 255
// against itself, whose transform still rounds exactly.
TEST(SearchSizesTest, TheBoundOnTheTransformsErrorHoldsForThePicturesOwnSize) {
    const double brightest = 255.0 * std::sqrt(double{PictureWidth} * PictureHeight);
    EXPECT_LT(dftErrorBound(brightest, brightest, 512, 512), 1e-3);
    EXPECT_LT(dftErrorBound(brightest, brightest, 512, 512),
              dftErrorBound(brightest, brightest, 1024, 1024));
    EXPECT_GE(dftErrorBound(1e9, 1e9, 512, 512), 0.5);
    const TBitmap picture = grayWorkBitmap(uniformValues(PictureWidth, PictureHeight, 255));
    const SearchOperands operands(picture, picture);
    std::uint64_t products = 0;
    ASSERT_TRUE(dftProductSums(operands, defaultSearchKernel(), 2, &products));
    EXPECT_EQ(products, std::uint64_t{PictureWidth} * PictureHeight * 255 * 255);
}

TEST(SearchSizesTest, ATransformTooLargeIsLeftToTheDirectSums) {
    const TBitmap picture = grayWorkBitmap(randomValues(2049, 1025, 14));
    const TBitmap templ = grayWorkBitmap(randomValues(2, 2, 15));
    const SearchOperands operands(picture, templ);
    std::vector<std::uint64_t> products(static_cast<std::size_t>(operands.across()) *
                                        static_cast<std::size_t>(operands.down()));
    EXPECT_FALSE(dftProductSums(operands, defaultSearchKernel(), 2, products.data()));
    const OffsetSurface<std::uint64_t> ssd = ssdSurface(
        picture, templ, {.kernel = defaultSearchKernel(), .products = ProductMethod::dft});
    const Values pictureValues = valuesOf(picture);
    const Values templateValues = valuesOf(templ);
    for (const Offset at : {Offset{0, 0}, Offset{2047, 1023}, Offset{1000, 500}}) {
        EXPECT_EQ(ssd.at(at), referenceSsdOver(pictureValues, templateValues, at));
    }
}

} // namespace
