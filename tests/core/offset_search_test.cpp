/*
 * Checks the search of the built-in picture against slow references that follow the definitions
 * step by step. Settings are turned into search settings for the code under test and into
 * reference sides for the check; then values and scores are compared at chosen and random offsets.
 * Further tests cover ties, patches cut from the picture, templates taken from any region,
 * disturbances of the template and settings out of range. Bitmaps store 255 - gray, so noise,
 * brightness and contrast are worked out on gray levels and turned back. Tests on the picture
 * first check its width, as an unreadable file gives an empty bitmap.
 */
#include "errors.h"
#include "gray_work_bitmap.h"
#include "search/best_offsets.h"
#include "search/gaussian_noise.h"
#include "search/offset_search.h"
#include "search/picture_disturbance.h"
#include "tiles.h"

#include "built_in_picture.h"
#include "gray_bitmaps.h"
#include "search_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// Tiles are 40 x 40 and numbered row by row, 9 to a row: tile 12 lies at x = 40 * (12 % 9) = 120
// and y = 40 * (12 / 9) = 40. The passes count only for a side whose smoothing is on.
struct Setting {
    const char* name;
    int tile;
    int passes;
    bool smoothPicture;
    bool smoothTemplate;
    int brightness;
    double noise;
    SearchMeasure measure;
};

// Leaves region, turn, scale and contrast at their defaults, so the template is the tile.
SearchSettings settingsOf(const Setting& s) {
    SearchSettings settings;
    settings.templateRow = s.tile;
    settings.passes = s.passes;
    settings.smoothPicture = s.smoothPicture;
    settings.smoothTemplate = s.smoothTemplate;
    settings.measure = s.measure;
    settings.brightness = s.brightness;
    settings.noise = s.noise;
    return settings;
}

// Takes a long because std::lround returns one; the clipping comes before the narrowing to int.
int clippedLevel(long level) {
    return static_cast<int>(std::clamp<long>(level, 0, 255));
}

// Both sides from their definitions: stored values 255 - gray; the noise's
// numbers scaled, rounded and added to the gray levels of the picture, row by
// row; the brightness added to the template's gray levels, taken from the
// picture without noise; then the smoothing, of the whole picture as one.
struct ReferenceSides {
    Values picture;
    Values templ;
};

// The order of steps decides the result: the template is cut before the noise goes in, and
// smoothing comes last on both sides. Smoothing first would also blur less than the search does,
// since noise and clipping would come after it.
ReferenceSides referenceSides(const Setting& s) {
    const Values clean = storedValuesOf(builtInPicture());
    ReferenceSides sides{clean, blockOf(clean, 40 * (s.tile % 9), 40 * (s.tile / 9))};
    // Started from the same seed as the search. The numbers must be drawn one a pixel, row by row,
    // or every later pixel would get another number.
    GaussianNoise noise(NoiseSeed);
    if (s.noise > 0) {
        sides.picture = mapped(clean, [&](int v) {
            // The clipping is done on the gray level: stored 55 is gray 200, and noise of +60
            // gives 260, clipped to 255 and stored as 0.
            return 255 - clippedLevel(255 - v + std::lround(s.noise * noise.next()));
        });
    }
    sides.templ =
        mapped(sides.templ, [&](int v) { return 255 - clippedLevel(255 - v + s.brightness); });
    if (s.smoothPicture) {
        sides.picture = referenceSmoothed(sides.picture, s.passes);
    }
    if (s.smoothTemplate) {
        sides.templ = referenceSmoothed(sides.templ, s.passes);
    }
    return sides;
}

// The offset is the place of the template's top left pixel on the picture. SAD and SSD are 0 for a
// perfect match and grow with the difference; ZNCC is highest for the best match.
double referenceValue(const ReferenceSides& sides, SearchMeasure measure, Offset at) {
    switch (measure) {
    case SearchMeasure::sad:
        return static_cast<double>(referenceSad(sides.picture, sides.templ, at));
    case SearchMeasure::ssd:
        return static_cast<double>(referenceSsd(sides.picture, sides.templ, at));
    case SearchMeasure::zncc:
        return referenceZncc(sides.picture, sides.templ, at);
    }
    return 0;
}

