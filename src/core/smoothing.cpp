#include "smoothing.h"

#include "instruction_sets.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace niteiru {

namespace {

constexpr int KernelDivisor = SmoothDivisor;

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

// The two pixels at `at` and `at + 1`, wherever the word starts.
[[gnu::always_inline]] inline Pair wordAt(const std::uint8_t* bytes, std::ptrdiff_t at) {
    Pair word;
    std::memcpy(&word, bytes + at, sizeof word);
    return word;
}

[[gnu::always_inline]] inline Sum firstOf(Pair word) {
    return static_cast<Sum>((word >> FirstShift) & 0xFF);
}

[[gnu::always_inline]] inline Sum secondOf(Pair word) {
    return static_cast<Sum>((word >> SecondShift) & 0xFF);
}

// sum / 10 for every neighbourhood sum (at most 10 * 255), as the high half of
// one 16-bit product: 6554 / 65536 lies above 1/10 by so little that the
// quotient is never pushed past the next whole number. The compiler's own
// division by 10 shifts the product once more.
[[gnu::always_inline]] constexpr Sum tenthOf(Sum sum) {
    return static_cast<Sum>((std::uint32_t{sum} * 6554U) >> 16);
}

constexpr bool tenthOfIsExact() {
    for (Sum sum = 0; sum <= 10 * 255; ++sum) {
        if (tenthOf(sum) != sum / KernelDivisor) {
            return false;
        }
    }
    return true;
}
static_assert(tenthOfIsExact());

// The run (see below) goes in blocks of this many pairs: 64 pixels, one AVX-512
// vector. Blocks of fixed length give the compiler loops without leftovers to
// finish one pair at a time; the last block reaches back over pairs already
// done (they come out the same, as the input is never written).
constexpr std::size_t BlockPairs = 32;

// The lines around one run of inner pixels. The output never overlaps them.
struct Lines {
    const std::uint8_t* above;
    const std::uint8_t* centre;
    const std::uint8_t* below;
    std::uint8_t* out;
};

// Smooths the `count` pairs of the run from pair `first` on, each straight from
// its three lines: the word at the pair gives both of its pixels' own columns,
// the word one byte before it the first pixel's left column and the word one
// byte after it the second pixel's right column. Nothing is stored in between:
// sums written to memory and read back one word off stall the loads.
[[gnu::always_inline]] inline void smoothPairs(const Lines& lines, std::size_t first,
                                               std::size_t count) {
    const std::uint8_t* __restrict above = lines.above;
    const std::uint8_t* __restrict centre = lines.centre;
    const std::uint8_t* __restrict below = lines.below;
    std::uint8_t* __restrict out = lines.out;
    for (std::size_t k = 0; k < count; ++k) {
        const auto at = static_cast<std::ptrdiff_t>(2 * (first + k));
        const Pair aboveWord = wordAt(above, at);
        const Pair centreWord = wordAt(centre, at);
        const Pair belowWord = wordAt(below, at);
        // The six pixels above, at and below the pair, which both pixels take.
        const auto columns =
            static_cast<Sum>(firstOf(aboveWord) + secondOf(aboveWord) + firstOf(centreWord) +
                             secondOf(centreWord) + firstOf(belowWord) + secondOf(belowWord));
        const auto firstSum = static_cast<Sum>(
            columns + firstOf(wordAt(above, at - 1)) + firstOf(wordAt(centre, at - 1)) +
            firstOf(wordAt(below, at - 1)) + firstOf(centreWord));
        const auto secondSum = static_cast<Sum>(
            columns + secondOf(wordAt(above, at + 1)) + secondOf(wordAt(centre, at + 1)) +
            secondOf(wordAt(below, at + 1)) + secondOf(centreWord));
        const auto smoothed =
            static_cast<Pair>(tenthOf(firstSum) << FirstShift | tenthOf(secondSum) << SecondShift);
        std::memcpy(out + at, &smoothed, sizeof smoothed);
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

// Writes one pass over `input` into `output`, every byte of it: both hold
// `height` lines `bytesPerLine` apart.
//
// The first and the last line are copied. The inner lines are swept as one run
// of bytes: a tile's lines are only 40 bytes long, and a vector loop restarted
// on every line would spend most of its time getting in and out. Lines are a
// multiple of 4 bytes long, so the run is a whole number of pairs. Its pairs but
// the first and the last go in blocks of BlockPairs; of the first and the last
// pair only the pixel inside the run is smoothed, as their words one byte out
// would reach outside the picture. Sums that straddle two lines land only in
// the first and last columns and in the row padding, which get the input's
// values back.
NITEIRU_FOR_EACH_INSTRUCTION_SET
void smoothPass(const std::uint8_t* input, std::uint8_t* output, std::ptrdiff_t bytesPerLine,
                int width, int height) {
    const auto lineBytes = static_cast<std::size_t>(bytesPerLine);
    const std::ptrdiff_t lastLine = (height - 1) * bytesPerLine;
    std::memcpy(output, input, lineBytes);
    std::memcpy(output + lastLine, input + lastLine, lineBytes);

    const std::uint8_t* centre = input + bytesPerLine;
    std::uint8_t* out = output + bytesPerLine;
    const Lines lines{input, centre, centre + bytesPerLine, out};
    const auto count = static_cast<std::size_t>(lastLine - bytesPerLine);
    const std::size_t endPair = count / 2 - 1;
    if (endPair - 1 < BlockPairs) {
        smoothPairs(lines, 1, endPair - 1);
    } else {
        std::size_t first = 1;
        for (; first + BlockPairs <= endPair; first += BlockPairs) {
            smoothPairs(lines, first, BlockPairs);
        }
        if (first < endPair) {
            smoothPairs(lines, endPair - BlockPairs, BlockPairs);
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

// Whether `buffer` has the size, format and colour table of the 8-bit `input`
// of width x height pixels, so that a pass may write all of its pixels anew.
bool hasTheShapeOf(const TBitmap& buffer, const TBitmap& input, int width, int height) {
    if (buffer.Width() != width || buffer.Height() != height ||
        buffer.PixelFormat() != TPixelFormat::pf8bit) {
        return false;
    }
    // Copies of one palette share its entries.
    const std::vector<TRgb>& entries = buffer.colorTable();
    const std::vector<TRgb>& inputEntries = input.colorTable();
    return &entries == &inputEntries || entries == inputEntries;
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
    // The pass writes every pixel, so a buffer of the right shape is only made
    // writable (a copy only if something else still holds it), not filled first.
    if (!hasTheShapeOf(FOutput, FInput, width, height)) {
        FOutput.assignPrivateCopy(FInput);
    }
    // Rows lie bytesPerLine apart in one block. The input is read where it is
    // shared.
    smoothPass(FInput.constScanLine(0), FOutput.ScanLine(0), FInput.bytesPerLine(), width, height);
}

void TTest::SmoothRepeatedly(const TBitmap& Source, int passes) {
    if (passes <= 0) {
        return;
    }
    Smooth(Source);
    // Too small to smooth: every further pass would give the input again.
    if (passes == 1 || FOutput.sharesContentWith(FInput)) {
        return;
    }
    const int height = FOutput.Height();
    const int width = FOutput.Width();
    if (!hasTheShapeOf(FSpare, FOutput, width, height)) {
        FSpare.assignPrivateCopy(FOutput);
    }
    // Both buffers are this run's alone, so their rows are taken once and the
    // passes go back and forth between them without looking at the bitmaps
    // again: the bookkeeping of a pass through Smooth took a fifth of its time.
    std::uint8_t* written = FOutput.ScanLine(0);
    std::uint8_t* spare = FSpare.ScanLine(0);
    const std::ptrdiff_t bytesPerLine = FOutput.bytesPerLine();
    for (int pass = 1; pass < passes; ++pass) {
        smoothPass(written, spare, bytesPerLine, width, height);
        std::swap(written, spare);
    }
    if (passes % 2 == 0) {
        std::swap(FOutput, FSpare);
    }
}

void runSmoothingPasses(TBitmap& bitmap, int passes) {
    TTest test;
    test.Reserve(bitmap, passes);
    test.SmoothRepeatedly(bitmap, passes);
    if (passes > 0) {
        bitmap.Assign(test.Output());
    }
}

} // namespace niteiru
