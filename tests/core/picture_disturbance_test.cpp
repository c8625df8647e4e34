#include "errors.h"
#include "gaussian_noise.h"
#include "picture_disturbance.h"

#include "gray_bitmaps.h"
#include "search_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

int clippedLevel(long level) {
    return static_cast<int>(std::clamp<long>(level, 0, 255));
}

TEST(GaussianNoiseTest, BitsAreSplitmixSixtyFourOfTheSeed) {
    // The sequence published with splitmix64 for the seed 1234567.
    GaussianNoise noise(1234567);
    for (const std::uint64_t expected :
         {6457827717110365317U, 3203168211198807973U, 9817491932198370423U, 4593380528125082431U,
          16408922859458223821U}) {
        EXPECT_EQ(noise.nextBits(), expected);
    }
}

TEST(GaussianNoiseTest, NumbersAreStandardNormal) {
    constexpr int Count = 200'000;
    GaussianNoise noise(NoiseSeed);
    double sum = 0;
    double squares = 0;
    int withinOne = 0;
    int withinTwo = 0;
    for (int k = 0; k < Count; ++k) {
        const double number = noise.next();
        ASSERT_TRUE(std::isfinite(number));
        sum += number;
        squares += number * number;
        withinOne += std::fabs(number) < 1 ? 1 : 0;
        withinTwo += std::fabs(number) < 2 ? 1 : 0;
    }
    const double mean = sum / Count;
    EXPECT_NEAR(mean, 0.0, 0.01);
    EXPECT_NEAR(std::sqrt(squares / Count - mean * mean), 1.0, 0.01);
    EXPECT_NEAR(static_cast<double>(withinOne) / Count, 0.6827, 0.005);
    EXPECT_NEAR(static_cast<double>(withinTwo) / Count, 0.9545, 0.003);
}

TEST(GaussianNoiseTest, TheSeedDecidesTheNumbers) {
    GaussianNoise first(7);
    GaussianNoise again(7);
    GaussianNoise other(8);
    int differing = 0;
    for (int k = 0; k < 100; ++k) {
        const double number = first.next();
        EXPECT_EQ(again.next(), number);
        differing += other.next() != number ? 1 : 0;
    }
    EXPECT_EQ(differing, 100);
}

TEST(PictureDisturbanceTest, BrightnessMovesEveryGrayLevelWithinItsRange) {
    // Stored values: 255 is black, 0 white.
    const Values stored = {{0, 1, 10, 64, 128, 191, 200, 254, 255}};
    for (const int shift : {-64, -10, -1, 0, 1, 10, 64}) {
        SCOPED_TRACE(shift);
        TBitmap bitmap = grayWorkBitmap(stored);
        shiftBrightness(bitmap, shift);
        const Values expected =
            mapped(stored, [shift](int v) { return 255 - clippedLevel(255 - v + shift); });
        EXPECT_EQ(valuesOf(bitmap), expected);
        EXPECT_TRUE(isGrayWorkBitmap(bitmap));
    }
}

TEST(PictureDisturbanceTest, NoiseIsTheSeedsNumbersScaledRoundedAndClipped) {
    struct Case {
        const char* name;
        Values picture;
        double sigma;
        std::uint64_t seed;
    };
    const std::vector<Case> cases = {
        {"none", randomValues(30, 20, 41), 0.0, NoiseSeed},
        {"half a level", randomValues(30, 20, 42), 0.5, NoiseSeed},
        {"twelve and a half levels", randomValues(47, 13, 43), 12.5, NoiseSeed},
        {"the most, another seed", randomValues(47, 13, 44), MostNoise, 99},
        {"white, clipped", uniformValues(30, 20, 0), MostNoise, NoiseSeed},
        {"black, clipped", uniformValues(30, 20, 255), MostNoise, NoiseSeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaussianNoise noise(c.seed);
        const Values expected = mapped(c.picture, [&](int v) {
            return 255 - clippedLevel(255 - v + std::lround(c.sigma * noise.next()));
        });
        TBitmap bitmap = grayWorkBitmap(c.picture);
        addGaussianNoise(bitmap, c.sigma, c.seed);
        EXPECT_EQ(valuesOf(bitmap), expected);
    }
}

TEST(PictureDisturbanceTest, NoiseOnMiddleGrayHasTheAskedSpread) {
    for (const double sigma : {5.0, 20.0, MostNoise}) {
        SCOPED_TRACE(sigma);
        TBitmap bitmap = grayWorkBitmap(uniformValues(360, 480, 127));
        addGaussianNoise(bitmap, sigma);
        double sum = 0;
        double squares = 0;
        int count = 0;
        for (const auto& row : valuesOf(bitmap)) {
            for (const int value : row) {
                const double added = 127 - value;
                sum += added;
                squares += added * added;
                ++count;
            }
        }
        const double mean = sum / count;
        EXPECT_NEAR(mean, 0.0, 0.05 * sigma);
        // Rounding to whole levels adds 1/12 to the variance; clipping at
        // 127 levels away takes nearly nothing.
        EXPECT_NEAR(std::sqrt(squares / count - mean * mean), std::sqrt(sigma * sigma + 1.0 / 12),
                    0.01 * sigma);
    }
}

TEST(PictureDisturbanceTest, RefusesWhatItCannotDoAndLeavesTheBitmap) {
    const Values values = randomValues(10, 10, 45);
    for (const int shift : {-65, 65, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(shift);
        TBitmap bitmap = grayWorkBitmap(values);
        EXPECT_THROW(shiftBrightness(bitmap, shift), EInvalidGraphicOperation);
        EXPECT_EQ(valuesOf(bitmap), values);
    }
    for (const double sigma : {-0.5, 40.5, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(sigma);
        TBitmap bitmap = grayWorkBitmap(values);
        EXPECT_THROW(addGaussianNoise(bitmap, sigma), EInvalidGraphicOperation);
        EXPECT_EQ(valuesOf(bitmap), values);
    }
    TBitmap device;
    device.setSize(10, 10);
    EXPECT_THROW(shiftBrightness(device, 5), EInvalidGraphicOperation);
    EXPECT_THROW(addGaussianNoise(device, 5.0), EInvalidGraphicOperation);
}

} // namespace
