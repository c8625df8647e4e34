/*
 * Checks bestOffsets, which lists the best positions of a search surface with a rank and a tie
 * count for each. Small hand-written surfaces pin down order, ranks and list length, random ones
 * are compared with a full sort, and the built-in picture takes the longer path through template
 * capture and sadSurface. The sums and correlations helpers turn rows of numbers into surfaces,
 * and shown reduces the results to Expected values that GoogleTest can compare and print.
 */
#include "block_copy.h"
#include "errors.h"
#include "gray_work_bitmap.h"
#include "search/best_offsets.h"
#include "search/offset_surface.h"
#include "search/sad_surface.h"
#include "search/search_surface.h"
#include "tiles.h"

#include "built_in_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// The rank starts at 1 and is one more than the number of strictly better offsets. sharedBy counts
// the offsets with the same value over the whole surface, so it can exceed the length of the list.
struct Expected {
    int x;
    int y;
    int rank;
    int sharedBy;
};

// Drops the value of each result, so a test that cares about it has to check it separately.
std::vector<Expected> shown(const std::vector<RankedOffset>& ranked) {
    std::vector<Expected> facts;
    for (const RankedOffset& r : ranked) {
        facts.push_back({r.offset.x, r.offset.y, r.rank, r.sharedBy});
    }
    return facts;
}

// Sits in the same namespace as Expected so that argument-dependent lookup finds it when
// std::vector compares its elements.
bool operator==(const Expected& a, const Expected& b) {
    return std::tie(a.x, a.y, a.rank, a.sharedBy) == std::tie(b.x, b.y, b.rank, b.sharedBy);
}

// GoogleTest finds this by argument-dependent lookup and uses it to print the elements of a failed
// comparison.
void PrintTo(const Expected& e, std::ostream* out) {
    *out << "(" << e.x << ", " << e.y << ") rank " << e.rank << " of " << e.sharedBy;
}

// Needs at least one row, and no row shorter than the first, which sets the width. The outer index
// is y: in {{5, 3, 9}, {7, 1, 8}} the 1 lands at (1, 1).
OffsetSurface<std::uint32_t> sums(const std::vector<std::vector<std::uint32_t>>& rows) {
    OffsetSurface<std::uint32_t> surface(static_cast<int>(rows[0].size()),
                                         static_cast<int>(rows.size()));
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            surface.set({x, y}, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        }
    }
    return surface;
}

OffsetSurface<double> correlations(const std::vector<std::vector<double>>& rows) {
    OffsetSurface<double> surface(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            surface.set({x, y}, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        }
    }
    return surface;
}

TEST(BestOffsetsTest, BestFirstThenRowThenColumnWithTiesSharingTheirRank) {
    struct Case {
        const char* name;
        SearchSurface surface;
        int count;
        std::vector<Expected> expected;
    };
    // In the second case three offsets hold 2 and share rank 1, so the 4 at (0, 0) gets rank 4,
    // not 2. In the third, four zeros tie but only two are listed, and sharedBy still says 4.
    const std::vector<Case> cases = {
        {"lowest sums first",
         {SearchMeasure::sad, sums({{5, 3, 9}, {7, 1, 8}})},
         3,
         {{1, 1, 1, 1}, {1, 0, 2, 1}, {0, 0, 3, 1}}},
        {"a tie in row order, then the next rank after them",
         {SearchMeasure::ssd, sums({{4, 2, 9}, {2, 2, 8}})},
         4,
         {{1, 0, 1, 3}, {0, 1, 1, 3}, {1, 1, 1, 3}, {0, 0, 4, 1}}},
        {"the list ends inside a tie",
         {SearchMeasure::sad, sums({{0, 6, 0}, {6, 0, 0}})},
         2,
         {{0, 0, 1, 4}, {2, 0, 1, 4}}},
        {"highest correlations first",
         SearchSurface(correlations({{0.5, -1.0, 0.9}, {0.9, 1.0, 0.0}})),
         4,
         {{1, 1, 1, 1}, {2, 0, 2, 2}, {0, 1, 2, 2}, {0, 0, 4, 1}}},
        {"more asked for than there are",
         {SearchMeasure::sad, sums({{3, 3}})},
         5,
         {{0, 0, 1, 2}, {1, 0, 1, 2}}},
        {"none asked for", {SearchMeasure::sad, sums({{3, 1}})}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(bestOffsets(c.surface, c.count)), c.expected);
    }
}

