#include "search/product_sums.h"

#include "instruction_sets.h"
#include "search/column_sums.h"
#include "search/dft_correlation.h"
#include "search/loops/search_loops.h"
#include "search/search_threads.h"
#include "search/workspace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace niteiru {

namespace {

using search_loops::KernelLoops;
using search_loops::ProductLayout;
using search_loops::SumsJob;

// The fewest offset rows a thread takes: fewer would cost more in starting
// the thread and in reading the lines that two bands share than they save.
constexpr int LeastRowsPerBand = 8;

// The offset rows whose sums are worked out together: few enough that what
// they take stays in the nearest caches, and a multiple of each kernel's rows
// at once.
constexpr int ChunkRows = 40;

// The most template pixels, padding counted, whose sums of products the
// loops' 32-bit sums hold: taller templates are summed in strips of rows.
constexpr int MostStripPixels = 1 << 16;

// The picture and the template as a kernel's loops for the sums of products
// read them.
struct ProductOperands {
    ProductOperands(const SearchOperands& operands, const ProductLayout& layout)
        : groups((operands.templateWidth() + layout.groupPixels - 1) / layout.groupPixels),
          paddedWidth(groups * layout.groupPixels),
          stripRows(std::max(1, MostStripPixels / paddedWidth)) {
        const int width = operands.templateWidth();
        const auto cells = static_cast<std::size_t>(paddedWidth) *
                           static_cast<std::size_t>(operands.templateHeight());
        const auto biased = [&](std::uint8_t value) {
            return static_cast<std::uint8_t>(value - layout.templateBias);
        };
        if (layout.wideTemplate) {
            wideTemplate.assign(cells, 0);
        } else {
            narrowTemplate.assign(cells, 0);
        }
        for (int y = 0; y < operands.templateHeight(); ++y) {
            const std::uint8_t* row =
                operands.templ() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(paddedWidth);
            for (int x = 0; x < width; ++x) {
                if (layout.wideTemplate) {
                    wideTemplate[at + static_cast<std::size_t>(x)] = biased(row[x]);
                } else {
                    narrowTemplate[at + static_cast<std::size_t>(x)] = biased(row[x]);
                }
            }
        }
        if (layout.widePicture) {
            const auto stride = static_cast<std::size_t>(operands.stride());
            widePicture.assign(stride * static_cast<std::size_t>(operands.pictureHeight()), 0);
            for (int y = 0; y < operands.pictureHeight(); ++y) {
                const std::uint8_t* row = operands.picture() + y * operands.stride();
                std::copy(row, row + operands.stride(),
                          widePicture.begin() + static_cast<std::ptrdiff_t>(stride) * y);
            }
        }
    }

