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

ReferenceSides referenceSides(const Setting& s) {
    const Values clean = storedValuesOf(builtInPicture());
    ReferenceSides sides{clean, blockOf(clean, 40 * (s.tile % 9), 40 * (s.tile / 9))};
    GaussianNoise noise(NoiseSeed);
    if (s.noise > 0) {
        sides.picture = mapped(clean, [&](int v) {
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
        ASSERT_EQ(surface.width(), 321);
        ASSERT_EQ(surface.height(), 441);
        std::vector<Offset> offsets = {{40 * (s.tile % 9), 40 * (s.tile / 9)},
                                       {20, 20},
                                       {40, 20},
                                       {0, 0},
                                       {320, 0},
                                       {0, 440},
                                       {320, 440}};
        std::mt19937 random(static_cast<unsigned>(s.tile));
        for (int k = 0; k < 30; ++k) {
            offsets.push_back({static_cast<int>(random() % 321), static_cast<int>(random() % 441)});
        }
        for (const Offset offset : offsets) {
            SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
            const double expected = referenceValue(sides, s.measure, offset);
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
    EXPECT_EQ(best[0].offset, (Offset{20, 20}));
    EXPECT_EQ(best[1].offset, (Offset{40, 20}));
    EXPECT_EQ(best[0].sharedBy, 227);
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
    EXPECT_NE(surface.resultText({120, 40}, "."), "1.00#");
}

TEST(OffsetSearchTest, SidesWithoutDisturbanceAreThoseTheListCompares) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const Setting s{"", 33, 4, false, true, 0, 0.0, SearchMeasure::sad};
    const SearchSides sides = searchSides(builtInPicture(), settingsOf(s));
    TBitmap templ;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    captureTemplate(builtInPicture(), makeTileRects(), 33, /*smoothTemplate=*/true, 4, templ);
    EXPECT_EQ(valuesOf(sides.templ), valuesOf(templ));
    EXPECT_EQ(valuesOf(sides.picture), storedValuesOf(builtInPicture()));
    EXPECT_TRUE(isGrayWorkBitmap(sides.picture));
    EXPECT_TRUE(isGrayWorkBitmap(sides.templ));
}

TEST(OffsetSearchTest, RefusesSettingsOutOfRange) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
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
    EXPECT_THROW((void)searchPicture(grayWorkBitmap(uniformValues(359, 480, 0)), settingsOf(s)),
                 EInvalidGraphicOperation);
}

} // namespace

TEST(OffsetSearchTest, APatchIsThePicturesValuesThereAndLiesWhollyOnIt) {
    ASSERT_EQ(builtInPicture().Width(), PictureWidth) << "cannot read " << NITEIRU_SOURCE_PICTURE;
    const Setting s{"", 5, 3, true, false, 0, 0.0, SearchMeasure::sad};
    const SearchSides sides = searchSides(builtInPicture(), settingsOf(s));
    const Values picture = valuesOf(sides.picture);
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
