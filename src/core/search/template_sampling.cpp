/*
 * Makes a template by resampling a rectangle of the picture, turned and scaled, and stretches a
 * bitmap's contrast in place. Both work on gray levels in double precision, while the bitmaps
 * store them inverted, so pixels are turned round on reading and again in storedNearest on
 * writing. Arguments are checked before any pixel is written. Sampling goes backwards, from each
 * template pixel to a point of the picture, which GrayLevels interpolates.
 */
#include "search/template_sampling.h"

#include "errors.h"
#include "gray_work_bitmap.h"
#include "score.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace niteiru {

namespace {

void checkEightBit(const TBitmap& bitmap) {
    if (bitmap.PixelFormat() != TPixelFormat::pf8bit) {
        throw EInvalidGraphicOperation("Only an 8-bit bitmap can be disturbed");
    }
}

// A gray level as the nearest whole level, halves up, within 0 .. 255; its
// stored value.
std::uint8_t storedNearest(double grayLevel) {
    // Clamped while still a double, so the cast only sees levels that fit. A gray of 127.5 becomes
    // 128 and is stored as 127; a gray of -20 becomes 0 and is stored as 255.
    const double level = std::clamp(std::floor(grayLevel + 0.5), 0.0, double{MaxPixelValue});
    return static_cast<std::uint8_t>(MaxPixelValue - static_cast<int>(level));
}

// The gray levels of a gray work bitmap, read at any point between its
// pixels, the edge's pixels standing for what lies beyond.
class GrayLevels {
public:
    explicit GrayLevels(const TBitmap& bitmap) : m_bitmap(bitmap) {}

    [[nodiscard]] double at(double x, double y) const {
        // Floor, not truncation, keeps both weights within 0 to 1 left of and above the picture
        // too: x = -0.25 gives column -1 and across 0.75. Between levels 100 and 140, across 0.25
        // gives 110.
        const double left = std::floor(x);
        const double top = std::floor(y);
        const double across = x - left;
        const double down = y - top;
        const int column = static_cast<int>(left);
        const int row = static_cast<int>(top);
        const double upper = (1.0 - across) * level(column, row) + across * level(column + 1, row);
        const double lower =
            (1.0 - across) * level(column, row + 1) + across * level(column + 1, row + 1);
        return (1.0 - down) * upper + down * lower;
    }

private:
    // Needs a bitmap of at least one pixel, as the clamps have no valid range otherwise;
    // sampledTemplate's region check sees to that.
    [[nodiscard]] double level(int x, int y) const {
        x = std::clamp(x, 0, m_bitmap.Width() - 1);
        y = std::clamp(y, 0, m_bitmap.Height() - 1);
        return MaxPixelValue - m_bitmap.constScanLine(y)[x];
    }

    // Held by reference, so the bitmap must outlive this object.
    const TBitmap& m_bitmap;
};

} // namespace

TBitmap sampledTemplate(const TBitmap& picture, const TemplateRegion& region, double degrees,
                        double scale) {
    checkEightBit(picture);
    // The sides are known to be positive before they are subtracted, and x + width is never
    // formed, so large values cannot overflow. Passing also means that the picture is not empty.
    if (region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0 ||
        region.x > picture.Width() - region.width || region.y > picture.Height() - region.height) {
        throw EInvalidGraphicOperation("A template of " + std::to_string(region.width) + " x " +
                                       std::to_string(region.height) + " at (" +
                                       std::to_string(region.x) + ", " + std::to_string(region.y) +
                                       ") is not wholly on the picture");
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused; the scale
    // below is checked likewise, which also keeps its later division away from 0.
    if (!(degrees >= -MostTurnDegrees && degrees <= MostTurnDegrees)) {
        throw EInvalidGraphicOperation("A turn of " + std::to_string(degrees) +
                                       " degrees is out of range");
    }
    if (!(scale >= LeastTemplateScale && scale <= MostTemplateScale)) {
        throw EInvalidGraphicOperation("A scale of " + std::to_string(scale) + " is out of range");
    }
    TBitmap templ;
    makeGrayWorkBitmap(templ, region.width, region.height);
    const GrayLevels levels(picture);
    // Exact at no turn, where the sine and cosine of a turn in radians are
    // not quite 0 and 1.
    const double radians = degrees * std::numbers::pi / 180.0;
    const double cosine = degrees == 0.0 ? 1.0 : std::cos(radians);
    const double sine = degrees == 0.0 ? 0.0 : std::sin(radians);
    // For an even side the centre falls between two pixels: x = 80 and width 40 give 99.5.
    const double centreX = region.x + (region.width - 1) / 2.0;
    const double centreY = region.y + (region.height - 1) / 2.0;
    for (int j = 0; j < region.height; ++j) {
        std::uint8_t* row = templ.ScanLine(j);
        const double down = region.y + j - centreY;
        for (int i = 0; i < region.width; ++i) {
            const double across = region.x + i - centreX;
            // The inverse turn and size. At scale 2 the point lies half as far from the centre,
            // which magnifies. At 90 degrees the pixel 3 to the right of the centre reads the
            // point 3 below it, so what was below appears on the right.
            const double x = centreX + (across * cosine - down * sine) / scale;
            const double y = centreY + (across * sine + down * cosine) / scale;
            row[i] = storedNearest(levels.at(x, y));
        }
    }
    return templ;
}

void stretchContrast(TBitmap& bitmap, double gain) {
    if (!(gain >= LeastContrastGain && gain <= MostContrastGain)) {
        throw EInvalidGraphicOperation("A contrast gain of " + std::to_string(gain) +
                                       " is out of range");
    }
    checkEightBit(bitmap);
    // An empty bitmap has no mean; the division below would be 0 by 0.
    if (gain == 1.0 || bitmap.Width() == 0 || bitmap.Height() == 0) {
        return;
    }
    // 64 bits, because 255 times the pixel count passes a 32-bit int at about 8.4 million pixels.
    std::int64_t sum = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            sum += MaxPixelValue - row[x];
        }
    }
    const double mean =
        static_cast<double>(sum) / (static_cast<double>(bitmap.Width()) * bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            // The mean was finished before the first write, so rows already changed do not shift
            // it. With mean 100 and gain 2, gray 130 becomes 160 and gray 40 becomes -20, clipped
            // to 0.
            row[x] = storedNearest(mean + gain * ((MaxPixelValue - row[x]) - mean));
        }
    }
}

} // namespace niteiru
