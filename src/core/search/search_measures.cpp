/*
 * Turns sums of pixel products into two measures of likeness, squared differences and normalised
 * correlation, at every offset of a template over a picture. Both go the same way: the bitmaps are
 * checked and copied into operands, the template's own sums are taken once, and forEachProductBand
 * hands over bands of offset rows with the patch sums and products, which a plain loop combines
 * into the surface. The arithmetic stays in whole numbers as long as it can, so the results do not
 * depend on the kernel.
 */
#include "search/search_measures.h"

#include "errors.h"
#include "instruction_sets.h"
#include "search/product_sums.h"
#include "search/search_operands.h"
#include "tiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace niteiru {

namespace {

// The header writes a tile's size as 40 without including tiles.h; this stops the build if
// TileSize moves away from it.
static_assert(LargestSsd == std::uint64_t{TileSize} * TileSize * 255 * 255);

SearchOperands checkedOperands(const TBitmap& picture, const TBitmap& templ,
                               const SearchMethod& method) {
    // The operands come first, so an unfit bitmap is reported before a kernel that does not run
    // here.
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

// sum (p - t)^2 = sum p^2 - 2 sum p t + sum t^2, which arithmetic modulo 2^64
// gives exactly.
NITEIRU_FOR_EACH_INSTRUCTION_SET
void squaredDifferences(const std::uint64_t* patchSquares, const std::uint64_t* products,
                        std::uint64_t templateSquares, std::size_t count, std::uint64_t* values) {
    for (std::size_t at = 0; at < count; ++at) {
        // The unsigned difference may wrap below zero halfway and comes back with the last term:
        // for one pixel, p = 3 and t = 5 give 9 - 30 + 25 = 4.
        values[at] = patchSquares[at] - 2 * products[at] + templateSquares;
    }
}

// A whole number below 2^52 as a double, exactly: its bits under those of
// 2^52, less 2^52. Unlike a conversion, every instruction set has this in
// vectors.
inline double exactDouble(std::uint64_t whole) {
    // The constant is the bit pattern of 2^52, where neighbouring doubles lie 1 apart, so the low
    // bits count units: 5 makes 2^52 + 5, and the subtraction leaves 5.0. A value of 2^52 or more
    // would spill into the exponent bits.
    return std::bit_cast<double>(whole | 0x4330000000000000U) - 0x1p52;
}

// The template's side of the correlation: its pixels, its sum, and its sum
// of squared deviations times the pixels.
struct TemplateSpread {
    double pixels;
    double sum;
    double spread;
};

// Each sum times the number of pixels: the deviations from the means without
// a fraction. With at most MostTemplatePixels pixels every product and
// difference here is a whole number below 2^53, which a double holds
// exactly: only the square root and the quotient round.
NITEIRU_FOR_EACH_INSTRUCTION_SET
void correlations(const std::uint32_t* patchSums, const std::uint64_t* patchSquares,
                  const std::uint64_t* products, const TemplateSpread& templ, std::size_t count,
                  double* values) {
    for (std::size_t at = 0; at < count; ++at) {
        const double patchSum = exactDouble(patchSums[at]);
        const double patchSpread =
            templ.pixels * exactDouble(patchSquares[at]) - patchSum * patchSum;
        const double covariance = templ.pixels * exactDouble(products[at]) - patchSum * templ.sum;
        // Patch {1, 3} against template {10, 30}: the spreads are 2 * 10 - 4 * 4 = 4 and 2 * 1000
        // - 40 * 40 = 400, the covariance is 2 * 100 - 4 * 40 = 40, and 40 / sqrt(1600) = 1. For a
        // flat side this is 0 / 0, a NaN that the choice below replaces with 0.
        const double correlation = covariance / std::sqrt(patchSpread * templ.spread);
        // Comparing with exactly 0.0 is sound because the spreads are exact whole numbers. The
        // clamp takes off what rounding may add beyond -1 or 1.
        values[at] = patchSpread == 0.0 || templ.spread == 0.0
                         ? 0.0
                         : std::min(1.0, std::max(-1.0, correlation));
    }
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
    // A band covers the offset rows from first up to, but not including, end. Its values fill one
    // unbroken run of the surface, so the loop needs no row breaks; it must write nothing outside
    // that run, as threads may share the surface.
    forEachProductBand(operands, method, [&](const ProductBand& band) {
        squaredDifferences(band.patchSquares, band.products, templateSide.squares,
                           static_cast<std::size_t>(band.end - band.first) *
                               static_cast<std::size_t>(band.across),
                           rowOf(surface, band.first));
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
    const auto pixels = static_cast<std::int64_t>(operands.templateWidth()) *
                        static_cast<std::int64_t>(operands.templateHeight());
    const auto templateSum = static_cast<std::int64_t>(templateSide.values);
    // These products need 64 bits: 2^18 pixels of 255 sum to 66,846,720, whose square is just
    // under 2^52. Subtracting as integers first leaves a single exact conversion.
    const TemplateSpread spread{
        static_cast<double>(pixels), static_cast<double>(templateSum),
        static_cast<double>(pixels * static_cast<std::int64_t>(templateSide.squares) -
                            templateSum * templateSum)};
    OffsetSurface<double> surface(operands.across(), operands.down());
    forEachProductBand(operands, method, [&](const ProductBand& band) {
        correlations(band.patchSums, band.patchSquares, band.products, spread,
                     static_cast<std::size_t>(band.end - band.first) *
                         static_cast<std::size_t>(band.across),
                     rowOf(surface, band.first));
    });
    return surface;
}

double ssdScore(std::uint64_t ssd, int width, int height) {
    // The quotient and the difference are taken in long double and rounded to double at the end.
    // For a 40 x 40 template the largest sum is 104,040,000, so 52,020,000 scores 0.5. Width and
    // height must be at least 1, or the divisor is 0.
    return static_cast<double>(1.0L - static_cast<long double>(ssd) /
                                          static_cast<long double>(largestSsd(width, height)));
}

double ssdScore(std::uint64_t ssd) {
    return ssdScore(ssd, TileSize, TileSize);
}

} // namespace niteiru
