#pragma once

#include "bitmap.h"

#include <cstdint>

namespace niteiru {

// How far the search's disturbances go: the template lighter or darker by up
// to this many gray levels, and noise on the picture of up to this standard
// deviation in gray levels.
inline constexpr int MostBrightnessShift = 64;
inline constexpr double MostNoise = 40.0;

// The seed of the picture's noise: everyone who asks for the same noise sees
// the same picture.
inline constexpr std::uint64_t NoiseSeed = 0x6e6f697365U;

// Makes the 8-bit gray work bitmap `grayLevels` lighter (or darker, for a
// negative shift): each pixel's gray level g becomes g + grayLevels, clipped
// to 0 .. 255, so that its stored value v becomes v - grayLevels, clipped.
// Nothing is written for 0. Throws EInvalidGraphicOperation for a shift
// outside -MostBrightnessShift .. MostBrightnessShift or a bitmap not 8-bit,
// and leaves the bitmap as it was.
void shiftBrightness(TBitmap& bitmap, int grayLevels);

// Adds noise to the 8-bit gray work bitmap's gray levels: to each pixel, row
// by row from the top left, the next number of GaussianNoise(seed) times
// `sigma`, rounded half away from zero to whole levels; the sum clipped to
// 0 .. 255. Nothing is written for sigma 0. Throws EInvalidGraphicOperation
// for sigma outside 0 .. MostNoise or a bitmap not 8-bit, and leaves the
// bitmap as it was.
void addGaussianNoise(TBitmap& bitmap, double sigma, std::uint64_t seed = NoiseSeed);

} // namespace niteiru
