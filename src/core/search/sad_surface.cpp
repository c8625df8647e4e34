#include "search/sad_surface.h"

#include "errors.h"
#include "search/column_sums.h"
#include "search/loops/search_loops.h"
#include "search/search_operands.h"
#include "search/search_threads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace niteiru {

namespace {

// The fewest offset rows a thread takes.
constexpr int LeastRowsPerBand = 8;

// The loops compare the template padded with zeros to whole groups, so that
// each offset's sum also holds the picture's values under the padding: these
// are taken away again, from the sums of the padding's columns.
void takeAwayPadding(const SearchOperands& operands, int paddedWidth, int first, int end,
                     std::uint32_t* sums) {
    const int width = operands.templateWidth();
    const int across = operands.across();
    ColumnSums columns(operands, across - 1 + paddedWidth, operands.templateHeight(), first,
                       /*withSquares=*/false);
    for (int y = first; y < end; ++y) {
        if (y > first) {
            columns.moveDown();
        }
        const std::uint32_t* columnSums = columns.sums();
        std::uint32_t* row =
            sums + static_cast<std::size_t>(y - first) * static_cast<std::size_t>(across);
        for (int x = 0; x < across; ++x) {
            std::uint32_t padding = 0;
            for (int c = width; c < paddedWidth; ++c) {
                padding += columnSums[x + c];
            }
            row[x] -= padding;
        }
    }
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
    OffsetSurface<std::uint32_t> surface(across, operands.down());
    splitRows(operands.down(), method.threads, LeastRowsPerBand, [&](int first, int end) {
        std::uint32_t* sums = surface.values().data() +
                              static_cast<std::size_t>(first) * static_cast<std::size_t>(across);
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
        if (paddedWidth > width) {
            takeAwayPadding(operands, paddedWidth, first, end, sums);
        }
    });
    return surface;
}

} // namespace niteiru