// SAD and SSD are divided by the largest sum a 40 x 40 tile can give and taken from 1: a SAD of
// 40800 out of 408000 scores 0.9. ZNCC is already a score. The sizes are fixed, so this holds for
// tiles only, not for regions of other sizes.
double referenceScore(double value, SearchMeasure measure) {
    switch (measure) {
    case SearchMeasure::sad:
        return 1.0 - value / (40.0 * 40.0 * 255.0);
    case SearchMeasure::ssd:
        return 1.0 - value / (40.0 * 40.0 * 255.0 * 255.0);
    case SearchMeasure::zncc:
        return value;
    }
    return 0;
}

TEST(OffsetSearchTest, TheTemplateAtEveryOffsetAsTheDefinitionsMakeIt) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const std::vector<Setting> settings = {
        {"tile 12 as captured", 12, 0, false, false, 0, 0.0, SearchMeasure::sad},
        {"tile 12, both sides smoothed twice", 12, 2, true, true, 0, 0.0, SearchMeasure::sad},
        {"tile 0, the picture smoothed 3 times", 0, 3, true, false, 0, 0.0, SearchMeasure::ssd},
        {"tile 40 darker by 30, smoothed once", 40, 1, false, true, -30, 0.0, SearchMeasure::zncc},
        {"tile 107 brighter by 64 in noise of 10, both smoothed", 107, 2, true, true, 64, 10.0,
         SearchMeasure::sad},
        {"tile 53 in noise of 40", 53, 0, false, false, 0, 40.0, SearchMeasure::zncc},
        {"tile 80 lighter by 12 in noise of 2.5", 80, 5, false, false, 12, 2.5, SearchMeasure::ssd},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        const ReferenceSides sides = referenceSides(s);
        const SearchSurface surface = searchPicture(builtInPicture(), settingsOf(s));
        ASSERT_EQ(surface.measure(), s.measure);
        // A 40 x 40 template fits a 360 x 480 picture at 360 - 40 + 1 = 321 columns and 480 - 40 +
        // 1 = 441 rows.
        ASSERT_EQ(surface.width(), 321);
        ASSERT_EQ(surface.height(), 441);
        // The tile's own place, two places off the tile grid and the four corners of the surface.
        // Random offsets are added below.
        std::vector<Offset> offsets = {{40 * (s.tile % 9), 40 * (s.tile / 9)},
                                       {20, 20},
                                       {40, 20},
                                       {0, 0},
                                       {320, 0},
                                       {0, 440},
                                       {320, 440}};
        // The standard fixes the numbers this generator gives for a seed, so a failing offset
        // comes up again in every run.
        std::mt19937 random(static_cast<unsigned>(s.tile));
        for (int k = 0; k < 30; ++k) {
            offsets.push_back({static_cast<int>(random() % 321), static_cast<int>(random() % 441)});
        }
        for (const Offset offset : offsets) {
            SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
            const double expected = referenceValue(sides, s.measure, offset);
            // SAD and SSD are whole numbers, so this tolerance allows them no difference; it is
            // there for the rounding in ZNCC.
            EXPECT_NEAR(surface.value(offset), expected, 1e-12);
            EXPECT_NEAR(surface.score(offset), referenceScore(expected, s.measure), 1e-12);
        }
    }
}

// The picture repeats its cells every 20 pixels: README.md, "The search at
// every offset", says where and how often tile 12 is found whole.
TEST(OffsetSearchTest, TileTwelveAsCapturedIsFoundWholeOffTheTileGrid) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const Setting s{"", 12, 0, false, false, 0, 0.0, SearchMeasure::sad};
    const SearchSurface surface = searchPicture(builtInPicture(), settingsOf(s));
    const std::vector<RankedOffset> best = bestOffsets(surface, 2);
    ASSERT_EQ(best.size(), 2U);
    // Both offsets have value 0; in the same row the smaller column comes first.
    EXPECT_EQ(best[0].offset, (Offset{20, 20}));
    EXPECT_EQ(best[1].offset, (Offset{40, 20}));
    EXPECT_EQ(best[0].sharedBy, 227);
    // The last of these, (120, 40), is tile 12's own place.
    for (const Offset offset : {Offset{20, 20}, Offset{40, 20}, Offset{120, 40}}) {
        EXPECT_EQ(surface.value(offset), 0.0);
        EXPECT_EQ(surface.resultText(offset, "."), "1.00#");
    }
}

