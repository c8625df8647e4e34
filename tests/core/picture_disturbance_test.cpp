/*
 * Checks the seeded noise generator and the two operations that disturb a gray work bitmap, a
 * brightness shift and added noise, against arithmetic worked out here. The noise is checked from
 * the bottom up: the raw bits, the numbers made from them, then the levels that pixels move by.
 * Exact tests replay a seed through ReferenceNoise, while statistical ones measure spread and
 * independence over many draws. Bitmaps store 255 - gray, so expected values are turned to gray,
 * changed, clipped and turned back.
 */
#include "errors.h"
#include "search/gaussian_noise.h"
#include "search/picture_disturbance.h"

#include "gray_bitmaps.h"
#include "search_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// Takes a long because std::lround returns one, so a sum with noise in it is clipped before it is
// narrowed to int.
int clippedLevel(long level) {
    return static_cast<int>(std::clamp<long>(level, 0, 255));
}

// The noise as the README and the declarations state it, worked out here on
// its own: splitmix64's bits from the seed, turned into normal numbers in
// pairs by the Box-Muller transform.
class ReferenceNoise {
public:
    explicit ReferenceNoise(std::uint64_t seed) : m_state(seed) {}

    // splitmix64: the state steps by 0x9e3779b97f4a7c15, and each state is
    // mixed by two rounds of shifting, xoring and multiplying.
    std::uint64_t bits() {
        // The step comes before the mixing, so even seed 0 mixes a nonzero state on its first
        // draw. Unsigned arithmetic wraps modulo 2^64, which the sequence relies on.
        m_state += 0x9e3779b97f4a7c15U;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9U;
        z = (z ^ (z >> 27U)) * 0x94d049bb133111ebU;
        return z ^ (z >> 31U);
    }

    // Two draws make a radius from u in (0, 1] and an angle from v in [0, 1):
    // the cosine's number, then the sine's.
    std::array<double, 2> pair() {
        // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is
        // 2^53. Adding 1 keeps u off 0, where the logarithm would be infinite; the smallest u,
        // 2^-53, bounds the radius at about 8.57. u has to be drawn before v to match the
        // generator.
        const double u = static_cast<double>((bits() >> 11U) + 1) / 9007199254740992.0;
        const double v = static_cast<double>(bits() >> 11U) / 9007199254740992.0;
        const double radius = std::sqrt(-2.0 * std::log(u));
        const double angle = 2.0 * std::numbers::pi * v;
        return {radius * std::cos(angle), radius * std::sin(angle)};
    }

    // The first `count` numbers.
    std::vector<double> numbers(std::size_t count) {
        std::vector<double> all;
        while (all.size() < count) {
            const std::array<double, 2> two = pair();
            all.insert(all.end(), two.begin(), two.end());
        }
        // Pairs come whole, so an odd count leaves one number too many: for 611 numbers, 306 pairs
        // give 612 and the last sine is dropped.
        all.resize(count);
        return all;
    }

private:
    std::uint64_t m_state;
};

