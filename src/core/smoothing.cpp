#include "smoothing.h"

#include "instruction_sets.h"

#include <array>
#include <bit>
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

// The inner lines are swept two pixels at a time: a pair is read and written
// as one 16-bit word, and its two pixels are taken apart and put together with
// masks and shifts, which the compiler keeps in the vector lanes as they are.
// Widening single bytes to 16 bits would instead shuffle every vector, and the
// shuffles would take most of the time.
using Pair = std::uint16_t;
// Where the first and the second pixel of a pair lie in its word.
constexpr int FirstShift = std::endian::native == std::endian::little ? 0 : 8;
constexpr int SecondShift = 8 - FirstShift;

[[gnu::always_inline]] inline Pair pairAt(const std::uint8_t* line, std::size_t pair) {
    Pair word;
    std::memcpy(&word, line + 2 * pair, sizeof word);
    return word;
}

[[gnu::always_inline]] inline Sum firstOf(Pair word) {
    return static_cast<Sum>((word >> FirstShift) & 0xFF);
}

[[gnu::always_inline]] inline Sum secondOf(Pair word) {
    return static_cast<Sum>((word >> SecondShift) & 0xFF);
}

// The run (see below) goes in stretches of this many pairs. A stretch of fixed
// length gives the compiler loops without leftovers to finish one pair at a
// time; its column sums stay in the first level cache.
constexpr std::size_t StretchPairs = 128;

// The lines around one run of inner pixels.
struct Lines {
    const std::uint8_t* above;
    const std::uint8_t* centre;
    const std::uint8_t* below;
    std::uint8_t* out;
};

// Column sums of a stretch: firstSums[k] and secondSums[k] belong to the first
// and the second pixel of the pair at first - 1 + k.
struct ColumnSums {
    std::array<Sum, StretchPairs + 2> firstSums;
    std::array<Sum, StretchPairs + 2> secondSums;
};

// Smooths the `length` pairs of the run from pair `first` on: first their
// columns of three (above, centre, below) and those of one pair on either side
// are added up in 16 bits, then every pixel adds the column sums left of it, at
// it and right of it, and its own value once more.
[[gnu::always_inline]] inline void smoothStretch(const Lines& lines, std::size_t first,
                                                 std::size_t length, ColumnSums& sums) {
    const std::size_t left = first - 1;
    for (std::size_t k = 0; k < length + 2; ++k) {
        const Pair above = pairAt(lines.above, left + k);
        const Pair centre = pairAt(lines.centre, left + k);
        const Pair below = pairAt(lines.below, left + k);
        sums.firstSums[k] = static_cast<Sum>(firstOf(above) + firstOf(centre) + firstOf(below));
        sums.secondSums[k] = static_cast<Sum>(secondOf(above) + secondOf(centre) + secondOf(below));
    }
    for (std::size_t k = 0; k < length; ++k) {
        const Pair centre = pairAt(lines.centre, first + k);
        const auto firstSum = static_cast<Sum>(sums.secondSums[k] + sums.firstSums[k + 1] +
                                               sums.secondSums[k + 1] + firstOf(centre));
        const auto secondSum = static_cast<Sum>(sums.firstSums[k + 1] + sums.secondSums[k + 1] +
                                                sums.firstSums[k + 2] + secondOf(centre));
        const auto smoothed = static_cast<Pair>((firstSum / KernelDivisor) << FirstShift |
                                                (secondSum / KernelDivisor) << SecondShift);
        std::memcpy(lines.out + 2 * (first + k), &smoothed, sizeof smoothed);
    }
}

// One pixel of the run, straight from its neighbourhood.
[[gnu::always_inline]] inline void smoothPixel(const Lines& lines, std::size_t at) {
    unsigned sum = 0;
    for (const std::uint8_t* line : {lines.above, lines.centre, lines.below}) {
        sum += line[at - 1] + line[at] + line[at + 1];
    }
    lines.out[at] = static_cast<std::uint8_t>((sum + lines.centre[at]) / KernelDivisor);
}

// Smooths the inner lines of `input` into `output`; both hold `height` lines
// `bytesPerLine` apart, and `output` already holds a copy of the input.
//
// The inner lines are swept as one run of bytes: a tile's lines are only 40
// bytes long, and a vector loop restarted on every line would spend most of its
// time getting in and out. Lines are a multiple of 4 bytes long, so the run is
// a whole number of pairs. Its pairs but the first and the last go in
// stretches of StretchPairs, the last stretch reaching back over pairs already
// done (they come out the same, as the input is never written); of the first
// and the last pair only the pixel inside the run is smoothed. Sums that
// straddle two lines land only in the first and last columns and in the row
// padding, which get the input's values back.
NITEIRU_FOR_EACH_INSTRUCTION_SET
void smoothInnerLines(const std::uint8_t* input, std::uint8_t* output, std::ptrdiff_t bytesPerLine,
                      int width, int height) {
    const std::uint8_t* centre = input + bytesPerLine;
    std::uint8_t* out = output + bytesPerLine;
    const Lines lines{input, centre, centre + bytesPerLine, out};
    const auto count = static_cast<std::size_t>((height - 2) * bytesPerLine);
    const std::size_t endPair = count / 2 - 1;
    ColumnSums sums;
    if (endPair - 1 < StretchPairs) {
        smoothStretch(lines, 1, endPair - 1, sums);
    } else {
        std::size_t first = 1;
        for (; first + StretchPairs <= endPair; first += StretchPairs) {
            smoothStretch(lines, first, StretchPairs, sums);
        }
        if (first < endPair) {
            smoothStretch(lines, endPair - StretchPairs, StretchPairs, sums);
        }
    }
    smoothPixel(lines, 1);
    smoothPixel(lines, count - 2);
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
