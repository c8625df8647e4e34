/*
 * Checks the row and column of scores that scoreProfile takes through one offset of a search
 * surface. The surfaces are filled by formula instead of by a search, so the score expected at an
 * offset can be worked out from its coordinates alone. The tests cover how far the two lines
 * reach, the reach used when none is given, and the arguments that are refused.
 */
#include "errors.h"
#include "search/offset_surface.h"
#include "search/search_profile.h"
#include "search/search_surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace niteiru;

namespace {

// A SAD surface whose every offset has a sum of its own.
SearchSurface numberedSurface(int width, int height) {
    OffsetSurface<std::uint32_t> sums(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distinct while the width is at most 1000: (3, 2) holds 2003, so a shifted or
            // transposed offset shows up as a wrong score.
            sums.set({x, y}, static_cast<std::uint32_t>(1000 * y + x));
        }
    }
    return {SearchMeasure::sad, std::move(sums)};
}

// 408'000 is 40 x 40 x 255, the divisor of a surface built without a template size. Scores are not
// cut at 0: (320, 440) holds 440'320 and scores about -0.079.
double sadScoreOf(Offset offset) {
    return 1.0 - (1000.0 * offset.y + offset.x) / 408'000.0;
}

TEST(SearchProfileTest, RowAndColumnReachAsFarAsTheSurfaceGoes) {
    struct Case {
        const char* name;
        Offset through;
        int reach;
        int left;
        int right;
        int top;
        int bottom;
    };
    // Both ends are inclusive and cut at the surface's edges: through x = 5 with reach 40 the row
    // runs from 0, not -35, to 45, which is 46 offsets.
    const std::vector<Case> cases = {
        {"inside", {150, 100}, 40, 110, 190, 60, 140},
        {"top left corner", {0, 0}, 40, 0, 40, 0, 40},
        {"bottom right corner", {320, 440}, 40, 280, 320, 400, 440},
        {"near the left edge", {5, 200}, 40, 0, 45, 160, 240},
        {"only itself", {7, 9}, 0, 7, 7, 9, 9},
        {"further than the surface", {160, 220}, 1000, 0, 320, 0, 440},
    };
    const SearchSurface surface = numberedSurface(321, 441);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScoreProfile profile = scoreProfile(surface, c.through, c.reach);
        ASSERT_EQ(profile.row.size(), static_cast<std::size_t>(c.right - c.left + 1));
        for (std::size_t k = 0; k < profile.row.size(); ++k) {
            const Offset expected{c.left + static_cast<int>(k), c.through.y};
            EXPECT_EQ(profile.row[k].offset, expected);
            EXPECT_NEAR(profile.row[k].score, sadScoreOf(expected), 1e-15);
        }
        ASSERT_EQ(profile.column.size(), static_cast<std::size_t>(c.bottom - c.top + 1));
        for (std::size_t k = 0; k < profile.column.size(); ++k) {
            const Offset expected{c.through.x, c.top + static_cast<int>(k)};
            EXPECT_EQ(profile.column[k].offset, expected);
            EXPECT_NEAR(profile.column[k].score, sadScoreOf(expected), 1e-15);
        }
    }
}

TEST(SearchProfileTest, ReachesFortyOffsetsByDefault) {
    const ScoreProfile profile = scoreProfile(numberedSurface(321, 441), {100, 100});
    EXPECT_EQ(profile.row.size(), 81U);
    EXPECT_EQ(profile.column.size(), 81U);
}

TEST(SearchProfileTest, RefusesAnOffsetOffTheSurfaceOrANegativeReach) {
    const SearchSurface surface = numberedSurface(10, 10);
    // On a 10 x 10 surface the last valid coordinate is 9, so -1 and 10 are the nearest misses on
    // each side.
    for (const Offset offset : {Offset{-1, 0}, Offset{0, -1}, Offset{10, 0}, Offset{0, 10}}) {
        EXPECT_THROW((void)scoreProfile(surface, offset), EInvalidGraphicOperation);
    }
    EXPECT_THROW((void)scoreProfile(surface, {5, 5}, -1), EInvalidGraphicOperation);
}

} // namespace
