#include "search/product_sums.h"

#include "instruction_sets.h"
#include "tiles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define NITEIRU_PRODUCT_VECTORS 1
#else
#define NITEIRU_PRODUCT_VECTORS 0
#endif

namespace niteiru {

namespace {

constexpr int Pairs = TileSize / 2;

// The offset rows are worked out in bands of this many, so that what a band
// reads stays in the nearest cache and what it writes is small.
constexpr int BandRows = 8;

// Offset rows firstRow … firstRow + rows - 1 of a search, whose sums go into
// `sums` row by row.
struct ProductJob {
    const std::uint8_t* picture;
    std::ptrdiff_t stride;
    const std::uint8_t* templ;
    // The template's pairs of neighbouring values, t[c] in the low half.
    const std::int32_t* pairs;
    int across;
    int firstRow;
    int rows;
    std::uint32_t* sums;
};

// Every offset of an offset row at once, template pixel by template pixel, as
// the plain sums of absolute differences go.
NITEIRU_FOR_EACH_INSTRUCTION_SET
void plainBand(const ProductJob& job) {
    const auto across = static_cast<std::size_t>(job.across);
    for (int k = 0; k < job.rows; ++k) {
        const int y = job.firstRow + k;
        std::uint32_t* sums = job.sums + static_cast<std::size_t>(k) * across;
        std::memset(sums, 0, across * sizeof *sums);
        for (int row = 0; row < TileSize; ++row) {
            const std::uint8_t* line = job.picture + (y + row) * job.stride;
            const std::uint8_t* templ = job.templ + row * TileSize;
            for (int column = 0; column < TileSize; ++column) {
                const std::uint32_t value = templ[column];
                const std::uint8_t* pixels = line + column;
                for (std::size_t x = 0; x < across; ++x) {
                    sums[x] += pixels[x] * value;
                }
            }
        }
    }
}

#if NITEIRU_PRODUCT_VECTORS

// The vector loops widen the picture's values to 16 bits as they read them,
// multiply them with the template's and add neighbouring products in pairs
// (pmaddwd): against a template pair (t[c], t[c + 1]) repeated, the values
// from x0 + c on give in each 32-bit lane l the pair of offset x0 + 2l, and
// those from x0 + c + 1 on the pair of offset x0 + 2l + 1. A unit of L lanes
// thus takes the 2L offsets from x0 on, each lane's sum one offset's sum.
template <std::size_t Lanes>
void storeInterleaved(const ProductJob& job, int x0, int y,
                      const std::array<std::uint32_t, Lanes>& even,
                      const std::array<std::uint32_t, Lanes>& odd) {
    std::uint32_t* row = job.sums + static_cast<std::size_t>(y - job.firstRow) *
                                        static_cast<std::size_t>(job.across);
    for (std::size_t l = 0; l < Lanes; ++l) {
        const int x = x0 + 2 * static_cast<int>(l);
        if (x < job.across) {
            row[x] = even[l];
        }
        if (x + 1 < job.across) {
            row[x + 1] = odd[l];
        }
    }
}

// As with the sums of absolute differences, picture line y + t is template
// row t - j of offset row y + j, and each line is read once for a unit's Rows
// offset rows; `Every` says that line t has a template row for every one.
__attribute__((target("avx2"), always_inline)) inline __m256i
widenedAvx2(const std::uint8_t* bytes) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

template <int Rows> struct Avx2Products {
    __m256i even[Rows];
    __m256i odd[Rows];
};

template <int Rows, bool Every>
__attribute__((target("avx2"), always_inline)) inline void
addLineAvx2(Avx2Products<Rows>& sums, const ProductJob& job, int x0, int y, int t) {
    const std::uint8_t* line = job.picture + (y + t) * job.stride + x0;
    for (int c = 0; c < TileSize; c += 2) {
        const __m256i even = widenedAvx2(line + c);
        const __m256i odd = widenedAvx2(line + c + 1);
#pragma GCC unroll 16
        for (int j = 0; j < Rows; ++j) {
            const int row = t - j;
            if (!Every && (row < 0 || row >= TileSize)) {
                continue;
            }
            const __m256i pair = _mm256_set1_epi32(job.pairs[row * Pairs + c / 2]);
            sums.even[j] = _mm256_add_epi32(sums.even[j], _mm256_madd_epi16(even, pair));
            sums.odd[j] = _mm256_add_epi32(sums.odd[j], _mm256_madd_epi16(odd, pair));
        }
    }
}

template <int Rows>
__attribute__((target("avx2"))) void avx2Unit(const ProductJob& job, int x0, int y) {
    Avx2Products<Rows> sums;
    for (int j = 0; j < Rows; ++j) {
        sums.even[j] = sums.odd[j] = _mm256_setzero_si256();
    }
    int t = 0;
    for (; t < Rows - 1; ++t) {
        addLineAvx2<Rows, false>(sums, job, x0, y, t);
    }
    for (; t < TileSize; ++t) {
        addLineAvx2<Rows, true>(sums, job, x0, y, t);
    }
    for (; t < TileSize + Rows - 1; ++t) {
        addLineAvx2<Rows, false>(sums, job, x0, y, t);
    }
    for (int j = 0; j < Rows; ++j) {
        std::array<std::uint32_t, 8> even;
        std::array<std::uint32_t, 8> odd;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(even.data()), sums.even[j]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(odd.data()), sums.odd[j]);
        storeInterleaved<8>(job, x0, y + j, even, odd);
    }
}

__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i
widenedAvx512(const std::uint8_t* bytes) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)));
}

