#include "core/smoothing.h"

#include "core/instruction_sets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace niteiru {

namespace {

constexpr int KernelDivisor = 10;

// A neighbourhood's weighted sum is at most 10 * 255, so 16 bits hold it and the
// compiler can work on many pixels at once.
using Sum = std::uint16_t;

static_assert(SmoothKernel == std::array<std::uint8_t, 9>{1, 1, 1, 1, 2, 1, 1, 1, 1},
              "the sweep adds the nine neighbours and the centre once more");

// The inner lines of a picture are swept as one run of bytes (see below), in
// stretches of this many pixels. A stretch of fixed length gives the compiler
// loops without leftovers to finish one pixel at a time; its column sums stay
// in the first level cache.
constexpr std::size_t StretchLength = 256;

// The lines around one run of inner pixels.
struct Lines {
    const std::uint8_t* above;
    const std::uint8_t* centre;
    const std::uint8_t* below;
    std::uint8_t* out;
};

// Smooths `length` pixels of the run from `first` on: first their columns of
// three (above, centre, below) and one column on either side are added up in
// 16 bits, then every pixel adds the column sums left of it, at it and right of
// it, and its own value once more.
[[gnu::always_inline]] inline void smoothStretch(const Lines& lines, std::size_t first,
                                                 std::size_t length, Sum* columnSums) {
    // columnSums[k] belongs to the column at first - 1 + k.
    const std::size_t left = first - 1;
    for (std::size_t k = 0; k < length + 2; ++k) {
        columnSums[k] = static_cast<Sum>(lines.above[left + k] + lines.centre[left + k] +
                                         lines.below[left + k]);
    }
    for (std::size_t k = 0; k < length; ++k) {
        const auto sum = static_cast<Sum>(columnSums[k] + columnSums[k + 1] + columnSums[k + 2] +
                                          lines.centre[first + k]);
        lines.out[first + k] = static_cast<std::uint8_t>(sum / KernelDivisor);
    }
}

// Smooths the inner lines of `input` into `output`; both hold `height` lines
// `bytesPerLine` apart, and `output` already holds a copy of the input.
//
// The inner lines are swept as one run of bytes: a tile's lines are only 40
// bytes long, and a vector loop restarted on every line would spend most of its
// time getting in and out. The run goes in stretches of StretchLength pixels,
// the last one reaching back over pixels already done (they come out the same,
// as the input is never written). Sums that straddle two lines land only in the
// first and last columns and in the row padding, which get the input's values
// back.
NITEIRU_FOR_EACH_INSTRUCTION_SET
void smoothInnerLines(const std::uint8_t* input, std::uint8_t* output, std::ptrdiff_t bytesPerLine,
                      int width, int height) {
    const std::uint8_t* centre = input + bytesPerLine;
    std::uint8_t* out = output + bytesPerLine;
    const Lines lines{input, centre, centre + bytesPerLine, out};
    const auto count = static_cast<std::size_t>((height - 2) * bytesPerLine);
    // The run's pixels from 1 to count - 2 have a neighbour on either side.
    const std::size_t end = count - 1;
    std::array<Sum, StretchLength + 2> columnSums;
    if (end - 1 < StretchLength) {
        smoothStretch(lines, 1, end - 1, columnSums.data());
    } else {
        std::size_t first = 1;
        for (; first + StretchLength <= end; first += StretchLength) {
            smoothStretch(lines, first, StretchLength, columnSums.data());
        }
        if (first < end) {
            smoothStretch(lines, end - StretchLength, StretchLength, columnSums.data());
        }
    }
    // The last column of a line and the first of the next lie side by side
    // behind any padding: one 2-byte copy a line puts both back, a loop over
    // them would be vectorised for its few bytes. The copy behind the last
    // inner line lands in the bottom line's first pixel, which holds the same.
    out[0] = centre[0];
    const std::ptrdiff_t lastColumn = width - 1;
    const auto lineEnd = static_cast<std::ptrdiff_t>(count);
    if (width == bytesPerLine) {
        for (std::ptrdiff_t at = lastColumn; at < lineEnd; at += bytesPerLine) {
            std::memcpy(out + at, centre + at, 2);
        }
        return;
    }
    for (std::ptrdiff_t line = 0; line < lineEnd; line += bytesPerLine) {
        for (std::ptrdiff_t x = lastColumn; x <= bytesPerLine; ++x) {
            out[line + x] = centre[line + x];
        }
    }
}

} // namespace

TTest::TTest() = default;

void TTest::Reserve(const TBitmap& Source, int passes) {
    if (passes <= 0) {
        return;
    }
    TBitmap input = Source;
    input.setPixelFormat(TPixelFormat::pf8bit);
    if (input.Height() < 3 || input.Width() < 3) {
        return;
    }
    FOutput.assignPrivateCopy(input);
    if (passes > 1) {
        FSpare.assignPrivateCopy(input);
    }
}

void TTest::Smooth(const TBitmap& Source) {
    FInput.Assign(Source);
    FInput.setPixelFormat(TPixelFormat::pf8bit);
    const int height = FInput.Height();
    const int width = FInput.Width();
    // Without inner pixels the output stays a copy of the input.
    if (height < 3 || width < 3) {
        FOutput.Assign(FInput);
        return;
    }
    // In a pass loop the source is the last pass's output: this pass writes into
    // the buffer of the pass before, which nothing holds any more.
    if (FOutput.sharesContentWith(FInput)) {
        std::swap(FOutput, FSpare);
    }
    FOutput.assignPrivateCopy(FInput);
    // Rows lie bytesPerLine apart in one block, so the inner lines are one run
    // of bytes. The input is read where it is shared.
    smoothInnerLines(FInput.constScanLine(0), FOutput.ScanLine(0), FInput.bytesPerLine(), width,
                     height);
}

void runSmoothingPasses(TBitmap& bitmap, int passes) {
    TTest test;
    test.Reserve(bitmap, passes);
    for (int pass = 0; pass < passes; ++pass) {
        test.Smooth(bitmap);
        bitmap.Assign(test.Output());
    }
}

} // namespace niteiru