// Smoothed as one bitmap, the picture's pixels along the tile's edge take in
// the tiles beside it, where the template kept its own ring.
TEST(OffsetSearchTest, BothSidesSmoothedTheTemplatesOwnPlaceScoresBelowOne) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const Setting s{"", 12, 2, true, true, 0, 0.0, SearchMeasure::sad};
    const SearchSurface surface = searchPicture(builtInPicture(), settingsOf(s));
    EXPECT_GT(surface.value({120, 40}), 0.0);
    EXPECT_LT(surface.score({120, 40}), 1.0);
    // The text is checked besides the score, because a score just under 1 could still print as
    // 1.00.
    EXPECT_NE(surface.resultText({120, 40}, "."), "1.00#");
}

TEST(OffsetSearchTest, SidesWithoutDisturbanceAreThoseTheListCompares) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const Setting s{"", 33, 4, false, true, 0, 0.0, SearchMeasure::sad};
    const SearchSides sides = searchSides(builtInPicture(), settingsOf(s));
    TBitmap templ;
    // The template bitmap is given its format and size before the capture writes into it.
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    captureTemplate(builtInPicture(), makeTileRects(), 33, /*smoothTemplate=*/true, 4, templ);
    EXPECT_EQ(valuesOf(sides.templ), valuesOf(templ));
    // The picture's smoothing is off here, so its side must be the plain stored values although 4
    // passes are set.
    EXPECT_EQ(valuesOf(sides.picture), storedValuesOf(builtInPicture()));
    EXPECT_TRUE(isGrayWorkBitmap(sides.picture));
    EXPECT_TRUE(isGrayWorkBitmap(sides.templ));
}

TEST(OffsetSearchTest, RefusesSettingsOutOfRange) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    // Each value lies just past the range: tile 107, brightness 64 and noise 40 are accepted in
    // the tests above.
    const std::vector<Setting> settings = {
        {"no template", -1, 0, false, false, 0, 0.0, SearchMeasure::sad},
        {"tile 108", 108, 0, false, false, 0, 0.0, SearchMeasure::sad},
        {"brighter by 65", 0, 0, false, false, 65, 0.0, SearchMeasure::sad},
        {"darker by 65", 0, 0, false, false, -65, 0.0, SearchMeasure::sad},
        {"noise of 40.5", 0, 0, false, false, 0, 40.5, SearchMeasure::sad},
        {"negative noise", 0, 0, false, false, 0, -1.0, SearchMeasure::sad},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        EXPECT_THROW((void)searchPicture(builtInPicture(), settingsOf(s)),
                     EInvalidGraphicOperation);
    }
    const Setting s{"", 0, 0, false, false, 0, 0.0, SearchMeasure::sad};
    // The settings are good; the picture is one column short of 360.
    EXPECT_THROW((void)searchPicture(grayWorkBitmap(uniformValues(359, 480, 0)), settingsOf(s)),
                 EInvalidGraphicOperation);
}

} // namespace

TEST(OffsetSearchTest, APatchIsThePicturesValuesThereAndLiesWhollyOnIt) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const Setting s{"", 5, 3, true, false, 0, 0.0, SearchMeasure::sad};
    // The picture is smoothed here, so a patch must come from the side being searched and not from
    // the picture as read.
    const SearchSides sides = searchSides(builtInPicture(), settingsOf(s));
    const Values picture = valuesOf(sides.picture);
    // A patch at (320, 440) ends exactly at the picture's last column and row. One step further,
    // at 321 or 441, it would run over the edge and is refused below.
    for (const Offset offset : {Offset{0, 0}, Offset{17, 233}, Offset{320, 440}}) {
        SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
        const TBitmap patch = patchAt(sides, offset);
        ASSERT_TRUE(isGrayWorkBitmap(patch));
        Values wanted;
        for (int y = 0; y < TileSize; ++y) {
            const auto& row = picture[static_cast<std::size_t>(offset.y + y)];
            wanted.emplace_back(row.begin() + offset.x, row.begin() + offset.x + TileSize);
        }
        EXPECT_EQ(valuesOf(patch), wanted);
    }
    for (const Offset offset : {Offset{-1, 0}, Offset{0, -1}, Offset{321, 0}, Offset{0, 441}}) {
        EXPECT_THROW((void)patchAt(sides, offset), EInvalidGraphicOperation);
    }
}

