#pragma once

#include "bitmap.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace niteiru {

// The largest value a pixel of a gray work bitmap holds.
inline constexpr int MaxPixelValue = 255;

// Scores from here up carry the mark "#": where the views draw the mark's line.
// A score of exactly this carries it (scoreMarker compares in extended precision).
inline constexpr double MarkedFrom = 0.9;

// The largest sum of absolute differences a tile of this size can have: its
// pixels times the largest value; what a score of 0 means.
[[nodiscard]] constexpr std::int32_t largestSad(int height, int width) {
    return height * MaxPixelValue * width;
}

// Sum of absolute differences over the tile's rows and columns, read without
// detaching either bitmap. Throws EInvalidGraphicOperation when the template is
// smaller than the tile, either bitmap is not 8-bit, or the tile is so large
// that the sum might not fit 32 bits.
[[nodiscard]] std::int32_t sumOfAbsoluteDifferences(const TBitmap& tile, const TBitmap& templ);

// 1 - sad / (height * 255 * width), quotient and difference in long double,
// rounded once to double. Throws EInvalidGraphicOperation for an empty tile or
// one too large to compare.
[[nodiscard]] double similarityScore(std::int32_t sad, int height, int width);
[[nodiscard]] double similarityScore(const TBitmap& tile, const TBitmap& templ);

// The score as "0.00": 18 significant digits rounded to nearest, then half away
// from zero to two decimals, with the given decimal separator; at least one
// digit before it. A negative value that does not round to 0.00 gets a '-'.
[[nodiscard]] std::string formatScore(double score, std::string_view decimalSeparator);

// '#' from 0.9 up (0.9 held in extended precision), ' ' below.
[[nodiscard]] char scoreMarker(double score);

// Whether the score carries the mark: scoreMarker gives '#'.
[[nodiscard]] inline bool isMarked(double score) {
    return scoreMarker(score) == '#';
}

// formatScore followed by scoreMarker: "0.93#", "0.87 ".
[[nodiscard]] std::string resultText(double score, std::string_view decimalSeparator);

} // namespace niteiru
