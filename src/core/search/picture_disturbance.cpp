/*
 * Shifts the brightness of a gray bitmap or adds repeatable noise to it, in place. Both operations
 * check their arguments before writing a pixel, then move each stored value through one helper
 * that subtracts, since stored values run opposite to gray levels.
 */
#include "search/picture_disturbance.h"

#include "errors.h"
#include "score.h"
#include "search/gaussian_noise.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace niteiru {

namespace {

void checkEightBit(const TBitmap& bitmap) {
    if (bitmap.PixelFormat() != TPixelFormat::pf8bit) {
        throw EInvalidGraphicOperation("Only an 8-bit bitmap can be disturbed");
    }
}

// A stored value whose gray level moves by `levels`, clipped to the levels
// there are.
std::uint8_t movedByLevels(std::uint8_t stored, long levels) {
    // The subtraction may leave the byte range before it is clipped: stored 5 made 10 levels
    // lighter gives -5 and becomes 0 instead of wrapping.
    return static_cast<std::uint8_t>(std::clamp<long>(stored - levels, 0, MaxPixelValue));
}

} // namespace

void shiftBrightness(TBitmap& bitmap, int grayLevels) {
    if (grayLevels < -MostBrightnessShift || grayLevels > MostBrightnessShift) {
        throw EInvalidGraphicOperation("A brightness shift of " + std::to_string(grayLevels) +
                                       " gray levels is out of range");
    }
    checkEightBit(bitmap);
    if (grayLevels == 0) {
        return;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            row[x] = movedByLevels(row[x], grayLevels);
        }
    }
}

void addGaussianNoise(TBitmap& bitmap, double sigma, std::uint64_t seed) {
    // Negating the range test refuses NaN too, as it fails both comparisons.
    if (!(sigma >= 0.0 && sigma <= MostNoise)) {
        throw EInvalidGraphicOperation("Noise of " + std::to_string(sigma) +
                                       " gray levels is out of range");
    }
    checkEightBit(bitmap);
    if (sigma == 0.0) {
        return;
    }
    // One generator serves the whole bitmap, so changing the loop order would change the picture a
    // seed gives.
    GaussianNoise noise(seed);
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            row[x] = movedByLevels(row[x], std::lround(sigma * noise.next()));
        }
    }
}

} // namespace niteiru
