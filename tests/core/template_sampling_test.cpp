// The template turned, sized and stretched in contrast, against plain
// computations of the test's own: quarter turns as pixels moved to their
// places, any other turn and scale as the four pixels around each point
// weighed by hand, and the gain against each gray level worked out alone.

#include "errors.h"
#include "search/template_sampling.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace niteiru;
using namespace niteiru::test;

namespace {

constexpr double Pi = 3.14159265358979323846;

// Gray levels that differ from pixel to pixel and along both axes.
Values pictureValues(int width, int height) {
    return randomValues(width, height, 11);
}

int grayOf(const Values& stored, int x, int y) {
    x = std::clamp(x, 0, static_cast<int>(stored[0].size()) - 1);
    y = std::clamp(y, 0, static_cast<int>(stored.size()) - 1);
    return 255 - stored[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

// The gray level at (x, y) between pixels: the four around it, each weighed
// by the area of the rectangle across from it.
double plainGrayAt(const Values& stored, double x, double y) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    return grayOf(stored, x0, y0) * (1 - fx) * (1 - fy) +
           grayOf(stored, x0 + 1, y0) * fx * (1 - fy) + grayOf(stored, x0, y0 + 1) * (1 - fx) * fy +
           grayOf(stored, x0 + 1, y0 + 1) * fx * fy;
}

// The template as the picture shows it turned and magnified, point by point.
Values plainTurned(const Values& stored, const TemplateRegion& region, double degrees,
                   double scale) {
    Values result = uniformValues(region.width, region.height, 0);
    const double cx = region.x + (region.width - 1) / 2.0;
    const double cy = region.y + (region.height - 1) / 2.0;
    const double a = degrees * Pi / 180.0;
    for (int j = 0; j < region.height; ++j) {
        for (int i = 0; i < region.width; ++i) {
            // A point right of the centre on the template comes from the
            // point turned back clockwise on the picture (y grows downwards).
            const double u = (region.x + i - cx) / scale;
            const double v = (region.y + j - cy) / scale;
            const double gray = plainGrayAt(stored, cx + u * std::cos(a) - v * std::sin(a),
                                            cy + u * std::sin(a) + v * std::cos(a));
            result[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] =
                255 - static_cast<int>(std::floor(gray + 0.5));
        }
    }
    return result;
}

struct TurnCase {
    std::string name;
    TemplateRegion region;
    double degrees;
    double scale;
};

class TemplateTurnTest : public testing::TestWithParam<TurnCase> {};

TEST_P(TemplateTurnTest, EachPixelIsThePicturesAtItsPointBetweenPixels) {
    const TurnCase& c = GetParam();
    const Values stored = pictureValues(120, 90);
    const TBitmap templ = sampledTemplate(grayWorkBitmap(stored), c.region, c.degrees, c.scale);
    ASSERT_EQ(templ.Width(), c.region.width);
    ASSERT_EQ(templ.Height(), c.region.height);
    EXPECT_TRUE(isGrayWorkBitmap(templ));
    const Values expected = plainTurned(stored, c.region, c.degrees, c.scale);
    int differing = 0;
    const Values got = valuesOf(templ);
    for (std::size_t j = 0; j < got.size(); ++j) {
        for (std::size_t i = 0; i < got[j].size(); ++i) {
            // A point's weights summed in another order may land either side
            // of a half: never more than one level apart, and rarely that.
            EXPECT_LE(std::abs(got[j][i] - expected[j][i]), 1) << i << ", " << j;
            differing += got[j][i] != expected[j][i];
        }
    }
    EXPECT_LE(differing, 2);
}

std::string turnName(const testing::TestParamInfo<TurnCase>& tested) {
    return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TemplateTurnTest,
    testing::Values(TurnCase{"turned_37_degrees", {40, 30, 40, 40}, 37.0, 1.0},
                    TurnCase{"turned_back_37_degrees_and_grown", {30, 20, 40, 30}, -37.0, 1.7},
                    TurnCase{"shrunk_to_half", {40, 25, 40, 40}, 0.0, 0.5},
                    TurnCase{"grown", {50, 40, 24, 16}, 0.0, 1.7},
                    TurnCase{"turned_at_the_corner", {0, 0, 40, 40}, 37.0, 0.5},
                    TurnCase{"turned_at_the_far_edge", {80, 50, 40, 40}, 150.0, 0.6}),
    turnName);

TEST(TemplateSampling, UnturnedAtScaleOneItIsTheRegionExactly) {
    const Values stored = pictureValues(100, 80);
    const TemplateRegion region{17, 23, 40, 32};
    const Values got = valuesOf(sampledTemplate(grayWorkBitmap(stored), region, 0.0, 1.0));
    for (int j = 0; j < region.height; ++j) {
        for (int i = 0; i < region.width; ++i) {
            ASSERT_EQ(got[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)],
                      255 - grayOf(stored, region.x + i, region.y + j));
        }
    }
}

TEST(TemplateSampling, QuarterAndHalfTurnsMovePixelsToTheirPlaces) {
    const Values stored = pictureValues(100, 80);
    // Odd sides: the centre is a pixel's, and a turn maps pixels onto pixels.
    const TemplateRegion region{31, 21, 41, 41};
    const TBitmap picture = grayWorkBitmap(stored);
    const Values quarter = valuesOf(sampledTemplate(picture, region, 90.0, 1.0));
    const Values half = valuesOf(sampledTemplate(picture, region, 180.0, 1.0));
    const Values back = valuesOf(sampledTemplate(picture, region, -90.0, 1.0));
    const int c = 20;
    for (int j = 0; j < 41; ++j) {
        for (int i = 0; i < 41; ++i) {
            const auto at = [&](const Values& v) {
                return 255 - v[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
            };
            const int x = region.x + i;
            const int y = region.y + j;
            // Turned a quarter counterclockwise, what lay below the centre
            // comes to its right.
            EXPECT_EQ(at(quarter), grayOf(stored, region.x + c - (j - c), region.y + c + (i - c)))
                << x << ", " << y;
            EXPECT_EQ(at(half), grayOf(stored, region.x + c - (i - c), region.y + c - (j - c)));
            EXPECT_EQ(at(back), grayOf(stored, region.x + c + (j - c), region.y + c - (i - c)));
        }
    }
}

TEST(TemplateSampling, RegionsTurnsAndScalesOutOfRangeAreRefused) {
    const TBitmap picture = grayWorkBitmap(pictureValues(60, 50));
    const TemplateRegion fine{10, 10, 20, 20};
    for (const TemplateRegion& bad : {TemplateRegion{41, 10, 20, 20}, TemplateRegion{-1, 0, 8, 8},
                                      TemplateRegion{0, 31, 20, 20}, TemplateRegion{5, 5, 0, 8}}) {
        EXPECT_THROW((void)sampledTemplate(picture, bad, 0.0, 1.0), EInvalidGraphicOperation);
    }
    EXPECT_NO_THROW((void)sampledTemplate(picture, {40, 30, 20, 20}, 180.0, 2.0));
    EXPECT_NO_THROW((void)sampledTemplate(picture, fine, -180.0, 0.5));
    EXPECT_THROW((void)sampledTemplate(picture, fine, 180.5, 1.0), EInvalidGraphicOperation);
    EXPECT_THROW((void)sampledTemplate(picture, fine, 0.0, 0.49), EInvalidGraphicOperation);
    EXPECT_THROW((void)sampledTemplate(picture, fine, 0.0, 2.01), EInvalidGraphicOperation);
    EXPECT_THROW((void)sampledTemplate(picture, fine, std::nan(""), 1.0), EInvalidGraphicOperation);
}

TEST(TemplateSampling, ContrastStretchesEachLevelAboutTheMean) {
    // Gray levels 100, 110, 120, 130: mean 115.
    const Values stored{{155, 145}, {135, 125}};
    for (const auto& [gain, expected] : {std::pair{0.25, std::vector<int>{111, 114, 116, 119}},
                                         std::pair{3.0, std::vector<int>{70, 100, 130, 160}},
                                         std::pair{4.0, std::vector<int>{55, 95, 135, 175}},
                                         std::pair{1.0, std::vector<int>{100, 110, 120, 130}}}) {
        TBitmap bitmap = grayWorkBitmap(stored);
        stretchContrast(bitmap, gain);
        const Values got = valuesOf(bitmap);
        const std::vector<int> grays{255 - got[0][0], 255 - got[0][1], 255 - got[1][0],
                                     255 - got[1][1]};
        EXPECT_EQ(grays, expected) << "gain " << gain;
    }
}

TEST(TemplateSampling, ContrastClipsAtBlackAndWhiteAndRefusesGainsOutOfRange) {
    // Gray levels 0 and 250: mean 125; at gain 3, -250 and 500.
    TBitmap bitmap = grayWorkBitmap({{255, 5}});
    stretchContrast(bitmap, 3.0);
    EXPECT_EQ(valuesOf(bitmap), (Values{{255, 0}}));
    for (const double gain : {0.24, 4.01, -1.0}) {
        TBitmap untouched = grayWorkBitmap({{100, 200}});
        EXPECT_THROW(stretchContrast(untouched, gain), EInvalidGraphicOperation);
        EXPECT_EQ(valuesOf(untouched), (Values{{100, 200}}));
    }
}

} // namespace
