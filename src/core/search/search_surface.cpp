#include "search/search_surface.h"

#include "errors.h"
#include "score.h"
#include "search/sad_surface.h"
#include "search/search_measures.h"
#include "tiles.h"

#include <utility>

namespace niteiru {

SearchSurface::SearchSurface(SearchMeasure measure, OffsetSurface<std::uint32_t> sums)
    : m_measure(measure), m_sums(std::move(sums)) {
    if (measure == SearchMeasure::zncc) {
        throw EInvalidGraphicOperation("A surface of sums cannot hold correlations");
    }
}

SearchSurface::SearchSurface(OffsetSurface<double> correlations)
    : m_measure(SearchMeasure::zncc), m_correlations(std::move(correlations)) {}

int SearchSurface::width() const {
    return m_measure == SearchMeasure::zncc ? m_correlations.width() : m_sums.width();
}

int SearchSurface::height() const {
    return m_measure == SearchMeasure::zncc ? m_correlations.height() : m_sums.height();
}

bool SearchSurface::contains(Offset offset) const {
    return m_measure == SearchMeasure::zncc ? m_correlations.contains(offset)
                                            : m_sums.contains(offset);
}

double SearchSurface::value(Offset offset) const {
    return m_measure == SearchMeasure::zncc ? m_correlations.at(offset) : m_sums.at(offset);
}

double SearchSurface::score(Offset offset) const {
    switch (m_measure) {
    case SearchMeasure::sad:
        return similarityScore(static_cast<std::int32_t>(m_sums.at(offset)), TileSize, TileSize);
    case SearchMeasure::ssd:
        return ssdScore(m_sums.at(offset));
    case SearchMeasure::zncc:
        return m_correlations.at(offset);
    }
    return 0.0;
}

std::string SearchSurface::resultText(Offset offset, std::string_view decimalSeparator) const {
    return niteiru::resultText(score(offset), decimalSeparator);
}

bool SearchSurface::isBetter(double a, double b) const {
    return m_measure == SearchMeasure::zncc ? a > b : a < b;
}

SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ, SearchMeasure measure) {
    return searchSurface(picture, templ, measure, fastestSearchKernel());
}

SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ, SearchMeasure measure,
                            SearchKernel kernel) {
    switch (measure) {
    case SearchMeasure::sad:
        return {measure, sadSurface(picture, templ, kernel)};
    case SearchMeasure::ssd:
        return {measure, ssdSurface(picture, templ, kernel)};
    case SearchMeasure::zncc:
        return SearchSurface(znccSurface(picture, templ, kernel));
    }
    throw EInvalidGraphicOperation("No such measure");
}

} // namespace niteiru