// The gray levels that noise moved each pixel of a picture by, from the
// stored values before and after (a stored value is 255 - gray).
std::vector<int> levelsMoved(const Values& before, const Values& after) {
    std::vector<int> moved;
    for (std::size_t y = 0; y < before.size(); ++y) {
        for (std::size_t x = 0; x < before[y].size(); ++x) {
            // Before minus after is the gray change, since (255 - after) - (255 - before) leaves
            // just that. The list runs row by row, so pixel (x, y) is at y * width + x.
            moved.push_back(before[y][x] - after[y][x]);
        }
    }
    return moved;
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

TEST(GaussianNoiseTest, NumbersAreTheBoxMullerPairsOfTheBits) {
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1234567}, NoiseSeed}) {
        SCOPED_TRACE(seed);
        GaussianNoise noise(seed);
        // One generator gives the whole run, so the second number of a pair must survive until the
        // next call. ASSERT_DOUBLE_EQ allows four units in the last place.
        const std::vector<double> wanted = ReferenceNoise(seed).numbers(1000);
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            ASSERT_DOUBLE_EQ(noise.next(), wanted[k]) << "number " << k;
        }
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
    // With 200,000 draws the standard error is about 0.0022 for the mean and 0.0016 for the
    // deviation, so a tolerance of 0.01 is more than four of either. The seed is fixed, so the
    // outcome does not vary by chance between runs.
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
        // A stored 10 is gray 245: shifted by 64 it would be 309, is clipped to 255 and stored as
        // 0. At -64 a stored 200, gray 55, clips to 0 and is stored as 255.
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
        const std::vector<double> numbers =
            ReferenceNoise(c.seed).numbers(c.picture.size() * c.picture.front().size());
        std::size_t next = 0;
        // Each call takes the next number, so mapped must visit the pixels row by row, once each.
        // In the 47-wide pictures one pair covers the last pixel of the first row and the first of
        // the second, so the numbers must run on across rows.
        const Values expected = mapped(c.picture, [&](int v) {
            return 255 - clippedLevel(255 - v + std::lround(c.sigma * numbers[next++]));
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

TEST(PictureDisturbanceTest, NeighbouringPixelsAreMovedIndependently) {
    // Each Box-Muller pair lands on two pixels side by side, x even and x + 1.
    // Two independent levels of sigma 20 are equal about 1 / (2 sigma sqrt(pi))
    // of the time, 1.4 %, and their correlation is 0 within about 0.004 here.
    constexpr double Sigma = 20.0;
    const Values gray = uniformValues(360, 480, 127);
    TBitmap bitmap = grayWorkBitmap(gray);
    addGaussianNoise(bitmap, Sigma);
    const std::vector<int> moved = levelsMoved(gray, valuesOf(bitmap));
    for (const std::size_t firstOfPair : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(firstOfPair == 0 ? "pixels of one pair" : "pixels of two pairs");
        int equal = 0;
        int pairs = 0;
        double products = 0;
        double squares = 0;
        for (std::size_t y = 0; y < 480; ++y) {
            // Starting at 0 compares the cosine's and the sine's number of one pair; starting at 1
            // compares the sine's with the next pair's cosine. The even width of 360 keeps pairs
            // from crossing rows.
            for (std::size_t x = firstOfPair; x + 1 < 360; x += 2) {
                const int left = moved[y * 360 + x];
                const int right = moved[y * 360 + x + 1];
                equal += left == right ? 1 : 0;
                products += double(left) * right;
                squares += double(left) * left;
                ++pairs;
            }
        }
        EXPECT_NEAR(static_cast<double>(equal) / pairs,
                    1 / (2 * Sigma * std::sqrt(std::numbers::pi)), 0.005);
        EXPECT_NEAR(products / squares, 0.0, 0.02);
    }
}

TEST(PictureDisturbanceTest, TheSameNoiseEveryTime) {
    const Values values = randomValues(60, 40, 46);
    TBitmap once = grayWorkBitmap(values);
    TBitmap again = grayWorkBitmap(values);
    TBitmap seeded = grayWorkBitmap(values);
    TBitmap otherSeed = grayWorkBitmap(values);
    addGaussianNoise(once, 10.0);
    addGaussianNoise(again, 10.0);
    addGaussianNoise(seeded, 10.0, NoiseSeed);
    addGaussianNoise(otherSeed, 10.0, NoiseSeed + 1);
    EXPECT_EQ(valuesOf(again), valuesOf(once));
    EXPECT_EQ(valuesOf(seeded), valuesOf(once));
    const std::vector<int> moved = levelsMoved(valuesOf(once), valuesOf(otherSeed));
    // Of 2400 pixels about 68 should match, and the limit is 240. Pixels near black or white add
    // some, where both noises can clip to the same level.
    const auto unmoved = std::count(moved.begin(), moved.end(), 0);
    // Two noises of sigma 10 leave a pixel where it was about 2.8 % of the time.
    EXPECT_LT(unmoved, static_cast<long>(moved.size() / 10));
}

TEST(PictureDisturbanceTest, RefusesWhatItCannotDoAndLeavesTheBitmap) {
    const Values values = randomValues(10, 10, 45);
    // 65 either way is one past the shifts accepted above. The smallest int has no positive
    // counterpart, so a range check through its absolute value would overflow.
    for (const int shift : {-65, 65, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(shift);
        TBitmap bitmap = grayWorkBitmap(values);
        EXPECT_THROW(shiftBrightness(bitmap, shift), EInvalidGraphicOperation);
        EXPECT_EQ(valuesOf(bitmap), values);
    }
    // NaN compares false with both limits, so a check that only asks whether sigma is too small or
    // too large would let it through.
    for (const double sigma : {-0.5, 40.5, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(sigma);
        TBitmap bitmap = grayWorkBitmap(values);
        EXPECT_THROW(addGaussianNoise(bitmap, sigma), EInvalidGraphicOperation);
        EXPECT_EQ(valuesOf(bitmap), values);
    }
    // Here the amounts are in range and the bitmap is what is refused: setSize alone does not make
    // it a gray work bitmap.
    TBitmap device;
    device.setSize(10, 10);
    EXPECT_THROW(shiftBrightness(device, 5), EInvalidGraphicOperation);
    EXPECT_THROW(addGaussianNoise(device, 5.0), EInvalidGraphicOperation);
}

} // namespace
