#pragma once

#include "bitmap.h"
#include "comparison_settings.h"
#include "search/offset_surface.h"
#include "search/search_surface.h"
#include "search/template_sampling.h"

#include <optional>

namespace niteiru {

// What a search of the picture for the template is made with.
struct SearchSettings {
    // The template's tile and the pass count, as the list's rows have them.
    int templateRow = -1;
    int passes = 0;
    // Whether the whole picture is smoothed, as one bitmap, by the pass
    // count, and whether the template is.
    bool smoothPicture = false;
    bool smoothTemplate = false;
    SearchMeasure measure = SearchMeasure::sad;
    // Gray levels added to the template's (-64 … 64), and the standard
    // deviation in gray levels of the noise added to the picture's (0 … 40),
    // both before any smoothing.
    int brightness = 0;
    double noise = 0.0;
    // The rectangle of the picture that the template is taken from, of any
    // size on the picture; without one, the tile of templateRow.
    std::optional<TemplateRegion> region{};
    // How the template is taken from there, as sampledTemplate and
    // stretchContrast say: turned by turnDegrees counterclockwise
    // (-180 … 180), magnified `scale` times (0.5 … 2) and its contrast
    // stretched by contrastGain (0.25 … 4). At 0, 1 and 1 it is the
    // picture's own pixels.
    double turnDegrees = 0.0;
    double scale = 1.0;
    double contrastGain = 1.0;

    bool operator==(const SearchSettings&) const = default;
};

// The search that the rows' `comparison` makes: its template and pass count,
// the picture smoothed where the rows smooth their tiles, the template where
// the rows smooth theirs; no disturbance, the sums of absolute differences.
[[nodiscard]] SearchSettings searchSettingsFor(const ComparisonSettings& comparison);

// The two sides of a search as they are compared, both gray work bitmaps.
struct SearchSides {
    // The whole picture with its noise, then smoothed as one bitmap by the
    // pass count when the settings smooth the picture: its own outer ring is
    // kept, and the inner pixels near a tile's edge are smoothed from the
    // tiles beside it.
    TBitmap picture;
    // The template taken from the picture without noise: the region (or the
    // tile) sampled at the settings' turn and scale, its contrast stretched,
    // its brightness shifted, then smoothed by the pass count as one bitmap of
    // its own size, its outer ring kept, when the settings smooth the
    // template. With no disturbance it is the tile as captureTemplate takes
    // it.
    TBitmap templ;
};

// The sides of a search of the 8-bit `picture` (gray levels through its
// colour table, as the program's picture has them). Throws
// EInvalidGraphicOperation for a template row outside 0 .. 107 (without a
// region), a picture smaller than the tiles (without a region), a region
// not wholly on the picture, a brightness, noise, turn, scale or gain out of
// range, and as the capture and the smoothing do.
[[nodiscard]] SearchSides searchSides(const TBitmap& picture, const SearchSettings& settings);

// The template at every offset of the picture where it lies wholly on it, x
// 0 … width - template width and y 0 … height - template height, in the
// settings' measure: the sides as searchSides makes them held against each
// other by the default search. With both sides smoothed the template's own
// place may score below 1: the picture's inner pixels around it were smoothed
// with what lies beyond the template, where the template's ring was kept.
[[nodiscard]] SearchSurface searchPicture(const TBitmap& picture, const SearchSettings& settings);

// The patch of the sides' picture at `offset` (its top left pixel), of the
// template's size, as the template is held against it: a gray work bitmap of
// its own. Throws EInvalidGraphicOperation for an offset where the patch
// would not lie wholly inside the picture.
[[nodiscard]] TBitmap patchAt(const SearchSides& sides, Offset offset);

} // namespace niteiru
