#pragma once

#include "bitmap.h"
#include "search/offset_surface.h"
#include "search/search_kernel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace niteiru {

// How the template is held against a patch: the sum of absolute differences,
// the sum of squared differences (both the lower the better) or the zero-mean
// normalised cross-correlation (the higher the better).
enum class SearchMeasure { sad, ssd, zncc };

// One measure's value at every offset of the template over the picture.
class SearchSurface {
public:
    // No offsets.
    SearchSurface() = default;

    // Sums of absolute or squared differences. Throws
    // EInvalidGraphicOperation for SearchMeasure::zncc.
    SearchSurface(SearchMeasure measure, OffsetSurface<std::uint32_t> sums);

    // Correlations.
    explicit SearchSurface(OffsetSurface<double> correlations);

    [[nodiscard]] SearchMeasure measure() const { return m_measure; }
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    [[nodiscard]] bool contains(Offset offset) const;

    // The measure's value at `offset`: the sum, or the correlation. Throws
    // EInvalidGraphicOperation for an offset off the surface, as the other
    // readings of one offset do.
    [[nodiscard]] double value(Offset offset) const;

    // The score there, from 0 (or -1 for the correlation) to 1, 1 the best:
    // 1 - SAD / (40 * 40 * 255) as a list row scores, 1 - SSD / LargestSsd,
    // or the correlation itself.
    [[nodiscard]] double score(Offset offset) const;

    // The score as a list row writes it: "0.96#", "0.42 ".
    [[nodiscard]] std::string resultText(Offset offset, std::string_view decimalSeparator) const;

    // Whether the value `a` is better than `b` in this measure.
    [[nodiscard]] bool isBetter(double a, double b) const;

    // The sums of a SAD or SSD surface; empty for correlations.
    [[nodiscard]] const OffsetSurface<std::uint32_t>& sums() const { return m_sums; }
    // The correlations of a ZNCC surface; empty for sums.
    [[nodiscard]] const OffsetSurface<double>& correlations() const { return m_correlations; }

private:
    SearchMeasure m_measure = SearchMeasure::sad;
    OffsetSurface<std::uint32_t> m_sums;
    OffsetSurface<double> m_correlations;
};

// The template held against the picture at every offset in `measure`, as
// sadSurface, ssdSurface or znccSurface work it out and refuse bitmaps.
[[nodiscard]] SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ,
                                          SearchMeasure measure);
[[nodiscard]] SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ,
                                          SearchMeasure measure, SearchKernel kernel);

} // namespace niteiru
