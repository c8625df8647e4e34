#include "picture_fitting.h"

#include "errors.h"
#include "palette.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace niteiru {

namespace {

// The second axis's sums (a weight of up to 2^56 times a first-axis sum of up
// to 2^64) outgrow 64 bits for very large shrinks; 128 bits hold them for any
// size an int can give, so that the mean stays exact.
__extension__ using WideSum = unsigned __int128;

// For each output position on one axis, the source positions that its tent
// reaches, the first of them and each one's weight. Positions past an edge are
// already folded into the edge's weight, so the positions lie inside the
// source, one after the other.
struct AxisTaps {
    std::vector<std::size_t> first;
    // Output position p's weights are weights[start[p]] .. weights[start[p + 1] - 1].
    std::vector<std::size_t> start;
    std::vector<std::uint64_t> weights;
    // The sum of output position p's weights.
    std::vector<std::uint64_t> total;
    // Whether output position p looks at a place on the picture, within half
    // a pixel of its first or last pixel's centre, rather than beside it.
    std::vector<bool> onPicture;

    [[nodiscard]] std::size_t count(std::size_t position) const {
        return start[position + 1] - start[position];
    }
};

// floor(a / b) for b > 0.
std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t quotient = a / b;
    return (a % b != 0 && a < 0) ? quotient - 1 : quotient;
}

// The taps of `outputLength` positions on an axis of `sourceLength` pixels
// when the picture is scaled by scaledTo / scaledFrom.
//
// With s = M / L, output position x looks at u = U / (2M), where
// U = (2x + 1 - outputLength) L + (sourceLength - 1) M, and the tent of half
// width max(1, L / M) gives source position i the weight
// max(0, D - |2M i - U|) / D with D = 2 max(M, L): whole numbers over one
// denominator, so that no weight is rounded. Every term stays under 2^42 for
// lengths up to 2^31.
AxisTaps axisTaps(int sourceLength, int outputLength, std::int64_t scaledTo,
                  std::int64_t scaledFrom) {
    const std::int64_t step = 2 * scaledTo;
    const std::int64_t reach = 2 * std::max(scaledTo, scaledFrom);
    const std::int64_t last = sourceLength - 1;
    AxisTaps taps;
    taps.first.reserve(static_cast<std::size_t>(outputLength));
    taps.start.reserve(static_cast<std::size_t>(outputLength) + 1);
    taps.total.reserve(static_cast<std::size_t>(outputLength));
    taps.start.push_back(0);
    for (int x = 0; x < outputLength; ++x) {
        const std::int64_t centre = (2 * std::int64_t{x} + 1 - outputLength) * scaledFrom +
                                    (std::int64_t{sourceLength} - 1) * scaledTo;
        // The whole numbers strictly inside (centre - reach, centre + reach) / step,
        // at least two, as reach is at least step.
        const std::int64_t from = floorDivide(centre - reach, step) + 1;
        const std::int64_t to = -floorDivide(-(centre + reach), step) - 1;
        const std::int64_t firstInside = std::clamp<std::int64_t>(from, 0, last);
        const std::int64_t lastInside = std::clamp<std::int64_t>(to, 0, last);
        const std::size_t base = taps.weights.size();
        taps.weights.resize(base + static_cast<std::size_t>(lastInside - firstInside + 1), 0);
        std::uint64_t total = 0;
        for (std::int64_t i = from; i <= to; ++i) {
            const std::int64_t distance = step * i - centre;
            const auto weight =
                static_cast<std::uint64_t>(reach - (distance < 0 ? -distance : distance));
            const std::int64_t inside = std::clamp<std::int64_t>(i, 0, last);
            taps.weights[base + static_cast<std::size_t>(inside - firstInside)] += weight;
            total += weight;
        }
        taps.first.push_back(static_cast<std::size_t>(firstInside));
        taps.start.push_back(taps.weights.size());
        taps.total.push_back(total);
        // -1/2 <= centre / step < sourceLength - 1/2.
        taps.onPicture.push_back(centre >= -scaledTo &&
                                 centre < (2 * std::int64_t{sourceLength} - 1) * scaledTo);
    }
    return taps;
}

void checkImage(const GrayImage& image) {
    if (image.width < 1 || image.height < 1) {
        throw EInvalidGraphicOperation("A picture of " + std::to_string(image.width) + " x " +
                                       std::to_string(image.height) + " pixels cannot be fitted");
    }
    const auto width = static_cast<std::size_t>(image.width);
    if (image.bytesPerLine < width) {
        throw EInvalidGraphicOperation("The picture's rows are shorter than its width");
    }
    const auto rowsAfterTheFirst = static_cast<std::size_t>(image.height) - 1;
    if (image.bytes.size() < width ||
        (image.bytes.size() - width) / image.bytesPerLine < rowsAfterTheFirst) {
        throw EInvalidGraphicOperation("The picture's bytes are too few for its rows");
    }
}