namespace {

// The gray level g of a stored value, and back.
int grayOfStored(int stored) {
    return 255 - stored;
}

// The region's stored values with their contrast stretched by `gain` about
// their mean gray level, each rounded to the nearest level, halves up, and
// clipped; then lighter by `brightness` levels, clipped.
Values stretchedAndShifted(const Values& region, double gain, int brightness) {
    double mean = 0;
    for (const auto& row : region) {
        for (const int value : row) {
            mean += grayOfStored(value);
        }
    }
    // The cast makes the product a double before the division.
    mean /= static_cast<double>(widthOf(region)) * heightOf(region);
    return mapped(region, [&](int value) {
        const double stretched = mean + gain * (grayOfStored(value) - mean);
        const int level = clippedLevel(static_cast<long>(std::floor(stretched + 0.5)));
        return 255 - clippedLevel(level + brightness);
    });
}

SearchSettings regionSettings(const TemplateRegion& region, int passes, bool smoothTemplate) {
    SearchSettings settings;
    // A row of -1 is refused when nothing else names a template; here the region does.
    settings.templateRow = -1;
    settings.passes = passes;
    settings.smoothPicture = false;
    settings.smoothTemplate = smoothTemplate;
    settings.region = region;
    return settings;
}

TEST(OffsetSearchTest, ARegionOfAnySizeIsTheTemplateSmoothedAsABitmapOfItsOwn) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const Values clean = storedValuesOf(builtInPicture());
    struct Case {
        TemplateRegion region;
        int passes;
        SearchMeasure measure;
    };
    // From a single pixel to the whole picture, whose surface has just one offset. The third
    // region ends exactly at the right edge, 288 + 72 = 360.
    for (const Case& c :
         {Case{{0, 0, 1, 1}, 0, SearchMeasure::sad}, Case{{17, 233, 13, 7}, 2, SearchMeasure::ssd},
          Case{{288, 300, 72, 40}, 1, SearchMeasure::zncc},
          Case{{100, 150, 200, 200}, 3, SearchMeasure::sad},
          Case{{0, 0, PictureWidth, PictureHeight}, 1, SearchMeasure::ssd}}) {
        const TemplateRegion& r = c.region;
        SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height) + " at " +
                     std::to_string(r.x) + ", " + std::to_string(r.y));
        SearchSettings settings = regionSettings(r, c.passes, /*smoothTemplate=*/true);
        settings.measure = c.measure;
        // Cropped first and then smoothed, so pixels around the region have no influence on the
        // template.
        const Values templ =
            referenceSmoothed(cropOf(clean, r.x, r.y, r.width, r.height), c.passes);
        const SearchSides sides = searchSides(builtInPicture(), settings);
        EXPECT_EQ(valuesOf(sides.templ), templ);
        EXPECT_TRUE(isGrayWorkBitmap(sides.templ));
        const SearchSurface surface = searchPicture(builtInPicture(), settings);
        ASSERT_EQ(surface.width(), PictureWidth - r.width + 1);
        ASSERT_EQ(surface.height(), PictureHeight - r.height + 1);
        EXPECT_EQ(surface.templateWidth(), r.width);
        EXPECT_EQ(surface.templateHeight(), r.height);
        std::vector<Offset> offsets = {
            {r.x, r.y}, {0, 0}, {surface.width() - 1, surface.height() - 1}};
        std::mt19937 random(static_cast<unsigned>(r.width));
        for (int k = 0; k < 6; ++k) {
            // The braces make x be drawn before y on every compiler.
            offsets.push_back(
                {static_cast<int>(random() % static_cast<unsigned>(surface.width())),
                 static_cast<int>(random() % static_cast<unsigned>(surface.height()))});
        }
        for (const Offset offset : offsets) {
            SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
            switch (c.measure) {
            case SearchMeasure::sad:
                // Compared exactly: the largest possible SSD, 360 * 480 * 255 * 255, is about
                // 1.1e10, too much for 32 bits but held exactly by a double.
                EXPECT_EQ(surface.value(offset),
                          static_cast<double>(referenceSadOver(clean, templ, offset)));
                break;
            case SearchMeasure::ssd:
                EXPECT_EQ(surface.value(offset),
                          static_cast<double>(referenceSsdOver(clean, templ, offset)));
                break;
            case SearchMeasure::zncc:
                EXPECT_NEAR(surface.value(offset), referenceZnccOver(clean, templ, offset), 1e-12);
                break;
            }
            // The patch has the template's size, not that of a tile.
            const TBitmap patch = patchAt(sides, offset);
            EXPECT_EQ(valuesOf(patch), cropOf(clean, offset.x, offset.y, r.width, r.height));
        }
    }
}

