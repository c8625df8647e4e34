#include "core/smoothing.h"

#include "core/graphics/palette.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace niteiru {

namespace {

constexpr int KernelDivisor = 10;

// A neighbourhood's weighted sum is at most 10 * 255, so 16 bits hold it and the
// compiler can work on many pixels at once.
using Sum = std::uint16_t;

// Column sums of one band of lines. A tile's inner lines make one band that
// fits on the stack; a wider bitmap is swept in more bands, and a line longer
// than the buffer gets a buffer of its own from the heap.
constexpr std::size_t StackSums = 2048;

static_assert(SmoothKernel == std::array<std::uint8_t, 9>{1, 1, 1, 1, 2, 1, 1, 1, 1},
              "the sweep adds three column sums and the centre once more");

// Smooths `lines` consecutive inner lines. `centre` is the first of them in the
// input and `out` the same line in the output; lines lie `bytesPerLine` apart.
// The lines are swept as one run of bytes: a tile's lines are only 40 bytes
// long, and a vector loop restarted on every line would spend most of its time
// getting in and out. Sums that straddle two lines land only in the first and
// last columns and in the row padding; the caller restores those.
void smoothBand(const std::uint8_t* centre, std::uint8_t* out, std::ptrdiff_t bytesPerLine,
                int lines, Sum* columnSums) {
    const std::uint8_t* above = centre - bytesPerLine;
    const std::uint8_t* below = centre + bytesPerLine;
    const auto count = static_cast<std::size_t>(lines * bytesPerLine);
    for (std::size_t i = 0; i < count; ++i) {
        columnSums[i] = static_cast<Sum>(above[i] + centre[i] + below[i]);
    }
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const auto sum =
            static_cast<Sum>(columnSums[i - 1] + columnSums[i] + columnSums[i + 1] + centre[i]);
        out[i] = static_cast<std::uint8_t>(sum / KernelDivisor);
    }
}

} // namespace

TTest::TTest() {
    TLogPalette record;
    fillInvertedGrayPalette(record);
    FOutput.setPalette(CreatePalette(record));
    FOutput.setPixelFormat(TPixelFormat::pf8bit);
}

void TTest::Smooth(const TBitmap& Source) {
    FInput.Assign(Source);
    FInput.setPixelFormat(TPixelFormat::pf8bit);
    FOutput.Assign(FInput);

    const int height = FInput.Height();
    const int width = FInput.Width();
    // Without inner pixels the output stays a copy of the input.
    if (height < 3 || width < 3) {
        return;
    }
    // Rows lie bytesPerLine apart in one block, so a band of lines is one run of
    // bytes. Only the output detaches; the input is read where it is shared.
    const std::ptrdiff_t bytesPerLine = FInput.bytesPerLine();
    const std::uint8_t* input = FInput.constScanLine(0);
    std::uint8_t* output = FOutput.ScanLine(0);
    std::array<Sum, StackSums> stackSums;
    std::vector<Sum> heapSums;
    Sum* columnSums = stackSums.data();
    const auto linesOnStack = static_cast<int>(StackSums / static_cast<std::size_t>(bytesPerLine));
    const int bandLines = std::max(1, std::min(linesOnStack, height - 2));
    if (linesOnStack == 0) {
        heapSums.resize(static_cast<std::size_t>(bytesPerLine));
        columnSums = heapSums.data();
    }
    for (int first = 1; first < height - 1; first += bandLines) {
        const int lines = std::min(bandLines, height - 1 - first);
        smoothBand(input + first * bytesPerLine, output + first * bytesPerLine, bytesPerLine, lines,
                   columnSums);
    }
    // The first and last columns keep the input's values, as does the padding.
    for (int y = 1; y < height - 1; ++y) {
        const std::ptrdiff_t line = y * bytesPerLine;
        output[line] = input[line];
        for (std::ptrdiff_t x = width - 1; x < bytesPerLine; ++x) {
            output[line + x] = input[line + x];
        }
    }
}

void runSmoothingPasses(TBitmap& bitmap, int passes) {
    TTest test;
    for (int pass = 0; pass < passes; ++pass) {
        test.Smooth(bitmap);
        bitmap.Assign(test.Output());
    }
}

} // namespace niteiru
