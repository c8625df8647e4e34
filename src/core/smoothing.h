#pragma once

#include "bitmap.h"

#include <array>
#include <cstdint>

namespace niteiru {

// Weights of the 3 x 3 neighbourhood, row by row; they add up to the divisor 10.
inline constexpr std::array<std::uint8_t, 9> SmoothKernel{1, 1, 1, 1, 2, 1, 1, 1, 1};
// What a pass divides the weighted sum by, cutting toward zero.
inline constexpr int SmoothDivisor = 10;

// The most smoothing passes the program runs on a side: the window's pass
// count and the command line's --passes go up to it, and the scores across
// the passes run from none to it.
inline constexpr int MostSmoothingPasses = 20;

// One run of smoothing passes: holds the input copy and the result of a pass.
// It writes into buffers of its own, never into its source, and takes the same
// two buffers in turn when each pass smooths the output of the one before.
class TTest {
public:
    TTest();

    // Makes the buffers that `passes` passes starting from bitmaps like
    // `Source` write into, so that the passes themselves allocate nothing: one
    // buffer for one pass, two taken in turn for more. Output() is then a copy
    // of Source. Throws EOutOfResources when the buffers cannot be had.
    void Reserve(const TBitmap& Source, int passes);

    // One pass over the gray work bitmap `Source`, which is only read. Afterwards
    // Output() holds the smoothed picture (inner pixels: the weighted sum of the
    // input's 3 x 3 neighbourhood divided by 10, cut toward zero; the outer ring
    // and bitmaps under 3 lines or columns unchanged).
    void Smooth(const TBitmap& Source);

    [[nodiscard]] const TBitmap& Output() const { return FOutput; }

private:
    friend void runSmoothingPasses(TBitmap& bitmap, int passes);

    // Smooth(Source), then passes - 1 further passes, each over the output of
    // the one before, into FOutput and FSpare in turn. Nothing for passes <= 0.
    void SmoothRepeatedly(const TBitmap& Source, int passes);

    TBitmap FInput;
    TBitmap FOutput;
    // The buffer that the pass before wrote, ready for the next pass once
    // nothing else holds it.
    TBitmap FSpare;
};

// The pass loop: one TTest with its buffers reserved, then `passes` passes,
// the first over the bitmap and each further one over the output of the one
// before, taking the two buffers in turn; the bitmap then takes the last
// output (bitmap.Assign(Output())). The bitmap is left as it is for
// passes <= 0 and only ever receives finished passes; only the reservation can
// fail, and then the bitmap is left as it was. Afterwards the bitmap alone
// holds its result.
void runSmoothingPasses(TBitmap& bitmap, int passes);

} // namespace niteiru
