#include "score.h"

#include "errors.h"
#include "instruction_sets.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>

namespace niteiru {

namespace {

// Significant digits that the score's text starts from, before it is rounded
// to two decimals.
constexpr int SignificantDigits = 18;

// The largest height * width whose sum of differences fits in 32 bits.
constexpr std::int64_t MaxScoredPixels = std::numeric_limits<std::int32_t>::max() / MaxPixelValue;

// Adds one to a string of decimal digits; "99" becomes "100".
void incrementDigits(std::string& digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |value| * 100 rounded half away from zero, as decimal digits, starting from
// the value's first 18 significant digits rounded to nearest.
std::string hundredthsOf(double value) {
    // "d.ddddddddddddddddde+XX": the first digit, 17 more, then the exponent.
    // to_chars rounds correctly, like printf, but ignores the C locale, which
    // could otherwise change the '.'.
    std::array<char, 64> text{};
    std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                  std::chars_format::scientific, SignificantDigits - 1);
    std::string digits{text[0]};
    digits.append(text.data() + 2, SignificantDigits - 1);
    const int exponent = std::atoi(text.data() + SignificantDigits + 2);

    // The digit at index `kept` is the third decimal.
    const int kept = exponent + 3;
    if (kept < 0) {
        return "0";
    }
    if (kept >= SignificantDigits) {
        return digits + std::string(static_cast<std::size_t>(kept - SignificantDigits), '0');
    }
    const bool roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
    digits.resize(static_cast<std::size_t>(kept));
    if (roundUp) {
        incrementDigits(digits);
    }
    return digits.empty() ? "0" : digits;
}

// The sum over `height` rows of `width` pixels; rows lie `tileStep` and
// `templateStep` bytes apart. The caller has made sure that it fits 32 bits.
// Rows without padding on both sides make one run of bytes, summed in one loop:
// a loop restarted on every 40-byte row would spend much of its time getting in
// and out.
NITEIRU_FOR_EACH_INSTRUCTION_SET
std::int32_t sumOfRowDifferences(const std::uint8_t* tileRow, std::ptrdiff_t tileStep,
                                 const std::uint8_t* templateRow, std::ptrdiff_t templateStep,
                                 int width, int height) {
    const bool oneRun = tileStep == width && templateStep == width;
    const int runs = oneRun ? 1 : height;
    const int runLength = oneRun ? width * height : width;
    std::int32_t sad = 0;
    for (int y = 0; y < runs; ++y, tileRow += tileStep, templateRow += templateStep) {
        std::int32_t runSum = 0;
        for (int x = 0; x < runLength; ++x) {
            runSum += std::abs(tileRow[x] - templateRow[x]);
        }
        sad += runSum;
    }
    return sad;
}

} // namespace

std::int32_t sumOfAbsoluteDifferences(const TBitmap& tile, const TBitmap& templ) {
    if (tile.PixelFormat() != TPixelFormat::pf8bit || templ.PixelFormat() != TPixelFormat::pf8bit) {
        throw EInvalidGraphicOperation("Only 8-bit bitmaps can be compared");
    }
    const int height = tile.Height();
    const int width = tile.Width();
    if (templ.Height() < height || templ.Width() < width) {
        throw EInvalidGraphicOperation("The template is smaller than the tile");
    }
    if (std::int64_t{height} * width > MaxScoredPixels) {
        throw EInvalidGraphicOperation("The tile is too large to be compared");
    }
    if (height == 0 || width == 0) {
        return 0;
    }
    // Rows lie bytesPerLine apart in one block; stepping from row to row saves
    // a checked row access per line.
    return sumOfRowDifferences(tile.constScanLine(0), tile.bytesPerLine(), templ.constScanLine(0),
                               templ.bytesPerLine(), width, height);
}

double similarityScore(std::int32_t sad, int height, int width) {
    if (height < 1 || width < 1 || std::int64_t{height} * width > MaxScoredPixels) {
        throw EInvalidGraphicOperation("A score needs a tile of 1 to " +
                                       std::to_string(MaxScoredPixels) + " pixels");
    }
    return static_cast<double>(1.0L - static_cast<long double>(sad) /
                                          static_cast<long double>(largestSad(height, width)));
}

double similarityScore(const TBitmap& tile, const TBitmap& templ) {
    return similarityScore(sumOfAbsoluteDifferences(tile, templ), tile.Height(), tile.Width());
}

std::string formatScore(double score, std::string_view decimalSeparator) {
    if (!std::isfinite(score)) {
        return std::isnan(score) ? "NAN" : score > 0 ? "INF" : "-INF";
    }
    std::string hundredths = hundredthsOf(score);
    if (hundredths.size() < 3) {
        hundredths.insert(0, 3 - hundredths.size(), '0');
    }
    const bool roundsToZero = hundredths.find_first_not_of('0') == std::string::npos;
    std::string text = score < 0 && !roundsToZero ? "-" : "";
    text.append(hundredths, 0, hundredths.size() - 2);
    text.append(decimalSeparator);
    text.append(hundredths, hundredths.size() - 2, 2);
    return text;
}

char scoreMarker(double score) {
    // 0.9 in extended precision lies just below 0.9, so a score of exactly 0.9
    // (stored just above it) is marked.
    constexpr long double threshold = 0.9L;
    return threshold > static_cast<long double>(score) ? ' ' : '#';
}

std::string resultText(double score, std::string_view decimalSeparator) {
    return formatScore(score, decimalSeparator) + scoreMarker(score);
}

} // namespace niteiru