    int groups;
    int paddedWidth;
    int stripRows;
    std::vector<std::uint8_t> narrowTemplate;
    std::vector<std::uint16_t> wideTemplate;
    std::vector<std::uint16_t> widePicture;
};

// Adds a strip's sums to the products (or starts them with the first):
// signed where the template's values are biased, and with the bias times the
// patches' sums taken back with the last strip.
struct StripSums {
    const std::uint32_t* sums;
    bool isSigned;
    bool isFirst;
    bool isLast;
    std::uint64_t bias;
    const std::uint32_t* patchSums;
};

// The strip's part of each sum, and the bias's where it is the last strip:
// decided once for the whole strip, so that the loop is a plain one over
// the sums, which the compiler vectorises (the bias is below 2^8 and a
// patch's sum below 2^32, and their product is one multiplication of two
// 32-bit numbers).
template <bool IsSigned, bool IsFirst, bool IsLast>
[[gnu::always_inline]] inline void addStripAs(const StripSums& strip, std::size_t count,
                                              std::uint64_t* products) {
    const auto bias = static_cast<std::uint32_t>(strip.bias);
    for (std::size_t at = 0; at < count; ++at) {
        std::uint64_t sum = IsSigned ? static_cast<std::uint64_t>(static_cast<std::int64_t>(
                                           static_cast<std::int32_t>(strip.sums[at])))
                                     : std::uint64_t{strip.sums[at]};
        if constexpr (!IsFirst) {
            sum += products[at];
        }
        if constexpr (IsLast) {
            sum += std::uint64_t{bias} * std::uint64_t{strip.patchSums[at]};
        }
        products[at] = sum;
    }
}

NITEIRU_FOR_EACH_INSTRUCTION_SET
void addStrip(const StripSums& strip, std::size_t count, std::uint64_t* products) {
    if (strip.isSigned) {
        if (strip.isFirst && strip.isLast) {
            addStripAs<true, true, true>(strip, count, products);
        } else if (strip.isFirst) {
            addStripAs<true, true, false>(strip, count, products);
        } else if (strip.isLast) {
            addStripAs<true, false, true>(strip, count, products);
        } else {
            addStripAs<true, false, false>(strip, count, products);
        }
    } else {
        if (strip.isFirst && strip.isLast) {
            addStripAs<false, true, true>(strip, count, products);
        } else if (strip.isFirst) {
            addStripAs<false, true, false>(strip, count, products);
        } else if (strip.isLast) {
            addStripAs<false, false, true>(strip, count, products);
        } else {
            addStripAs<false, false, false>(strip, count, products);
        }
    }
}

// The sums of products of offset rows [first, end), straight from the pixels,
// with `strip` as room for the loops' own sums.
void directProducts(const SearchOperands& operands, const KernelLoops& loops,
                    const ProductOperands& prepared, int first, int end,
                    const std::uint32_t* patchSums, std::uint32_t* strip, std::uint64_t* products) {
    const ProductLayout& layout = loops.products;
    const int across = operands.across();
    const auto count = static_cast<std::size_t>(end - first) * static_cast<std::size_t>(across);
    for (int top = 0; top < operands.templateHeight(); top += prepared.stripRows) {
        const int stripRows = std::min(prepared.stripRows, operands.templateHeight() - top);
        SumsJob job;
        job.pictureStride = operands.stride();
        if (layout.widePicture) {
            job.picture = prepared.widePicture.data() + top * operands.stride();
        } else {
            job.picture = operands.picture() + top * operands.stride();
        }
        const auto templateAt =
            static_cast<std::size_t>(top) * static_cast<std::size_t>(prepared.paddedWidth);
        if (layout.wideTemplate) {
            job.templ = prepared.wideTemplate.data() + templateAt;
        } else {
            job.templ = prepared.narrowTemplate.data() + templateAt;
        }
        job.templateStride = prepared.paddedWidth;
        job.groups = prepared.groups;
        job.templateRows = stripRows;
        job.across = across;
        job.firstRow = first;
        job.endRow = end;
        job.sums = strip;
        loops.productSums(job);
        addStrip({strip, layout.templateBias != 0, top == 0,
                  top + stripRows == operands.templateHeight(),
                  static_cast<std::uint64_t>(layout.templateBias), patchSums},
                 count, products);
    }
}

// The sums of the patches' values and of their squares, offset row by offset
// row down from the first one asked for.
class PatchWindows {
public:
    PatchWindows(const SearchOperands& operands, int firstRow)
        : m_operands(operands), m_row(firstRow),
          m_columns(operands, operands.pictureWidth(), operands.templateHeight(), firstRow,
                    /*withSquares=*/true) {}

    // Offset rows [first, end), first the row after the last one filled (or
    // the first row).
    void fill(int first, int end, std::uint32_t* sums, std::uint64_t* squares) {
        const int width = m_operands.templateWidth();
        const int across = m_operands.across();
        for (int y = first; y < end; ++y) {
            for (; m_row < y; ++m_row) {
                m_columns.moveDown();
            }
            const auto at = static_cast<std::size_t>(y - first) * static_cast<std::size_t>(across);
            m_windows.of(m_columns.sums(), width, across, sums + at);
            m_windows.of(m_columns.squares(), width, across, squares + at);
        }
    }

private:
    const SearchOperands& m_operands;
    int m_row;
    ColumnSums m_columns;
    WindowSums m_windows;
};

} // namespace

