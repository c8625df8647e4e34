#pragma once

#include "bitmap.h"
#include "search/offset_surface.h"
#include "search/search_method.h"
#include "tiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace niteiru {

// How the template is held against a patch: the sum of absolute differences,
// the sum of squared differences (both the lower the better) or the zero-mean
// normalised cross-correlation (the higher the better).
enum class SearchMeasure { sad, ssd, zncc };

// One measure's value at every offset of a template over the picture.
class SearchSurface {
public:
    // No offsets.
    SearchSurface() = default;

    // Sums of absolute or squared differences of a template of templateWidth
    // x templateHeight pixels, a tile's size unless said. Throws
    // EInvalidGraphicOperation for SearchMeasure::zncc and for a template of
    // no pixels.
    SearchSurface(SearchMeasure measure, OffsetSurface<std::uint64_t> sums,
                  int templateWidth = TileSize, int templateHeight = TileSize);
    SearchSurface(SearchMeasure measure, const OffsetSurface<std::uint32_t>& sums,
                  int templateWidth = TileSize, int templateHeight = TileSize);

    // Correlations.
    explicit SearchSurface(OffsetSurface<double> correlations, int templateWidth = TileSize,
                           int templateHeight = TileSize);

    [[nodiscard]] SearchMeasure measure() const { return m_measure; }
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    [[nodiscard]] bool contains(Offset offset) const;

    // The template's size, which the scores are taken over.
    [[nodiscard]] int templateWidth() const { return m_templateWidth; }
    [[nodiscard]] int templateHeight() const { return m_templateHeight; }

    // The measure's value at `offset`: the sum, or the correlation. Throws
    // EInvalidGraphicOperation for an offset off the surface, as the other
    // readings of one offset do.
    [[nodiscard]] double value(Offset offset) const;

    // The score there, from 0 (or -1 for the correlation) to 1, 1 the best:
    // for a template of w x h pixels 1 - SAD / (w h 255), as a list row
    // scores its tile, 1 - SSD / (w h 255^2), or the correlation itself.
    [[nodiscard]] double score(Offset offset) const;

    // The score of a value of this measure, as score() gives it.
    [[nodiscard]] double scoreOf(double value) const;

    // The score as a list row writes it: "0.96#", "0.42 ".
    [[nodiscard]] std::string resultText(Offset offset, std::string_view decimalSeparator) const;

    // Whether the value `a` is better than `b` in this measure.
    [[nodiscard]] bool isBetter(double a, double b) const;

    // The sums of a SAD or SSD surface; empty for correlations.
    [[nodiscard]] const OffsetSurface<std::uint64_t>& sums() const;
    // The correlations of a ZNCC surface; empty for sums.
    [[nodiscard]] const OffsetSurface<double>& correlations() const;

private:
    SearchMeasure m_measure = SearchMeasure::sad;
    int m_templateWidth = TileSize;
    int m_templateHeight = TileSize;
    // The sums of either difference, or the correlations: which one the
    // measure says.
    std::variant<OffsetSurface<std::uint64_t>, OffsetSurface<double>> m_values;
};

// The template held against the picture at every offset in `measure`, as
// sadSurface, ssdSurface or znccSurface work it out and refuse bitmaps:
// without a method as the default search does, or with the loops of
// `kernel` on the default search's threads.
[[nodiscard]] SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ,
                                          SearchMeasure measure);
[[nodiscard]] SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ,
                                          SearchMeasure measure, SearchKernel kernel);
[[nodiscard]] SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ,
                                          SearchMeasure measure, const SearchMethod& method);

} // namespace niteiru