// Many ties among few values: the best offsets against an ordering of every
// offset by (value, y, x), and ranks and ties counted over all of them.
TEST(BestOffsetsTest, RandomSurfacesAgreeWithSortingEveryOffset) {
    for (const SearchMeasure measure : {SearchMeasure::sad, SearchMeasure::zncc}) {
        SCOPED_TRACE(measure == SearchMeasure::sad ? "sums" : "correlations");
        // Seeded anew for each measure, so both passes draw the same levels.
        std::mt19937 random(51);
        std::uniform_int_distribution<int> level(0, 9);
        // 37 * 23 gives 851 offsets over ten levels, so at least one level is held by 86 or more
        // of them.
        constexpr int Width = 37;
        constexpr int Height = 23;
        std::vector<std::vector<std::uint32_t>> sumRows(Height);
        std::vector<std::vector<double>> correlationRows(Height);
        struct Entry {
            double value;
            int y;
            int x;
        };
        std::vector<Entry> all;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const int drawn = level(random);
                sumRows[static_cast<std::size_t>(y)].push_back(static_cast<std::uint32_t>(drawn));
                correlationRows[static_cast<std::size_t>(y)].push_back(drawn / 10.0);
                // Correlations are negated so that one ascending sort puts the best first for both
                // measures: 0.9 becomes -0.9 and precedes -0.8.
                all.push_back({measure == SearchMeasure::sad ? drawn : -drawn / 10.0, y, x});
            }
        }
        std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.value, a.y, a.x) < std::tie(b.value, b.y, b.x);
        });
        const SearchSurface surface = measure == SearchMeasure::sad
                                          ? SearchSurface(measure, sums(sumRows))
                                          : SearchSurface(correlations(correlationRows));
        // The largest count takes in every offset; a larger one would index past the end of the
        // sorted entries below.
        for (const int count : {1, 10, 100, Width * Height}) {
            SCOPED_TRACE(count);
            std::vector<Expected> expected;
            for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
                // Exact comparison of doubles works here because equal draws go through the same
                // arithmetic.
                const auto same = [&](const Entry& e) { return e.value == all[k].value; };
                // Equal values are adjacent after the sort, so the index of the first one is the
                // number of better offsets.
                const auto firstSame = std::find_if(all.begin(), all.end(), same);
                expected.push_back({all[k].x, all[k].y,
                                    static_cast<int>(firstSame - all.begin()) + 1,
                                    static_cast<int>(std::count_if(all.begin(), all.end(), same))});
            }
            EXPECT_EQ(shown(bestOffsets(surface, count)), expected);
        }
    }
}

TEST(BestOffsetsTest, BuiltInTileTwelveTiesAtEveryRepeatOfItsCells) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    TBitmap picture;
    makeGrayWorkBitmap(picture, PictureWidth, PictureHeight);
    copyRegion(builtInPicture(), 0, 0, picture);
    TBitmap templ;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    ASSERT_TRUE(
        captureTemplate(builtInPicture(), makeTileRects(), 12, /*smoothTemplate=*/false, 0, templ));
    const SearchSurface surface(SearchMeasure::sad, sadSurface(picture, templ));
    const auto exact = static_cast<int>(
        std::count(surface.sums().values().begin(), surface.sums().values().end(), 0U));
    // More than five exact matches means that the list of five ends inside the tie, and sharedBy
    // must still report them all.
    ASSERT_GT(exact, 5);
    const std::vector<RankedOffset> best = bestOffsets(surface, 5);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(shown(best), (std::vector<Expected>{{20, 20, 1, exact},
                                                  {40, 20, 1, exact},
                                                  {60, 20, 1, exact},
                                                  {80, 20, 1, exact},
                                                  {100, 20, 1, exact}}));
    for (const RankedOffset& r : best) {
        EXPECT_EQ(r.value, 0.0);
        EXPECT_EQ(surface.resultText(r.offset, "."), "1.00#");
    }
}

TEST(BestOffsetsTest, RefusesANegativeCount) {
    // A count of zero gives an empty list, but a negative one must throw.
    EXPECT_THROW((void)bestOffsets({SearchMeasure::sad, sums({{1}})}, -1),
                 EInvalidGraphicOperation);
}

} // namespace
