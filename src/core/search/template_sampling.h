#pragma once

#include "bitmap.h"

namespace niteiru {

// How far the template's own disturbances go: its contrast stretched by a
// gain about its mean, and its content turned and sized about its centre.
inline constexpr double LeastContrastGain = 0.25;
inline constexpr double MostContrastGain = 4.0;
inline constexpr double MostTurnDegrees = 180.0;
inline constexpr double LeastTemplateScale = 0.5;
inline constexpr double MostTemplateScale = 2.0;

// A rectangle of the picture that a template is taken from.
// The sides a template of the user's own may have, in picture pixels: large
// enough to hold a pattern, small enough that the template still has
// somewhere to go on the picture.
inline constexpr int LeastTemplateSide = 8;
inline constexpr int MostTemplateSide = 200;

struct TemplateRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const TemplateRegion&, const TemplateRegion&) = default;
};

// The template of `region` as the picture would show it turned by `degrees`
// counterclockwise (as seen on the screen) about the region's centre and
// magnified `scale` times: each of its pixels (i, j) takes the picture's gray
// level at the point c + R(-degrees) (i - c.x + x, j - c.y + y) / scale,
// where c is the region's centre, ((width - 1) / 2 + x, (height - 1) / 2 + y),
// interpolated bilinearly between the four pixels around that point (beyond
// the picture's edge, the edge's pixel) and rounded to the nearest level,
// halves up. Turned by 0 and at scale 1 it is exactly the region's pixels.
// `picture` and the result are gray work bitmaps (stored value 255 - gray).
// Throws EInvalidGraphicOperation for a region of no area or not wholly on
// the picture, a turn outside -180 .. 180 degrees, a scale outside 0.5 .. 2,
// or a picture that is not 8-bit.
[[nodiscard]] TBitmap sampledTemplate(const TBitmap& picture, const TemplateRegion& region,
                                      double degrees, double scale);

// Stretches the gray work bitmap's contrast by `gain` about its own mean
// gray level m: each gray level g becomes m + gain (g - m), rounded to the
// nearest level, halves up, and clipped to 0 .. 255. Nothing is written for a
// gain of 1. Throws EInvalidGraphicOperation for a gain outside 0.25 .. 4 or
// a bitmap that is not 8-bit, and leaves the bitmap as it was.
void stretchContrast(TBitmap& bitmap, double gain);

} // namespace niteiru
