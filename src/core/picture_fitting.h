#pragma once

#include "bitmap.h"
#include "tiles.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace niteiru {

// An 8-bit gray picture as it lies in memory: `height` rows of `width` gray
// levels (0 black, 255 white), row 0 at the top, each row `bytesPerLine` bytes
// after the one before. The last row needs only its `width` bytes.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::size_t bytesPerLine = 0;
    std::span<const std::uint8_t> bytes;
};

// How a picture of another size than the source picture's is fitted to it:
// scaled to cover 360 × 480 and cut at the centre, or scaled to lie wholly
// inside it, at its centre, with PaddingGray around it.
enum class PictureFit { cover, contain };

// The gray level around a picture fitted inside: middle gray.
inline constexpr std::uint8_t PaddingGray = 128;

// Whether a picture of this size becomes the source picture pixel for pixel,
// whatever the fit; any other size is scaled.
[[nodiscard]] constexpr bool fitsPixelForPixel(int width, int height) {
    return width == PictureWidth && height == PictureHeight;
}

// The picture's gray levels fitted to the source picture's 360 × 480, row by
// row, row 0 at the top. A picture of exactly that size is taken pixel for
// pixel. Any other is scaled by s, which keeps its proportions: to cover,
// s = max(360 / width, 480 / height), and the picture is cut at the centre;
// to lie inside, s = min(360 / width, 480 / height). Output pixel x takes the
// source position u = (x + 0.5 + offset) / s - 0.5, where
// offset = (width * s - 360) / 2 centres the picture (likewise for rows);
// inside, a pixel whose u or v falls outside -0.5 .. width - 0.5 or
// -0.5 .. height - 0.5 lies beside the picture and is PaddingGray. The gray
// level at (u, v) is the tent-weighted mean of the source levels within
// max(1, 1 / s) source pixels of u on each axis, weighted by the product of
// the two axes' weights, a position past an edge counting as the edge's
// pixel. The mean is computed exactly and rounded to the nearest level, a
// half upwards.
//
// Throws EInvalidGraphicOperation, reading nothing, when the image is under
// 1 × 1, its rows are shorter than its width, or `bytes` is too short for its
// rows. Reads no byte outside `bytes` and overflows for no size.
[[nodiscard]] std::vector<std::uint8_t> fitGrayLevels(const GrayImage& image,
                                                      PictureFit fit = PictureFit::cover);

// The source picture holding `levels` (360 × 480 of them, row by row): 8 bits
// per pixel with the linear gray colour table, entry g being gray g, as the
// built-in picture has. Throws EInvalidGraphicOperation for another count
// of levels, and as TBitmap::create8bit and CreatePalette do.
[[nodiscard]] TBitmap sourcePictureOf(std::span<const std::uint8_t> levels);

// sourcePictureOf(fitGrayLevels(image, fit)).
[[nodiscard]] TBitmap fitPicture(const GrayImage& image, PictureFit fit = PictureFit::cover);

} // namespace niteiru
