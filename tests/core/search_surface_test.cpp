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
    EXPECT_FALSE(oneOffset(SearchMeasure::sad, 0).isBetter(2, 2));
}

TEST(SearchSurfaceTest, HoldsTheMeasuresSurface) {
    const TBitmap picture = grayWorkBitmap(randomValues(70, 50, 61));
    const TBitmap templ = grayWorkBitmap(randomValues(40, 40, 62));
    const std::vector<std::uint32_t> sad = sadSurface(picture, templ).values();
    EXPECT_EQ(searchSurface(picture, templ, SearchMeasure::sad).sums().values(),
              std::vector<std::uint64_t>(sad.begin(), sad.end()));
    EXPECT_EQ(searchSurface(picture, templ, SearchMeasure::ssd).sums().values(),
              ssdSurface(picture, templ).values());
    EXPECT_EQ(searchSurface(picture, templ, SearchMeasure::zncc).correlations().values(),
              znccSurface(picture, templ).values());
    const SearchSurface surface = searchSurface(picture, templ, SearchMeasure::ssd);
    EXPECT_EQ(surface.width(), 31);
    EXPECT_EQ(surface.height(), 11);
    EXPECT_TRUE(surface.contains({30, 10}));
    EXPECT_FALSE(surface.contains({31, 10}));
    EXPECT_THROW((void)surface.value({31, 10}), EInvalidGraphicOperation);
}

TEST(SearchSurfaceTest, SumsCannotBeTakenForCorrelations) {
    EXPECT_THROW(SearchSurface(SearchMeasure::zncc, OffsetSurface<std::uint32_t>(1, 1)),
                 EInvalidGraphicOperation);
}

} // namespace
