/*
 * Compares two 8-bit bitmaps pixel by pixel and prepares the result for viewing. differenceBitmap
 * yields the raw absolute differences, and stretchedDifference takes such a bitmap and scales its
 * values up to the full 0 to 255 range. markedSadLimit works on sizes alone: it searches for the
 * mark's threshold through similarityScore and isMarked, so it follows their rule instead of
 * holding a copy of it.
 */
#include "difference.h"
#include "gray_work_bitmap.h"

#include "errors.h"
#include "score.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace niteiru {

TBitmap differenceBitmap(const TBitmap& tile, const TBitmap& templ) {
    if (tile.PixelFormat() != TPixelFormat::pf8bit || templ.PixelFormat() != TPixelFormat::pf8bit) {
        throw EInvalidGraphicOperation("Only 8-bit bitmaps can be compared");
    }
    // A larger template is accepted; only its top left part, the size of the tile, is read.
    if (templ.Height() < tile.Height() || templ.Width() < tile.Width()) {
        throw EInvalidGraphicOperation("The template is smaller than the tile");
    }
    TBitmap difference;
    makeGrayWorkBitmap(difference, tile.Width(), tile.Height());
    for (int y = 0; y < tile.Height(); ++y) {
        const std::uint8_t* tileRow = tile.constScanLine(y);
        const std::uint8_t* templateRow = templ.constScanLine(y);
        std::uint8_t* out = difference.ScanLine(y);
        for (int x = 0; x < tile.Width(); ++x) {
            // Both bytes are promoted to int before the subtraction, so 10 - 200 is -190 and its
            // absolute value 190 fits a byte again.
            out[x] = static_cast<std::uint8_t>(std::abs(tileRow[x] - templateRow[x]));
        }
    }
    return difference;
}

StretchedDifference stretchedDifference(const TBitmap& difference) {
    if (difference.PixelFormat() != TPixelFormat::pf8bit) {
        throw EInvalidGraphicOperation("Only an 8-bit difference can be stretched");
    }
    StretchedDifference stretched{difference, 0};
    TBitmap& bitmap = stretched.bitmap;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            stretched.largest = std::max(stretched.largest, int{row[x]});
        }
    }
    // An all-zero difference has nothing to stretch, and going on would divide by zero below.
    if (stretched.largest == 0) {
        return stretched;
    }
    const int largest = stretched.largest;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            // |d| * 255 / largest, rounded half up, in integers.
            row[x] = static_cast<std::uint8_t>((2 * row[x] * 255 + largest) / (2 * largest));
        }
    }
    return stretched;
}

std::int32_t markedSadLimit(int height, int width) {
    const auto marked = [height, width](std::int32_t sad) {
        return isMarked(similarityScore(sad, height, width));
    };
    if (!marked(0)) {
        return -1;
    }
    // The score falls as the sum grows, so the marked sums are 0 .. limit.
    // `low` is marked; `high`, one past the largest sum the tile can have, is not.
    std::int64_t low = 0;
    std::int64_t high = std::int64_t{height} * width * 255 + 1;
    while (high - low > 1) {
        // While the gap is above 1, middle lies strictly between low and high, so each step
        // narrows the range and the loop ends with high = low + 1.
        const auto middle = static_cast<std::int32_t>(low + (high - low) / 2);
        if (marked(middle)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return static_cast<std::int32_t>(low);
}

} // namespace niteiru
