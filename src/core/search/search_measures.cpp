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

static_assert(std::int64_t{TileSize} * TileSize * 255 * 255 == LargestSsd);

constexpr std::int64_t Pixels = std::int64_t{TileSize} * TileSize;

SearchOperands checkedOperands(const TBitmap& picture, const TBitmap& templ, SearchKernel kernel) {
    SearchOperands operands(picture, templ);
    if (!searchKernelRuns(kernel)) {
        throw EInvalidGraphicOperation("This processor cannot run the chosen sums");
    }
    return operands;
}

template <typename Value> Value* rowOf(OffsetSurface<Value>& surface, int y) {
    return surface.values().data() +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width());
}

} // namespace

OffsetSurface<std::uint32_t> ssdSurface(const TBitmap& picture, const TBitmap& templ) {
    return ssdSurface(picture, templ, fastestSearchKernel());
}

OffsetSurface<std::uint32_t> ssdSurface(const TBitmap& picture, const TBitmap& templ,
                                        SearchKernel kernel) {
    const SearchOperands operands = checkedOperands(picture, templ, kernel);
    const TemplateSums templateSide = templateSums(operands);
    OffsetSurface<std::uint32_t> surface(operands.across(), operands.down());
    forEachProductRow(operands, kernel, [&](const ProductRow& row) {
        // sum (p - t)^2 = sum p^2 - 2 sum p t + sum t^2; the result is at most
        // LargestSsd, and arithmetic modulo 2^32 gives it exactly.
        std::uint32_t* values = rowOf(surface, row.y);
        for (int x = 0; x < surface.width(); ++x) {
            values[x] = row.patchSquares[x] - 2 * row.products[x] + templateSide.squares;
        }
    });
    return surface;
}

OffsetSurface<double> znccSurface(const TBitmap& picture, const TBitmap& templ) {
    return znccSurface(picture, templ, fastestSearchKernel());
}

OffsetSurface<double> znccSurface(const TBitmap& picture, const TBitmap& templ,
                                  SearchKernel kernel) {
    const SearchOperands operands = checkedOperands(picture, templ, kernel);
    const TemplateSums templateSide = templateSums(operands);
    // Each sum times the number of pixels: the deviations from the means
    // without a fraction. Every one fits 64 bits, and those under the square
    // root fit a double's 53 bits exactly.
    const std::int64_t templateSum = templateSide.values;
    const std::int64_t templateSpread = Pixels * templateSide.squares - templateSum * templateSum;
    OffsetSurface<double> surface(operands.across(), operands.down());
    forEachProductRow(operands, kernel, [&](const ProductRow& row) {
        double* values = rowOf(surface, row.y);
        for (int x = 0; x < surface.width(); ++x) {
            const std::int64_t patchSum = row.patch[x];
            const std::int64_t patchSpread = Pixels * row.patchSquares[x] - patchSum * patchSum;
            if (patchSpread == 0 || templateSpread == 0) {
                values[x] = 0.0;
                continue;
            }
            const std::int64_t covariance = Pixels * row.products[x] - patchSum * templateSum;
            const double correlation =
                static_cast<double>(covariance) /
                std::sqrt(static_cast<double>(patchSpread) * static_cast<double>(templateSpread));
            values[x] = std::clamp(correlation, -1.0, 1.0);
        }
    });
    return surface;
}

double ssdScore(std::uint32_t ssd) {
    return static_cast<double>(1.0L - static_cast<long double>(ssd) /
                                          static_cast<long double>(LargestSsd));
}

} // namespace niteiru
