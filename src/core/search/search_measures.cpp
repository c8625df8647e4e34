#include "search/search_measures.h"

#include "errors.h"
#include "search/product_sums.h"
#include "search/search_operands.h"
#include "tiles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace niteiru {

namespace {

static_assert(LargestSsd == std::uint64_t{TileSize} * TileSize * 255 * 255);

SearchOperands checkedOperands(const TBitmap& picture, const TBitmap& templ,
                               const SearchMethod& method) {
    SearchOperands operands(picture, templ);
    if (!searchKernelRuns(method.kernel)) {
        throw EInvalidGraphicOperation("This processor cannot run the chosen sums");
    }
    return operands;
}

template <typename Value> Value* rowOf(OffsetSurface<Value>& surface, int y) {
    return surface.values().data() +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width());
}

} // namespace

OffsetSurface<std::uint64_t> ssdSurface(const TBitmap& picture, const TBitmap& templ) {
    return ssdSurface(picture, templ, SearchMethod{});
}

OffsetSurface<std::uint64_t> ssdSurface(const TBitmap& picture, const TBitmap& templ,
                                        SearchKernel kernel) {
    return ssdSurface(picture, templ, SearchMethod{.kernel = kernel});
}

OffsetSurface<std::uint64_t> ssdSurface(const TBitmap& picture, const TBitmap& templ,
                                        const SearchMethod& method) {
    const SearchOperands operands = checkedOperands(picture, templ, method);
    const TemplateSums templateSide = templateSums(operands);
    OffsetSurface<std::uint64_t> surface(operands.across(), operands.down());
    forEachProductBand(operands, method, [&](const ProductBand& band) {
        // sum (p - t)^2 = sum p^2 - 2 sum p t + sum t^2, which arithmetic
        // modulo 2^64 gives exactly.
        for (int y = band.first; y < band.end; ++y) {
            std::uint64_t* values = rowOf(surface, y);
            const auto at =
                static_cast<std::size_t>(y - band.first) * static_cast<std::size_t>(band.across);
            for (int x = 0; x < band.across; ++x) {
                const auto index = at + static_cast<std::size_t>(x);
                values[x] =
                    band.patchSquares[index] - 2 * band.products[index] + templateSide.squares;
            }
        }
    });
    return surface;
}

OffsetSurface<double> znccSurface(const TBitmap& picture, const TBitmap& templ) {
    return znccSurface(picture, templ, SearchMethod{});
}

OffsetSurface<double> znccSurface(const TBitmap& picture, const TBitmap& templ,
                                  SearchKernel kernel) {
    return znccSurface(picture, templ, SearchMethod{.kernel = kernel});
}

OffsetSurface<double> znccSurface(const TBitmap& picture, const TBitmap& templ,
                                  const SearchMethod& method) {
    const SearchOperands operands = checkedOperands(picture, templ, method);
    const TemplateSums templateSide = templateSums(operands);
    // Each sum times the number of pixels: the deviations from the means
    // without a fraction. With at most MostTemplatePixels pixels every one
    // fits 53 bits, so that a double holds it exactly.
    const auto pixels = static_cast<std::int64_t>(operands.templateWidth()) *
                        static_cast<std::int64_t>(operands.templateHeight());
    const auto templateSum = static_cast<std::int64_t>(templateSide.values);
    const std::int64_t templateSpread =
        pixels * static_cast<std::int64_t>(templateSide.squares) - templateSum * templateSum;
    OffsetSurface<double> surface(operands.across(), operands.down());
    forEachProductBand(operands, method, [&](const ProductBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            double* values = rowOf(surface, y);
            const auto at =
                static_cast<std::size_t>(y - band.first) * static_cast<std::size_t>(band.across);
            for (int x = 0; x < band.across; ++x) {
                const auto index = at + static_cast<std::size_t>(x);
                const auto patchSum = static_cast<std::int64_t>(band.patchSums[index]);
                const std::int64_t patchSpread =
                    pixels * static_cast<std::int64_t>(band.patchSquares[index]) -
                    patchSum * patchSum;
                if (patchSpread == 0 || templateSpread == 0) {
                    values[x] = 0.0;
                    continue;
                }
                const std::int64_t covariance =
                    pixels * static_cast<std::int64_t>(band.products[index]) -
                    patchSum * templateSum;
                const double correlation = static_cast<double>(covariance) /
                                           std::sqrt(static_cast<double>(patchSpread) *
                                                     static_cast<double>(templateSpread));
                values[x] = std::clamp(correlation, -1.0, 1.0);
            }
        }
    });
    return surface;
}

double ssdScore(std::uint64_t ssd, int width, int height) {
    return static_cast<double>(1.0L - static_cast<long double>(ssd) /
                                          static_cast<long double>(largestSsd(width, height)));
}

double ssdScore(std::uint64_t ssd) {
    return ssdScore(ssd, TileSize, TileSize);
}

} // namespace niteiru