// Turned by 0, at scale 1 and gain 1 the template is the picture's own pixels:
// the tile's region gives the template that the tiles' search gives.
TEST(OffsetSearchTest, TheDisturbancesAtTheirNeutralValuesLeaveTodaysTemplate) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    for (const Setting& s :
         {Setting{"tile 33, both smoothed 4 times, brighter by 9", 33, 4, true, true, 9, 0.0,
                  SearchMeasure::sad},
          Setting{"tile 107 in noise of 5", 107, 0, false, false, 0, 5.0, SearchMeasure::zncc}}) {
        SCOPED_TRACE(s.name);
        const SearchSides tile = searchSides(builtInPicture(), settingsOf(s));
        SearchSettings neutral = settingsOf(s);
        neutral.turnDegrees = 0.0;
        neutral.scale = 1.0;
        neutral.contrastGain = 1.0;
        // The tile's own rectangle: tile 33 lies at (240, 120) and tile 107 at (320, 440), the
        // last place on the surface.
        neutral.region = TemplateRegion{40 * (s.tile % 9), 40 * (s.tile / 9), 40, 40};
        const SearchSides region = searchSides(builtInPicture(), neutral);
        EXPECT_EQ(valuesOf(region.templ), valuesOf(tile.templ));
        EXPECT_EQ(valuesOf(region.picture), valuesOf(tile.picture));
        const ReferenceSides expected = referenceSides(s);
        EXPECT_EQ(valuesOf(tile.templ), expected.templ);
        EXPECT_EQ(valuesOf(tile.picture), expected.picture);
        // Compares the sums at every offset, not only at a sample.
        EXPECT_EQ(searchPicture(builtInPicture(), neutral).sums().values(),
                  searchPicture(builtInPicture(), settingsOf(s)).sums().values());
    }
}

// Sampled, then its contrast stretched, then its brightness shifted, then
// smoothed: each step on what the one before made.
TEST(OffsetSearchTest, TheTemplateIsStretchedThenShiftedThenSmoothed) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const Values clean = storedValuesOf(builtInPicture());
    // An odd side gives the region a middle pixel, (10, 10), so a quarter turn about it puts
    // pixels exactly on pixels and nothing has to be interpolated.
    const TemplateRegion region{61, 95, 21, 21};
    SearchSettings settings = regionSettings(region, 1, /*smoothTemplate=*/true);
    settings.contrastGain = 2.5;
    settings.brightness = -20;
    const Values stretched = stretchedAndShifted(
        cropOf(clean, region.x, region.y, region.width, region.height), 2.5, -20);
    EXPECT_EQ(valuesOf(searchSides(builtInPicture(), settings).templ),
              referenceSmoothed(stretched, 1));

    // A quarter turn counterclockwise: the template's pixel (i, j) is the
    // region's (20 - j, i).
    settings.contrastGain = 1.0;
    settings.brightness = 0;
    settings.smoothTemplate = false;
    settings.turnDegrees = 90.0;
    Values turned = uniformValues(21, 21, 0);
    for (int j = 0; j < 21; ++j) {
        for (int i = 0; i < 21; ++i) {
            // The template's top left pixel (0, 0) is the region's top right one, (20, 0), and its
            // first row runs down the region's last column.
            turned[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] =
                valueAt(clean, region.x + 20 - j, region.y + i);
        }
    }
    EXPECT_EQ(valuesOf(searchSides(builtInPicture(), settings).templ), turned);
}

TEST(OffsetSearchTest, RefusesARegionOrDisturbanceOutOfRange) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const auto refused = [](const SearchSettings& settings) {
        EXPECT_THROW((void)searchPicture(builtInPicture(), settings), EInvalidGraphicOperation);
    };
    // 300 + 61 = 361, one column past the edge. The next two start above the picture and have no
    // width.
    refused(regionSettings({300, 0, 61, 40}, 0, false));
    refused(regionSettings({0, -1, 10, 10}, 0, false));
    refused(regionSettings({0, 0, 0, 10}, 0, false));
    SearchSettings settings = regionSettings({10, 10, 30, 30}, 0, false);
    settings.turnDegrees = 181.0;
    refused(settings);
    // Each value goes back to neutral before the next one is tried, so every refusal has a single
    // cause.
    settings.turnDegrees = 0.0;
    settings.scale = 2.5;
    refused(settings);
    settings.scale = 1.0;
    settings.contrastGain = 0.2;
    refused(settings);
    settings.contrastGain = 1.0;
    // With everything neutral again the same region is accepted, which shows that the values above
    // were what was refused.
    EXPECT_NO_THROW((void)searchPicture(builtInPicture(), settings));
}

} // namespace
