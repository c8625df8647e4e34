#pragma once

// The search's numbers written straight from their definitions, pixel by
// pixel and in double precision where a quotient is taken, for the search's
// tests to hold the program's surfaces against.

#include "bitmap.h"
#include "search/offset_surface.h"
#include "search/search_kernel.h"

#include "gray_bitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace niteiru::test {

constexpr int SearchedSize = 40;

inline int valueAt(const Values& values, int x, int y) {
    return values[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

inline int widthOf(const Values& values) {
    return values.empty() ? 0 : static_cast<int>(values[0].size());
}

inline int heightOf(const Values& values) {
    return static_cast<int>(values.size());
}

inline std::int64_t referenceSad(const Values& picture, const Values& templ, Offset at) {
    std::int64_t sum = 0;
    for (int j = 0; j < SearchedSize; ++j) {
        for (int i = 0; i < SearchedSize; ++i) {
            sum += std::abs(valueAt(picture, at.x + i, at.y + j) - valueAt(templ, i, j));
        }
    }
    return sum;
}

inline std::int64_t referenceSsd(const Values& picture, const Values& templ, Offset at) {
    std::int64_t sum = 0;
    for (int j = 0; j < SearchedSize; ++j) {
        for (int i = 0; i < SearchedSize; ++i) {
            const int difference = valueAt(picture, at.x + i, at.y + j) - valueAt(templ, i, j);
            sum += difference * difference;
        }
    }
    return sum;
}

// The correlation of the patch's and the template's deviations from their own
// means, over the product of their lengths; 0 when either has no deviation.
inline double referenceZncc(const Values& picture, const Values& templ, Offset at) {
    double patchMean = 0;
    double templateMean = 0;
    for (int j = 0; j < SearchedSize; ++j) {
        for (int i = 0; i < SearchedSize; ++i) {
            patchMean += valueAt(picture, at.x + i, at.y + j);
            templateMean += valueAt(templ, i, j);
        }
    }
    patchMean /= SearchedSize * SearchedSize;
    templateMean /= SearchedSize * SearchedSize;
    double product = 0;
    double patchSquares = 0;
    double templateSquares = 0;
    for (int j = 0; j < SearchedSize; ++j) {
        for (int i = 0; i < SearchedSize; ++i) {
            const double p = valueAt(picture, at.x + i, at.y + j) - patchMean;
            const double t = valueAt(templ, i, j) - templateMean;
            product += p * t;
            patchSquares += p * p;
            templateSquares += t * t;
        }
    }
    if (patchSquares == 0 || templateSquares == 0) {
        return 0;
    }
    return product / std::sqrt(patchSquares * templateSquares);
}

// The same three for a template of any size: over all of its rows and
// columns, from the patch of the picture under it at `at`.
inline std::int64_t referenceSadOver(const Values& picture, const Values& templ, Offset at) {
    const int width = widthOf(templ);
    const int height = heightOf(templ);
    std::int64_t sum = 0;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            sum += std::abs(valueAt(picture, at.x + i, at.y + j) - valueAt(templ, i, j));
        }
    }
    return sum;
}

inline std::int64_t referenceSsdOver(const Values& picture, const Values& templ, Offset at) {
    const int width = widthOf(templ);
    const int height = heightOf(templ);
    std::int64_t sum = 0;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const std::int64_t difference =
                valueAt(picture, at.x + i, at.y + j) - valueAt(templ, i, j);
            sum += difference * difference;
        }
    }
    return sum;
}

inline double referenceZnccOver(const Values& picture, const Values& templ, Offset at) {
    const int width = widthOf(templ);
    const int height = heightOf(templ);
    const double pixels = static_cast<double>(width) * height;
    double patchMean = 0;
    double templateMean = 0;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            patchMean += valueAt(picture, at.x + i, at.y + j);
            templateMean += valueAt(templ, i, j);
        }
    }
    patchMean /= pixels;
    templateMean /= pixels;
    double product = 0;
    double patchSquares = 0;
    double templateSquares = 0;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const double p = valueAt(picture, at.x + i, at.y + j) - patchMean;
            const double t = valueAt(templ, i, j) - templateMean;
            product += p * t;
            patchSquares += p * p;
            templateSquares += t * t;
        }
    }
    if (patchSquares == 0 || templateSquares == 0) {
        return 0;
    }
    return product / std::sqrt(patchSquares * templateSquares);
}

