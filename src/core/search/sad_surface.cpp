#include "search/sad_surface.h"

#include "errors.h"
#include "search/column_sums.h"
#include "search/loops/search_loops.h"
#include "search/search_operands.h"
#include "search/search_threads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace niteiru {

namespace {

// The fewest offset rows a thread takes.
constexpr int LeastRowsPerBand = 8;

// The offset rows a band works out at once where the sums end up wider than
// the loops' own: few enough to stay in the nearest caches.
constexpr int ChunkRows = 32;

// The loops compare the template padded with zeros to whole groups, so that
// each offset's sum also holds the picture's values under the padding: these
// are taken away again, from the sums of the padding's columns, offset row by
// offset row down from the first one asked for.
class Padding {
public:
    Padding(const SearchOperands& operands, int paddedWidth, int firstRow)
        : m_width(operands.templateWidth()), m_paddedWidth(paddedWidth), m_row(firstRow),
          m_columns(operands, operands.across() - 1 + paddedWidth, operands.templateHeight(),
                    firstRow, /*withSquares=*/false) {}

    // From the sums of offset rows [first, end), row y at sums + (y - first)
    // * across; `first` the row after the last one taken (or the first row).
    void takeAway(int first, int end, int across, std::uint32_t* sums) {
        for (int y = first; y < end; ++y) {
            for (; m_row < y; ++m_row) {
                m_columns.moveDown();
            }
            const std::uint32_t* columnSums = m_columns.sums();
            std::uint32_t* row =
                sums + static_cast<std::size_t>(y - first) * static_cast<std::size_t>(across);
            for (int x = 0; x < across; ++x) {
                std::uint32_t padding = 0;
                for (int c = m_width; c < m_paddedWidth; ++c) {
                    padding += columnSums[x + c];
                }
                row[x] -= padding;
            }
        }
    }

private:
    int m_width;
    int m_paddedWidth;
    int m_row;
    ColumnSums m_columns;
};

// The sums as `Value`s: the loops write 32-bit sums straight into a surface
// of them, or into a chunk of rows that is then widened.
template <typename Value>
OffsetSurface<Value> sadSums(const TBitmap& picture, const TBitmap& templ,
                             const SearchMethod& method) {
    const SearchOperands operands(picture, templ);
    if (!searchKernelRuns(method.kernel)) {
        throw EInvalidGraphicOperation("This processor cannot run the chosen sums");
    }
    const search_loops::KernelLoops& loops = search_loops::kernelLoops(method.kernel);
    const int width = operands.templateWidth();
    const int height = operands.templateHeight();
    const int groups = (width + loops.sadGroupBytes - 1) / loops.sadGroupBytes;
    const int paddedWidth = groups * loops.sadGroupBytes;
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(paddedWidth) *
                                     static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::copy_n(operands.templ() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    width, padded.begin() + static_cast<std::ptrdiff_t>(y) * paddedWidth);
    }

    const int across = operands.across();
    const auto rowValues = static_cast<std::size_t>(across);
    OffsetSurface<Value> surface(across, operands.down());
    constexpr bool Straight = std::is_same_v<Value, std::uint32_t>;
    splitRows(operands.down(), method.threads, LeastRowsPerBand, [&](int bandFirst, int bandEnd) {
        const int chunkRows = Straight ? bandEnd - bandFirst : ChunkRows;
        std::vector<std::uint32_t> chunk(
            Straight ? 0 : static_cast<std::size_t>(chunkRows) * rowValues);
        std::optional<Padding> padding;
        if (paddedWidth > width) {
            padding.emplace(operands, paddedWidth, bandFirst);
        }
        for (int first = bandFirst; first < bandEnd; first += chunkRows) {
            const int end = std::min(bandEnd, first + chunkRows);
            Value* values = surface.values().data() + static_cast<std::size_t>(first) * rowValues;
            std::uint32_t* sums = nullptr;
            if constexpr (Straight) {
                sums = values;
            } else {
                sums = chunk.data();
            }
            search_loops::SumsJob job;
            job.picture = operands.picture();
            job.pictureStride = operands.stride();
            job.templ = padded.data();
            job.templateStride = paddedWidth;
            job.groups = groups;
            job.templateRows = height;
            job.across = across;
            job.firstRow = first;
            job.endRow = end;
            job.sums = sums;
            loops.sadSums(job);
            if (padding) {
                padding->takeAway(first, end, across, sums);
            }
            if constexpr (!Straight) {
                std::copy_n(sums, static_cast<std::size_t>(end - first) * rowValues, values);
            }
        }
    });
    return surface;
}

} // namespace

OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ) {
    return sadSurface(picture, templ, SearchMethod{});
}

OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ,
                                        SearchKernel kernel) {
    return sadSurface(picture, templ, SearchMethod{.kernel = kernel});
}

OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ,
                                        const SearchMethod& method) {
    return sadSums<std::uint32_t>(picture, templ, method);
}

OffsetSurface<std::uint64_t> wideSadSurface(const TBitmap& picture, const TBitmap& templ,
                                            const SearchMethod& method) {
    return sadSums<std::uint64_t>(picture, templ, method);
}

} // namespace niteiru
