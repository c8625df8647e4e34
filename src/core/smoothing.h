#pragma once

#include "core/graphics/bitmap.h"

#include <array>
#include <cstdint>

namespace niteiru {

// Weights of the 3 x 3 neighbourhood, row by row; they add up to the divisor 10.
inline constexpr std::array<std::uint8_t, 9> SmoothKernel{1, 1, 1, 1, 2, 1, 1, 1, 1};

// One run of smoothing passes: holds the input copy and the result of a pass.
class TTest {
public:
    TTest();

    // One pass over the gray work bitmap `Source`, which is only read. Afterwards
    // Output() holds the smoothed picture (inner pixels: the weighted sum of the
    // input's 3 x 3 neighbourhood divided by 10, cut toward zero; the outer ring
    // and bitmaps under 3 lines or columns unchanged).
    void Smooth(const TBitmap& Source);

    [[nodiscard]] const TBitmap& Output() const { return FOutput; }

private:
    TBitmap FInput;
    TBitmap FOutput;
};

// The pass loop: one TTest, then `passes` times Smooth(bitmap) followed by
// bitmap.Assign(Output()). The bitmap is left as it is for passes <= 0, and only
// ever receives finished passes, so after a failure it holds the last one.
void runSmoothingPasses(TBitmap& bitmap, int passes);

} // namespace niteiru