std::vector<std::uint8_t> copiedLevels(const GrayImage& image) {
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(PictureWidth) * PictureHeight);
    for (std::size_t y = 0; y < static_cast<std::size_t>(PictureHeight); ++y) {
        std::memcpy(levels.data() + y * PictureWidth, image.bytes.data() + y * image.bytesPerLine,
                    PictureWidth);
    }
    return levels;
}

// The scaled picture, one output row at a time: each source row that the rows'
// tents reach is filtered across once, into a ring that holds as many rows as
// one output row's tent reaches, then the rows down.
std::vector<std::uint8_t> scaledLevels(const GrayImage& image, PictureFit fit) {
    // s = max(360 / width, 480 / height) to cover, the min to lie inside, as
    // a fraction scaledTo / scaledFrom.
    const bool widthCovers =
        std::int64_t{PictureWidth} * image.height >= std::int64_t{PictureHeight} * image.width;
    const bool widthDecides = fit == PictureFit::cover ? widthCovers : !widthCovers;
    const std::int64_t scaledTo = widthDecides ? PictureWidth : PictureHeight;
    const std::int64_t scaledFrom = widthDecides ? image.width : image.height;
    const AxisTaps across = axisTaps(image.width, PictureWidth, scaledTo, scaledFrom);
    const AxisTaps down = axisTaps(image.height, PictureHeight, scaledTo, scaledFrom);

    std::size_t ringRows = 0;
    for (std::size_t y = 0; y < static_cast<std::size_t>(PictureHeight); ++y) {
        ringRows = std::max(ringRows, down.count(y));
    }
    constexpr auto width = static_cast<std::size_t>(PictureWidth);
    // Each sum is at most the across total times 255, under 2^64.
    std::vector<std::uint64_t> ring(ringRows * width);
    std::size_t filteredUpTo = down.first.front();

    std::vector<std::uint8_t> levels(width * PictureHeight);
    std::vector<WideSum> sums(width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(PictureHeight); ++y) {
        const std::size_t firstRow = down.first[y];
        const std::size_t rowCount = down.count(y);
        for (std::size_t row = std::max(filteredUpTo, firstRow); row < firstRow + rowCount; ++row) {
            const std::uint8_t* source = image.bytes.data() + row * image.bytesPerLine;
            std::uint64_t* filtered = ring.data() + (row % ringRows) * width;
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint8_t* pixel = source + across.first[x];
                const std::uint64_t* weight = across.weights.data() + across.start[x];
                std::uint64_t sum = 0;
                for (std::size_t k = 0; k < across.count(x); ++k) {
                    sum += weight[k] * pixel[k];
                }
                filtered[x] = sum;
            }
        }
        filteredUpTo = std::max(filteredUpTo, firstRow + rowCount);

        std::fill(sums.begin(), sums.end(), WideSum{0});
        const std::uint64_t* weight = down.weights.data() + down.start[y];
        for (std::size_t k = 0; k < rowCount; ++k) {
            const std::uint64_t* filtered = ring.data() + ((firstRow + k) % ringRows) * width;
            for (std::size_t x = 0; x < width; ++x) {
                sums[x] += WideSum{weight[k]} * filtered[x];
            }
        }
        std::uint8_t* out = levels.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            if (!across.onPicture[x] || !down.onPicture[y]) {
                out[x] = PaddingGray;
                continue;
            }
            const WideSum denominator = WideSum{across.total[x]} * down.total[y];
            // round(sum / denominator), a half upwards; at most 255.
            out[x] = static_cast<std::uint8_t>((2 * sums[x] + denominator) / (2 * denominator));
        }
    }
    return levels;
}

} // namespace

std::vector<std::uint8_t> fitGrayLevels(const GrayImage& image, PictureFit fit) {
    checkImage(image);
    if (fitsPixelForPixel(image.width, image.height)) {
        return copiedLevels(image);
    }
    return scaledLevels(image, fit);
}

TBitmap sourcePictureOf(std::span<const std::uint8_t> levels) {
    constexpr auto width = static_cast<std::size_t>(PictureWidth);
    if (levels.size() != width * PictureHeight) {
        throw EInvalidGraphicOperation("A source picture holds 360 x 480 gray levels, not " +
                                       std::to_string(levels.size()));
    }
    TBitmap picture = TBitmap::create8bit(PictureWidth, PictureHeight,
                                          CreatePalette(grayRampRecord(GrayRamp::rising)));
    for (int y = 0; y < PictureHeight; ++y) {
        std::memcpy(picture.ScanLine(y), levels.data() + static_cast<std::size_t>(y) * width,
                    width);
    }
    return picture;
}

TBitmap fitPicture(const GrayImage& image, PictureFit fit) {
    return sourcePictureOf(fitGrayLevels(image, fit));
}

} // namespace niteiru