template <int Rows> struct Avx512Products {
    __m512i even[Rows];
    __m512i odd[Rows];
};

template <int Rows, bool Every>
__attribute__((target("avx512f,avx512bw"), always_inline)) inline void
addLineAvx512(Avx512Products<Rows>& sums, const ProductJob& job, int x0, int y, int t) {
    const std::uint8_t* line = job.picture + (y + t) * job.stride + x0;
    for (int c = 0; c < TileSize; c += 2) {
        const __m512i even = widenedAvx512(line + c);
        const __m512i odd = widenedAvx512(line + c + 1);
#pragma GCC unroll 16
        for (int j = 0; j < Rows; ++j) {
            const int row = t - j;
            if (!Every && (row < 0 || row >= TileSize)) {
                continue;
            }
            const __m512i pair = _mm512_set1_epi32(job.pairs[row * Pairs + c / 2]);
            sums.even[j] = _mm512_add_epi32(sums.even[j], _mm512_madd_epi16(even, pair));
            sums.odd[j] = _mm512_add_epi32(sums.odd[j], _mm512_madd_epi16(odd, pair));
        }
    }
}

template <int Rows>
__attribute__((target("avx512f,avx512bw"))) void avx512Unit(const ProductJob& job, int x0, int y) {
    Avx512Products<Rows> sums;
    for (int j = 0; j < Rows; ++j) {
        sums.even[j] = sums.odd[j] = _mm512_setzero_si512();
    }
    int t = 0;
    for (; t < Rows - 1; ++t) {
        addLineAvx512<Rows, false>(sums, job, x0, y, t);
    }
    for (; t < TileSize; ++t) {
        addLineAvx512<Rows, true>(sums, job, x0, y, t);
    }
    for (; t < TileSize + Rows - 1; ++t) {
        addLineAvx512<Rows, false>(sums, job, x0, y, t);
    }
    for (int j = 0; j < Rows; ++j) {
        std::array<std::uint32_t, 16> even;
        std::array<std::uint32_t, 16> odd;
        _mm512_storeu_si512(even.data(), sums.even[j]);
        _mm512_storeu_si512(odd.data(), sums.odd[j]);
        storeInterleaved<16>(job, x0, y + j, even, odd);
    }
}

using UnitLoop = void (*)(const ProductJob& job, int x0, int y);

template <int Lanes, int Rows>
void vectorBand(const ProductJob& job, UnitLoop rowsAtOnce, UnitLoop oneRow) {
    for (int x0 = 0; x0 < job.across; x0 += 2 * Lanes) {
        int y = job.firstRow;
        for (; y + Rows <= job.firstRow + job.rows; y += Rows) {
            rowsAtOnce(job, x0, y);
        }
        for (; y < job.firstRow + job.rows; ++y) {
            oneRow(job, x0, y);
        }
    }
}

// As many offset rows as leave the accumulators registers, found by trying.
constexpr int Avx2Rows = 4;
constexpr int Avx512Rows = 8;

#endif