// The sum over the template of picture value times template value at `at`.
inline std::int64_t referenceProductsOver(const Values& picture, const Values& templ, Offset at) {
    const int width = widthOf(templ);
    const int height = heightOf(templ);
    std::int64_t sum = 0;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            sum += std::int64_t{valueAt(picture, at.x + i, at.y + j)} * valueAt(templ, i, j);
        }
    }
    return sum;
}

// One 3 x 3 pass: centre twice, neighbours once, the sum divided by 10 and cut;
// the outer ring kept.
inline Values referenceSmoothed(Values values, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        Values next = values;
        for (int y = 1; y + 1 < heightOf(values); ++y) {
            for (int x = 1; x + 1 < widthOf(values); ++x) {
                int sum = valueAt(values, x, y);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        sum += valueAt(values, x + dx, y + dy);
                    }
                }
                next[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = sum / 10;
            }
        }
        values = std::move(next);
    }
    return values;
}

// What the comparison works on: 255 minus the gray level each pixel shows.
inline Values storedValuesOf(const TBitmap& grayPicture) {
    Values values = uniformValues(grayPicture.Width(), grayPicture.Height(), 0);
    for (int y = 0; y < grayPicture.Height(); ++y) {
        for (int x = 0; x < grayPicture.Width(); ++x) {
            values[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                255 - colorAt(grayPicture, x, y).red;
        }
    }
    return values;
}

// The 40 x 40 block of `values` at (left, top).
inline Values blockOf(const Values& values, int left, int top) {
    Values block;
    for (int y = top; y < top + SearchedSize; ++y) {
        const auto& row = values[static_cast<std::size_t>(y)];
        block.emplace_back(row.begin() + left, row.begin() + left + SearchedSize);
    }
    return block;
}

// `values` with f applied to each.
template <typename F> Values mapped(Values values, F f) {
    for (auto& row : values) {
        for (int& value : row) {
            value = f(value);
        }
    }
    return values;
}

// The kernel's name, for the tests' traces.
inline std::string kernelName(SearchKernel kernel) {
    switch (kernel) {
    case SearchKernel::plain:
        return "plain";
    case SearchKernel::sse2:
        return "SSE2";
    case SearchKernel::avx2:
        return "AVX2";
    case SearchKernel::avx512bw:
        return "AVX-512";
    case SearchKernel::avx512vnni:
        return "AVX-512 VNNI";
    }
    return "?";
}

// The width x height block of `values` at (left, top).
inline Values cropOf(const Values& values, int left, int top, int width, int height) {
    Values crop;
    for (int y = top; y < top + height; ++y) {
        const auto& row = values[static_cast<std::size_t>(y)];
        crop.emplace_back(row.begin() + left, row.begin() + left + width);
    }
    return crop;
}

// Offsets enough to catch a wrong sum anywhere without the cost of all of
// them on a large surface: every offset of the first, middle and last rows
// and of the first and last columns, and 200 more at random. All offsets of a
// small one.
inline std::vector<Offset> sampledOffsets(int across, int down) {
    std::vector<Offset> offsets;
    if (across * down <= 4000) {
        for (int y = 0; y < down; ++y) {
            for (int x = 0; x < across; ++x) {
                offsets.push_back({x, y});
            }
        }
        return offsets;
    }
    for (const int y : {0, down / 2, down - 1}) {
        for (int x = 0; x < across; ++x) {
            offsets.push_back({x, y});
        }
    }
    for (const int x : {0, across - 1}) {
        for (int y = 0; y < down; ++y) {
            offsets.push_back({x, y});
        }
    }
    std::mt19937 random(static_cast<unsigned>(across * 1000 + down));
    std::uniform_int_distribution<int> column(0, across - 1);
    std::uniform_int_distribution<int> row(0, down - 1);
    for (int k = 0; k < 200; ++k) {
        offsets.push_back({column(random), row(random)});
    }
    return offsets;
}

} // namespace niteiru::test
