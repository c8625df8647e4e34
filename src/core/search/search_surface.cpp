/*
 * Holds one measure's values at every offset behind a single interface and turns them into scores.
 * searchSurface picks the function that computes the measure and wraps its result with the
 * template's size, which the scores are scaled by. The values are either 64-bit sums or doubles,
 * and the constructors keep that kind in step with the measure; readers reach them through
 * std::visit without asking which it is.
 */
#include "search/search_surface.h"

#include "errors.h"
#include "score.h"
#include "search/sad_surface.h"
#include "search/search_measures.h"

#include <algorithm>
#include <string>
#include <utility>

namespace niteiru {

namespace {

// Absolute differences are widened so that they share one variant alternative with squared ones.
OffsetSurface<std::uint64_t> widened(const OffsetSurface<std::uint32_t>& sums) {
    OffsetSurface<std::uint64_t> wide(sums.width(), sums.height());
    std::copy(sums.values().begin(), sums.values().end(), wide.values().begin());
    return wide;
}

void checkTemplateSize(int width, int height) {
    // A size of zero would make the largest possible sum, the divisor in ssdScore, zero as well.
    if (width < 1 || height < 1) {
        throw EInvalidGraphicOperation("A template of " + std::to_string(width) + " x " +
                                       std::to_string(height) + " has no pixels to score");
    }
}

} // namespace

SearchSurface::SearchSurface(SearchMeasure measure, OffsetSurface<std::uint64_t> sums,
                             int templateWidth, int templateHeight)
    : m_measure(measure), m_templateWidth(templateWidth), m_templateHeight(templateHeight),
      m_values(std::move(sums)) {
    // Correlations come in through the constructor that takes doubles; accepting zncc here would
    // have scoreOf return raw sums as scores.
    if (measure == SearchMeasure::zncc) {
        throw EInvalidGraphicOperation("A surface of sums cannot hold correlations");
    }
    checkTemplateSize(templateWidth, templateHeight);
}

SearchSurface::SearchSurface(SearchMeasure measure, const OffsetSurface<std::uint32_t>& sums,
                             int templateWidth, int templateHeight)
    : SearchSurface(measure, widened(sums), templateWidth, templateHeight) {}

SearchSurface::SearchSurface(OffsetSurface<double> correlations, int templateWidth,
                             int templateHeight)
    : m_measure(SearchMeasure::zncc), m_templateWidth(templateWidth),
      m_templateHeight(templateHeight), m_values(std::move(correlations)) {
    checkTemplateSize(templateWidth, templateHeight);
}

int SearchSurface::width() const {
    return std::visit([](const auto& values) { return values.width(); }, m_values);
}

int SearchSurface::height() const {
    return std::visit([](const auto& values) { return values.height(); }, m_values);
}

bool SearchSurface::contains(Offset offset) const {
    return std::visit([offset](const auto& values) { return values.contains(offset); }, m_values);
}

double SearchSurface::value(Offset offset) const {
    // The conversion loses nothing for templates within MostTemplatePixels: 2^18 * 255 * 255 is
    // about 2^34, far below the 2^53 a double holds exactly.
    return std::visit(
        [offset](const auto& values) { return static_cast<double>(values.at(offset)); }, m_values);
}

const OffsetSurface<std::uint64_t>& SearchSurface::sums() const {
    // One empty surface shared by all callers, so that a reference can be returned even when the
    // variant holds the other kind. Otherwise the reference is to this object's own values and
    // ends with them.
    static const OffsetSurface<std::uint64_t> none;
    const auto* sums = std::get_if<OffsetSurface<std::uint64_t>>(&m_values);
    return sums != nullptr ? *sums : none;
}

const OffsetSurface<double>& SearchSurface::correlations() const {
    static const OffsetSurface<double> none;
    const auto* correlations = std::get_if<OffsetSurface<double>>(&m_values);
    return correlations != nullptr ? *correlations : none;
}

double SearchSurface::score(Offset offset) const {
    return scoreOf(value(offset));
}

double SearchSurface::scoreOf(double value) const {
    switch (m_measure) {
    case SearchMeasure::sad:
        // The narrowing fits for templates within MostTemplatePixels, whose largest sum is 2^18 *
        // 255 = 66,846,720.
        return similarityScore(static_cast<std::int32_t>(value), m_templateHeight, m_templateWidth);
    case SearchMeasure::ssd:
        return ssdScore(static_cast<std::uint64_t>(value), m_templateWidth, m_templateHeight);
    case SearchMeasure::zncc:
        return value;
    }
    return 0.0;
}

std::string SearchSurface::resultText(Offset offset, std::string_view decimalSeparator) const {
    // The qualified name is needed: inside the class, resultText alone finds this member and hides
    // the free function.
    return niteiru::resultText(score(offset), decimalSeparator);
}

bool SearchSurface::isBetter(double a, double b) const {
    // Strict both ways, so of two equal values neither is better: a sum of 10 beats 20, a
    // correlation of 0.9 beats 0.5.
    return m_measure == SearchMeasure::zncc ? a > b : a < b;
}

SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ, SearchMeasure measure) {
    return searchSurface(picture, templ, measure, SearchMethod{});
}

SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ, SearchMeasure measure,
                            SearchKernel kernel) {
    return searchSurface(picture, templ, measure, SearchMethod{.kernel = kernel});
}

SearchSurface searchSurface(const TBitmap& picture, const TBitmap& templ, SearchMeasure measure,
                            const SearchMethod& method) {
    const int width = templ.Width();
    const int height = templ.Height();
    switch (measure) {
    case SearchMeasure::sad:
        // The wide variant already yields 64-bit sums, so they move into the surface without the
        // copy that widened() makes.
        return {measure, wideSadSurface(picture, templ, method), width, height};
    case SearchMeasure::ssd:
        return {measure, ssdSurface(picture, templ, method), width, height};
    case SearchMeasure::zncc:
        // The constructor for correlations is explicit, so it has to be named here where the other
        // cases return a braced list.
        return SearchSurface(znccSurface(picture, templ, method), width, height);
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    throw EInvalidGraphicOperation("No such measure");
}

} // namespace niteiru