void productBand(const ProductJob& job, SearchKernel kernel) {
    switch (kernel) {
#if NITEIRU_PRODUCT_VECTORS
    case SearchKernel::avx2:
        vectorBand<8, Avx2Rows>(job, avx2Unit<Avx2Rows>, avx2Unit<1>);
        return;
    case SearchKernel::avx512bw:
        vectorBand<16, Avx512Rows>(job, avx512Unit<Avx512Rows>, avx512Unit<1>);
        return;
#endif
    default:
        plainBand(job);
        return;
    }
}

// The sums of a window of 40 x 40 values at every offset of an offset row,
// from the sums of its 40 lines in each column: moved down a line for each
// offset row and along a column for each offset.
class PatchWindows {
public:
    explicit PatchWindows(const SearchOperands& operands)
        : m_operands(operands),
          m_columns(static_cast<std::size_t>(operands.across() + TileSize - 1)),
          m_columnSquares(static_cast<std::size_t>(operands.across() + TileSize - 1)),
          m_sums(static_cast<std::size_t>(operands.across())),
          m_squares(static_cast<std::size_t>(operands.across())) {
        for (int y = 0; y < TileSize; ++y) {
            addLine(y, +1);
        }
    }

    // Offset row y: the first, or the one after the last asked for.
    void moveTo(int y) {
        if (y > m_y) {
            addLine(y - 1, -1);
            addLine(y + TileSize - 1, +1);
            m_y = y;
        }
        std::uint32_t sum = 0;
        std::uint32_t squares = 0;
        for (std::size_t x = 0; x < TileSize; ++x) {
            sum += m_columns[x];
            squares += m_columnSquares[x];
        }
        m_sums[0] = sum;
        m_squares[0] = squares;
        for (std::size_t x = 1; x < m_sums.size(); ++x) {
            sum += m_columns[x + TileSize - 1] - m_columns[x - 1];
            squares += m_columnSquares[x + TileSize - 1] - m_columnSquares[x - 1];
            m_sums[x] = sum;
            m_squares[x] = squares;
        }
    }

    [[nodiscard]] const std::uint32_t* sums() const { return m_sums.data(); }
    [[nodiscard]] const std::uint32_t* squares() const { return m_squares.data(); }

private:
    // Adds a picture line to the columns' sums, or takes it away; unsigned
    // arithmetic wraps round and back exactly.
    void addLine(int y, int sign) {
        const std::uint8_t* line = m_operands.picture() + y * m_operands.stride();
        for (std::size_t x = 0; x < m_columns.size(); ++x) {
            const std::uint32_t value = line[x];
            m_columns[x] += static_cast<std::uint32_t>(sign) * value;
            m_columnSquares[x] += static_cast<std::uint32_t>(sign) * value * value;
        }
    }

    const SearchOperands& m_operands;
    int m_y = 0;
    std::vector<std::uint32_t> m_columns;
    std::vector<std::uint32_t> m_columnSquares;
    std::vector<std::uint32_t> m_sums;
    std::vector<std::uint32_t> m_squares;
};

} // namespace

TemplateSums templateSums(const SearchOperands& operands) {
    TemplateSums sums;
    for (int at = 0; at < TileSize * TileSize; ++at) {
        const std::uint32_t value = operands.templ()[at];
        sums.values += value;
        sums.squares += value * value;
    }
    return sums;
}

void forEachProductRow(const SearchOperands& operands, SearchKernel kernel,
                       const std::function<void(const ProductRow&)>& take) {
    std::array<std::int32_t, TileSize * Pairs> pairs;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::uint8_t* values = operands.templ() + 2 * k;
        pairs[k] = values[0] | values[1] << 16;
    }
    const auto across = static_cast<std::size_t>(operands.across());
    std::vector<std::uint32_t> band(BandRows * across);
    PatchWindows windows(operands);
    for (int firstRow = 0; firstRow < operands.down(); firstRow += BandRows) {
        const int rows = std::min(BandRows, operands.down() - firstRow);
        const ProductJob job{operands.picture(),
                             operands.stride(),
                             operands.templ(),
                             pairs.data(),
                             operands.across(),
                             firstRow,
                             rows,
                             band.data()};
        productBand(job, kernel);
        for (int k = 0; k < rows; ++k) {
            windows.moveTo(firstRow + k);
            take({firstRow + k, band.data() + static_cast<std::size_t>(k) * across, windows.sums(),
                  windows.squares()});
        }
    }
}

} // namespace niteiru
