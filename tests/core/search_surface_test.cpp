/*
 * Checks how a SearchSurface turns the raw sums or correlations of a search into scores, marked
 * result texts and a better-or-worse order. Most score tests put one chosen value on a 1 x 1
 * surface, so the expected score follows by hand from the measure and the template's size. Others
 * run searchSurface on random pictures and compare it with the separate surface functions, or
 * check the sizes it reports. The rest cover offsets and constructor arguments that must throw.
 */
#include "errors.h"
#include "search/offset_surface.h"
#include "search/sad_surface.h"
#include "search/search_measures.h"
#include "search/search_surface.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// Builds a 1 x 1 surface holding `value`. Correlations need a surface of doubles, while the sums
// go through a 32-bit integer, so a SAD or SSD value passed here must be whole, not negative and
// below 2^32.
SearchSurface oneOffset(SearchMeasure measure, double value) {
    if (measure == SearchMeasure::zncc) {
        OffsetSurface<double> correlations(1, 1);
        correlations.set({0, 0}, value);
        return SearchSurface(std::move(correlations));
    }
    OffsetSurface<std::uint32_t> sums(1, 1);
    sums.set({0, 0}, static_cast<std::uint32_t>(value));
    return {measure, std::move(sums)};
}

TEST(SearchSurfaceTest, EachMeasureScoresAndWritesItsValueAsARowDoes) {
    struct Case {
        SearchMeasure measure;
        double value;
        double score;
        const char* text;
    };
    // No template size is given, so sums are scored over 40 x 40 pixels: SAD divides by 408'000
    // and SSD by 104'040'000. The mark depends on the unrounded score: SAD 40'800 gives exactly
    // 0.9 and a #, while 40'801 gives 0.8999975, which still prints as 0.90 but ends in a space. A
    // negative correlation keeps its sign.
    const std::vector<Case> cases = {
        {SearchMeasure::sad, 0, 1.0, "1.00#"},
        {SearchMeasure::sad, 40'800, 0.9, "0.90#"},
        {SearchMeasure::sad, 40'801, 1.0 - 40'801 / 408'000.0, "0.90 "},
        {SearchMeasure::sad, 408'000, 0.0, "0.00 "},
        {SearchMeasure::ssd, 0, 1.0, "1.00#"},
        {SearchMeasure::ssd, 10'404'000, 0.9, "0.90#"},
        {SearchMeasure::ssd, 52'020'000, 0.5, "0.50 "},
        {SearchMeasure::zncc, 1.0, 1.0, "1.00#"},
        {SearchMeasure::zncc, 0.9, 0.9, "0.90#"},
        {SearchMeasure::zncc, 0.0, 0.0, "0.00 "},
        {SearchMeasure::zncc, -0.5, -0.5, "-0.50 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.measure)) + ": " + std::to_string(c.value));
        const SearchSurface surface = oneOffset(c.measure, c.value);
        EXPECT_EQ(surface.measure(), c.measure);
        EXPECT_EQ(surface.value({0, 0}), c.value);
        EXPECT_DOUBLE_EQ(surface.score({0, 0}), c.score);
        EXPECT_EQ(surface.resultText({0, 0}, "."), c.text);
    }
}

TEST(SearchSurfaceTest, LowerSumsAndHigherCorrelationsAreBetter) {
    EXPECT_TRUE(oneOffset(SearchMeasure::sad, 0).isBetter(1, 2));
    EXPECT_TRUE(oneOffset(SearchMeasure::ssd, 0).isBetter(1, 2));
    EXPECT_TRUE(oneOffset(SearchMeasure::zncc, 0).isBetter(0.5, 0.25));
    // Equal values are not better, so the comparison is strict.
    EXPECT_FALSE(oneOffset(SearchMeasure::sad, 0).isBetter(2, 2));
}

TEST(SearchSurfaceTest, HoldsTheMeasuresSurface) {
    const TBitmap picture = grayWorkBitmap(randomValues(70, 50, 61));
    const TBitmap templ = grayWorkBitmap(randomValues(40, 40, 62));
    // The SAD surface has 32-bit sums but SearchSurface hands out 64-bit ones, so the expected
    // values are widened before the vectors can be compared.
    const std::vector<std::uint32_t> sad = sadSurface(picture, templ).values();
    EXPECT_EQ(searchSurface(picture, templ, SearchMeasure::sad).sums().values(),
              std::vector<std::uint64_t>(sad.begin(), sad.end()));
    EXPECT_EQ(searchSurface(picture, templ, SearchMeasure::ssd).sums().values(),
              ssdSurface(picture, templ).values());
    EXPECT_EQ(searchSurface(picture, templ, SearchMeasure::zncc).correlations().values(),
              znccSurface(picture, templ).values());
    const SearchSurface surface = searchSurface(picture, templ, SearchMeasure::ssd);
    // A 40 x 40 template fits a 70 x 50 picture at 70 - 40 + 1 = 31 by 50 - 40 + 1 = 11 offsets,
    // which makes (30, 10) the last one and (31, 10) the first outside.
    EXPECT_EQ(surface.width(), 31);
    EXPECT_EQ(surface.height(), 11);
    EXPECT_TRUE(surface.contains({30, 10}));
    EXPECT_FALSE(surface.contains({31, 10}));
    EXPECT_THROW((void)surface.value({31, 10}), EInvalidGraphicOperation);
}

// 1 - SAD / (w h 255) and 1 - SSD / (w h 255^2) over the template's own
// pixels, marked from 0.9 as the rows mark their scores.
TEST(SearchSurfaceTest, ScoresAreTakenOverTheTemplatesOwnPixels) {
    struct Case {
        SearchMeasure measure;
        int width;
        int height;
        std::uint64_t value;
        double score;
        const char* text;
    };
    // The pairs straddle the mark's limit. For 13 x 7 the largest SAD is 23'205, a tenth of it
    // 2'320.5, so 2'320 is the last sum marked and 2'321 the first that is not, though both print
    // 0.90. The 360 x 480 sums exceed 2^32 and would be wrong if held in 32 bits.
    const std::vector<Case> cases = {
        {SearchMeasure::sad, 1, 1, 25, 1.0 - 25 / 255.0, "0.90#"},
        {SearchMeasure::sad, 1, 1, 26, 1.0 - 26 / 255.0, "0.90 "},
        {SearchMeasure::sad, 13, 7, 2'320, 1.0 - 2'320 / 23'205.0, "0.90#"},
        {SearchMeasure::sad, 13, 7, 2'321, 1.0 - 2'321 / 23'205.0, "0.90 "},
        {SearchMeasure::sad, 72, 40, 734'400, 0.0, "0.00 "},
        {SearchMeasure::ssd, 13, 7, 591'727, 1.0 - 591'727 / 5'917'275.0, "0.90#"},
        {SearchMeasure::ssd, 13, 7, 591'728, 1.0 - 591'728 / 5'917'275.0, "0.90 "},
        {SearchMeasure::ssd, 360, 480, 5'618'160'000, 0.5, "0.50 "},
        {SearchMeasure::ssd, 360, 480, 11'236'320'000, 0.0, "0.00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ": " +
                     std::to_string(c.value));
        OffsetSurface<std::uint64_t> sums(1, 1);
        sums.set({0, 0}, c.value);
        const SearchSurface surface(c.measure, std::move(sums), c.width, c.height);
        EXPECT_EQ(surface.templateWidth(), c.width);
        EXPECT_EQ(surface.templateHeight(), c.height);
        EXPECT_DOUBLE_EQ(surface.score({0, 0}), c.score);
        // scoreOf takes the value itself as a double and must agree with score at an offset; sums
        // of this size convert to double exactly.
        EXPECT_DOUBLE_EQ(surface.scoreOf(static_cast<double>(c.value)), c.score);
        EXPECT_EQ(surface.resultText({0, 0}, "."), c.text);
    }
}

TEST(SearchSurfaceTest, ASearchedSurfaceKnowsItsTemplatesSize) {
    const TBitmap picture = grayWorkBitmap(randomValues(70, 50, 63));
    const TBitmap templ = grayWorkBitmap(randomValues(13, 7, 64));
    for (const SearchMeasure measure :
         {SearchMeasure::sad, SearchMeasure::ssd, SearchMeasure::zncc}) {
        const SearchSurface surface = searchSurface(picture, templ, measure);
        EXPECT_EQ(surface.templateWidth(), 13);
        EXPECT_EQ(surface.templateHeight(), 7);
        EXPECT_EQ(surface.width(), 58);
        EXPECT_EQ(surface.height(), 44);
    }
    // A template without width has no pixels to divide the sum by, so the constructor refuses it.
    EXPECT_THROW(SearchSurface(SearchMeasure::sad, OffsetSurface<std::uint64_t>(1, 1), 0, 7),
                 EInvalidGraphicOperation);
}

TEST(SearchSurfaceTest, SumsCannotBeTakenForCorrelations) {
    // The constructor that takes sums accepts only SAD or SSD, since a correlation is read from a
    // surface of doubles.
    EXPECT_THROW(SearchSurface(SearchMeasure::zncc, OffsetSurface<std::uint32_t>(1, 1)),
                 EInvalidGraphicOperation);
}

} // namespace