TemplateSums templateSums(const SearchOperands& operands) {
    TemplateSums sums;
    const auto pixels = static_cast<std::size_t>(operands.templateWidth()) *
                        static_cast<std::size_t>(operands.templateHeight());
    for (std::size_t at = 0; at < pixels; ++at) {
        const std::uint64_t value = operands.templ()[at];
        sums.values += value;
        sums.squares += value * value;
    }
    return sums;
}

bool dftIsFaster(const SearchOperands& operands, SearchKernel kernel) {
    // What each kernel's direct loops and its transforms take, measured on
    // the program's picture: nanoseconds for a thousand multiply-adds of the
    // direct sums, and for a thousand points times stages of the transforms.
    struct Rates {
        double direct;
        double transform;
    };
    const Rates rates = [kernel] {
        switch (kernel) {
        case SearchKernel::plain:
            return Rates{125.0, 1000.0};
        case SearchKernel::sse2:
            return Rates{33.0, 750.0};
        case SearchKernel::avx2:
            return Rates{18.0, 530.0};
        case SearchKernel::avx512bw:
            return Rates{7.7, 530.0};
        case SearchKernel::avx512vnni:
            return Rates{5.4, 530.0};
        }
        return Rates{125.0, 1000.0};
    }();
    const ProductLayout& layout = search_loops::kernelLoops(kernel).products;
    const int paddedWidth = (operands.templateWidth() + layout.groupPixels - 1) /
                            layout.groupPixels * layout.groupPixels;
    const double multiplyAdds = static_cast<double>(operands.across()) * operands.down() *
                                paddedWidth * operands.templateHeight();
    double points = 1.0;
    double stages = 0.0;
    for (const int side : {operands.pictureWidth(), operands.pictureHeight()}) {
        int length = 2;
        for (; length < side; length *= 2) {
            stages += 1.0;
        }
        points *= length;
        stages += 1.0;
    }
    return multiplyAdds * rates.direct > points * stages * rates.transform;
}

void forEachProductBand(const SearchOperands& operands, const SearchMethod& method,
                        const std::function<void(const ProductBand&)>& take) {
    const int across = operands.across();
    const bool tryDft =
        method.products == ProductMethod::dft ||
        (method.products == ProductMethod::fastest && dftIsFaster(operands, method.kernel));
    const auto offsets =
        static_cast<std::size_t>(across) * static_cast<std::size_t>(operands.down());
    std::optional<Workspace<std::uint64_t>> workspace;
    const std::uint64_t* transformed = nullptr;
    if (tryDft) {
        workspace.emplace(offsets);
        std::uint64_t* sums = workspace->take(offsets);
        if (dftProductSums(operands, method.kernel, method.threads, sums)) {
            transformed = sums;
        }
    }
    const KernelLoops& loops = search_loops::kernelLoops(method.kernel);
    std::optional<ProductOperands> prepared;
    if (!transformed) {
        prepared.emplace(operands, loops.products);
    }
    splitRows(operands.down(), method.threads, LeastRowsPerBand, [&](int bandFirst, int bandEnd) {
        const auto most = static_cast<std::size_t>(std::min(ChunkRows, bandEnd - bandFirst)) *
                          static_cast<std::size_t>(across);
        std::vector<std::uint32_t> sums(most);
        std::vector<std::uint64_t> squares(most);
        std::vector<std::uint64_t> direct(transformed ? 0 : most);
        std::vector<std::uint32_t> strip(transformed ? 0 : most);
        PatchWindows windows(operands, bandFirst);
        for (int first = bandFirst; first < bandEnd; first += ChunkRows) {
            const int end = std::min(bandEnd, first + ChunkRows);
            windows.fill(first, end, sums.data(), squares.data());
            const std::uint64_t* products = nullptr;
            if (transformed) {
                products = transformed +
                           static_cast<std::size_t>(first) * static_cast<std::size_t>(across);
            } else {
                directProducts(operands, loops, *prepared, first, end, sums.data(), strip.data(),
                               direct.data());
                products = direct.data();
            }
            take({first, end, across, products, sums.data(), squares.data()});
        }
    });
}

} // namespace niteiru
