#include "search/sad_surface.h"

#include "errors.h"
#include "instruction_sets.h"
#include "search/search_operands.h"
#include "tiles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define NITEIRU_SAD_VECTORS 1
#else
#define NITEIRU_SAD_VECTORS 0
#endif

namespace niteiru {

namespace {

// The offsets (x, y) for x in [0, across) and y in [0, down) of a search,
// whose sums go into `sums` row by row.
struct SadJob {
    const std::uint8_t* picture;
    std::ptrdiff_t stride;
    const std::uint8_t* templ;
    int across;
    int down;
    std::uint32_t* sums;
};

// Every offset of an offset row at once: their sums grow template pixel by
// template pixel along the whole row, a loop the compiler vectorises for any
// processor.
NITEIRU_FOR_EACH_INSTRUCTION_SET
void plainSums(const SadJob& job) {
    const auto across = static_cast<std::size_t>(job.across);
    for (int y = 0; y < job.down; ++y) {
        std::uint32_t* sums = job.sums + static_cast<std::size_t>(y) * across;
        std::memset(sums, 0, across * sizeof *sums);
        for (int row = 0; row < TileSize; ++row) {
            const std::uint8_t* line = job.picture + (y + row) * job.stride;
            const std::uint8_t* templ = job.templ + row * TileSize;
            for (int column = 0; column < TileSize; ++column) {
                const int value = templ[column];
                const std::uint8_t* pixels = line + column;
                for (std::size_t x = 0; x < across; ++x) {
                    sums[x] += static_cast<std::uint32_t>(std::abs(pixels[x] - value));
                }
            }
        }
    }
}

#if NITEIRU_SAD_VECTORS

// The vector loops take a template row of 40 bytes as five groups of 8, the
// unit of psadbw, and work on offsets 8 apart: groups read from a picture row
// at x0 are, one after the other, the groups of offsets x0, x0 + 8, x0 + 16 …
// A vector of L groups (L = 2, 4 or 8) read at x0 + 8i against the template
// row's first four groups, repeated, gives those four groups of offset x0 + 8i
// (and for L = 8 of offset x0 + 8i + 32 too); a vector read at x0 + 32 against
// the last group repeated gives the last group of all L offsets x0 … x0 + 8(L-1).
// Five vectors thus give one template row of L offsets, every byte of them
// used, and never a byte shuffled across lanes. x0 runs through base …
// base + 7, so that together they cover the 8L offsets from base on.
static_assert(TileSize == 40, "the vector loops take a template row as 5 groups of 8 bytes");
constexpr int GroupBytes = 8;
constexpr int LastGroup = 32;

// Writes the sums of offsets x0, x0 + 8 … of offset row y, those on the surface.
template <std::size_t Lanes>
void storeEightApart(const SadJob& job, int x0, int y,
                     const std::array<std::uint32_t, Lanes>& sums) {
    std::uint32_t* row =
        job.sums + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.across);
    for (std::size_t i = 0; i < Lanes; ++i) {
        const int x = x0 + GroupBytes * static_cast<int>(i);
        if (x < job.across) {
            row[x] = sums[i];
        }
    }
}

// Each template row as the vectors of `vectorBytes` that a loop compares with:
// its first four groups repeated to fill 32 bytes or one vector, whichever is
// longer, then its last group repeated to fill one vector. Rows lie `rowBytes`
// apart from a 64-byte boundary on, so that no read of them straddles two
// cache lines.
class RowVectors {
public:
    explicit RowVectors(const std::uint8_t* templ, int vectorBytes)
        : m_rowBytes(std::max(vectorBytes, LastGroup) + vectorBytes) {
        for (int row = 0; row < TileSize; ++row) {
            std::uint8_t* vectors = m_bytes.data() + row * m_rowBytes;
            const std::uint8_t* groups = templ + row * TileSize;
            const int headBytes = m_rowBytes - vectorBytes;
            for (int at = 0; at < headBytes; at += LastGroup) {
                std::memcpy(vectors + at, groups, LastGroup);
            }
            for (int at = headBytes; at < m_rowBytes; at += GroupBytes) {
                std::memcpy(vectors + at, groups + LastGroup, GroupBytes);
            }
        }
    }

    [[nodiscard]] const std::uint8_t* row(int row) const {
        return m_bytes.data() + row * m_rowBytes;
    }

private:
    static constexpr int MostRowBytes = 128;
    int m_rowBytes;
    alignas(64) std::array<std::uint8_t, TileSize * MostRowBytes> m_bytes{};
};

// One unit's sums are built picture line by picture line: line y + t is
// template row t - j of offset row y + j, so that each line is read once for
// all the unit's offset rows (reads that straddle two cache lines, as most of
// these do, go at half the speed of others). Only the first and the last
// Rows - 1 lines lack a template row for some offset rows: `Every` says that
// line t has one for every offset row.

// L = 2: the row's first and second 16 bytes each against their own vector.
template <int Rows> struct Sse2Sums {
    __m128i first[Rows];
    __m128i second[Rows];
    __m128i last[Rows];
};

template <int Rows, bool Every>
__attribute__((target("sse2"), always_inline)) inline void
addLineSse2(Sse2Sums<Rows>& sums, const SadJob& job, const RowVectors& vectors, int x0, int y,
            int t) {
    const std::uint8_t* line = job.picture + (y + t) * job.stride + x0;
    __m128i pixels[5];
    for (int i = 0; i < 5; ++i) {
        pixels[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + GroupBytes * i));
    }
    for (int j = 0; j < Rows; ++j) {
        const int row = t - j;
        if (!Every && (row < 0 || row >= TileSize)) {
            continue;
        }
        const auto* templ = reinterpret_cast<const __m128i*>(vectors.row(row));
        const __m128i front = _mm_load_si128(templ);
        const __m128i back = _mm_load_si128(templ + 1);
        sums.first[j] = _mm_add_epi64(sums.first[j], _mm_sad_epu8(pixels[0], front));
        sums.first[j] = _mm_add_epi64(sums.first[j], _mm_sad_epu8(pixels[2], back));
        sums.second[j] = _mm_add_epi64(sums.second[j], _mm_sad_epu8(pixels[1], front));
        sums.second[j] = _mm_add_epi64(sums.second[j], _mm_sad_epu8(pixels[3], back));
        sums.last[j] =
            _mm_add_epi64(sums.last[j], _mm_sad_epu8(pixels[4], _mm_load_si128(templ + 2)));
    }
}

template <int Rows>
__attribute__((target("sse2"))) void sse2Unit(const SadJob& job, const RowVectors& vectors, int x0,
                                              int y) {
    Sse2Sums<Rows> sums;
    for (int j = 0; j < Rows; ++j) {
        sums.first[j] = sums.second[j] = sums.last[j] = _mm_setzero_si128();
    }
    int t = 0;
    for (; t < Rows - 1; ++t) {
        addLineSse2<Rows, false>(sums, job, vectors, x0, y, t);
    }
    for (; t < TileSize; ++t) {
        addLineSse2<Rows, true>(sums, job, vectors, x0, y, t);
    }
    for (; t < TileSize + Rows - 1; ++t) {
        addLineSse2<Rows, false>(sums, job, vectors, x0, y, t);
    }
    for (int j = 0; j < Rows; ++j) {
        const __m128i total =
            _mm_add_epi64(_mm_add_epi64(_mm_unpacklo_epi64(sums.first[j], sums.second[j]),
                                        _mm_unpackhi_epi64(sums.first[j], sums.second[j])),
                          sums.last[j]);
        std::array<std::uint32_t, 4> words;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words.data()), total);
        storeEightApart<2>(job, x0, y + j, {words[0], words[2]});
    }
}

// L = 4: the row's first 32 bytes against each of four vectors.
template <int Rows> struct Avx2Sums {
    __m256i front[Rows][4];
    __m256i last[Rows];
};

template <int Rows, bool Every>
__attribute__((target("avx2"), always_inline)) inline void
addLineAvx2(Avx2Sums<Rows>& sums, const SadJob& job, const RowVectors& vectors, int x0, int y,
            int t) {
    const std::uint8_t* line = job.picture + (y + t) * job.stride + x0;
    for (int i = 0; i < 5; ++i) {
        const __m256i pixels =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + GroupBytes * i));
        for (int j = 0; j < Rows; ++j) {
            const int row = t - j;
            if (!Every && (row < 0 || row >= TileSize)) {
                continue;
            }
            const auto* templ = reinterpret_cast<const __m256i*>(vectors.row(row));
            __m256i& sum = i < 4 ? sums.front[j][i] : sums.last[j];
            sum = _mm256_add_epi64(sum, _mm256_sad_epu8(pixels, _mm256_load_si256(templ + i / 4)));
        }
    }
}

template <int Rows>
__attribute__((target("avx2"))) void avx2Unit(const SadJob& job, const RowVectors& vectors, int x0,
                                              int y) {
    Avx2Sums<Rows> sums;
    for (int j = 0; j < Rows; ++j) {
        for (__m256i& sum : sums.front[j]) {
            sum = _mm256_setzero_si256();
        }
        sums.last[j] = _mm256_setzero_si256();
    }
    int t = 0;
    for (; t < Rows - 1; ++t) {
        addLineAvx2<Rows, false>(sums, job, vectors, x0, y, t);
    }
    for (; t < TileSize; ++t) {
        addLineAvx2<Rows, true>(sums, job, vectors, x0, y, t);
    }
    for (; t < TileSize + Rows - 1; ++t) {
        addLineAvx2<Rows, false>(sums, job, vectors, x0, y, t);
    }
    for (int j = 0; j < Rows; ++j) {
        const __m256i* front = sums.front[j];
        // Pairs of neighbouring lanes added: offsets 0 and 1 in a, 2 and 3 in b,
        // each 128-bit half holding two of the four lanes' sums.
        const __m256i a = _mm256_add_epi64(_mm256_unpacklo_epi64(front[0], front[1]),
                                           _mm256_unpackhi_epi64(front[0], front[1]));
        const __m256i b = _mm256_add_epi64(_mm256_unpacklo_epi64(front[2], front[3]),
                                           _mm256_unpackhi_epi64(front[2], front[3]));
        const __m256i total =
            _mm256_add_epi64(_mm256_add_epi64(_mm256_permute2x128_si256(a, b, 0x20),
                                              _mm256_permute2x128_si256(a, b, 0x31)),
                             sums.last[j]);
        std::array<std::uint32_t, 8> words;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(words.data()), total);
        storeEightApart<4>(job, x0, y + j, {words[0], words[2], words[4], words[6]});
    }
}

// L = 8: the row's first 32 bytes repeated against each of four vectors, the
// lower half giving offset x0 + 8i and the upper half x0 + 8i + 32.
template <int Rows> struct Avx512Sums {
    __m512i front[Rows][4];
    __m512i last[Rows];
};

template <int Rows, bool Every>
__attribute__((target("avx512f,avx512bw"), always_inline)) inline void
addLineAvx512(Avx512Sums<Rows>& sums, const SadJob& job, const RowVectors& vectors, int x0, int y,
              int t) {
    const std::uint8_t* line = job.picture + (y + t) * job.stride + x0;
    __m512i pixels[5];
    for (int i = 0; i < 5; ++i) {
        pixels[i] = _mm512_loadu_si512(line + GroupBytes * i);
    }
    for (int j = 0; j < Rows; ++j) {
        const int row = t - j;
        if (!Every && (row < 0 || row >= TileSize)) {
            continue;
        }
        const std::uint8_t* templ = vectors.row(row);
        const __m512i head = _mm512_load_si512(templ);
        for (int i = 0; i < 4; ++i) {
            sums.front[j][i] = _mm512_add_epi64(sums.front[j][i], _mm512_sad_epu8(pixels[i], head));
        }
        sums.last[j] = _mm512_add_epi64(sums.last[j],
                                        _mm512_sad_epu8(pixels[4], _mm512_load_si512(templ + 64)));
    }
}

// Where an operation has a form that zeroes the lanes of a mask, that form is
// used with every lane set: the plain forms start from undefined values, which
// GCC 12 warns of.
constexpr __mmask8 EveryLane = 0xFF;

template <int Rows>
__attribute__((target("avx512f,avx512bw"))) void
avx512Unit(const SadJob& job, const RowVectors& vectors, int x0, int y) {
    Avx512Sums<Rows> sums;
    for (int j = 0; j < Rows; ++j) {
        for (__m512i& sum : sums.front[j]) {
            sum = _mm512_setzero_si512();
        }
        sums.last[j] = _mm512_setzero_si512();
    }
    int t = 0;
    for (; t < Rows - 1; ++t) {
        addLineAvx512<Rows, false>(sums, job, vectors, x0, y, t);
    }
    for (; t < TileSize; ++t) {
        addLineAvx512<Rows, true>(sums, job, vectors, x0, y, t);
    }
    for (; t < TileSize + Rows - 1; ++t) {
        addLineAvx512<Rows, false>(sums, job, vectors, x0, y, t);
    }
    // Where the sums of `quarters` below go, to give offsets x0, x0 + 8 … in order.
    const __m512i order = _mm512_setr_epi64(0, 1, 4, 5, 2, 3, 6, 7);
    for (int j = 0; j < Rows; ++j) {
        const __m512i* front = sums.front[j];
        // Pairs of neighbouring lanes added: each 128-bit quarter of a holds a
        // pair of offset 0's and offset 1's (lower half) or of offsets 4 and
        // 5 (upper half); b the same for offsets 2, 3, 6 and 7.
        const __m512i a =
            _mm512_add_epi64(_mm512_maskz_unpacklo_epi64(EveryLane, front[0], front[1]),
                             _mm512_maskz_unpackhi_epi64(EveryLane, front[0], front[1]));
        const __m512i b =
            _mm512_add_epi64(_mm512_maskz_unpacklo_epi64(EveryLane, front[2], front[3]),
                             _mm512_maskz_unpackhi_epi64(EveryLane, front[2], front[3]));
        // Quarters 0 and 1, 2 and 3 added: offsets 0, 1, 4, 5, 2, 3, 6, 7.
        const __m512i quarters =
            _mm512_add_epi64(_mm512_maskz_shuffle_i64x2(EveryLane, a, b, _MM_SHUFFLE(2, 0, 2, 0)),
                             _mm512_maskz_shuffle_i64x2(EveryLane, a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m512i total = _mm512_add_epi64(
            _mm512_maskz_permutexvar_epi64(EveryLane, order, quarters), sums.last[j]);
        std::array<std::uint32_t, 8> words;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(words.data()),
                            _mm512_maskz_cvtepi64_epi32(EveryLane, total));
        storeEightApart<8>(job, x0, y + j, words);
    }
}

// Runs the units over the surface: L offsets 8 apart and Rows offset rows
// each.
using UnitLoop = void (*)(const SadJob& job, const RowVectors& vectors, int x0, int y);

template <int Lanes, int Rows>
void forEachUnit(const SadJob& job, UnitLoop rowsAtOnce, UnitLoop oneRow) {
    constexpr int VectorBytes = GroupBytes * Lanes;
    const RowVectors vectors(job.templ, VectorBytes);
    for (int base = 0; base < job.across; base += VectorBytes) {
        for (int x0 = base; x0 < base + GroupBytes && x0 < job.across; ++x0) {
            int y = 0;
            for (; y + Rows <= job.down; y += Rows) {
                rowsAtOnce(job, vectors, x0, y);
            }
            for (; y < job.down; ++y) {
                oneRow(job, vectors, x0, y);
            }
        }
    }
}

// How many offset rows a unit takes, found by trying: each more shares the
// reads of a picture line further, until the accumulators run out of registers.
constexpr int Sse2Rows = 3;
constexpr int Avx2Rows = 3;
constexpr int Avx512Rows = 4;

void sse2Sums(const SadJob& job) {
    forEachUnit<2, Sse2Rows>(job, sse2Unit<Sse2Rows>, sse2Unit<1>);
}

void avx2Sums(const SadJob& job) {
    forEachUnit<4, Avx2Rows>(job, avx2Unit<Avx2Rows>, avx2Unit<1>);
}

void avx512Sums(const SadJob& job) {
    forEachUnit<8, Avx512Rows>(job, avx512Unit<Avx512Rows>, avx512Unit<1>);
}

#endif

} // namespace

OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ) {
    return sadSurface(picture, templ, fastestSearchKernel());
}

OffsetSurface<std::uint32_t> sadSurface(const TBitmap& picture, const TBitmap& templ,
                                        SearchKernel kernel) {
    const SearchOperands operands(picture, templ);
    if (!searchKernelRuns(kernel)) {
        throw EInvalidGraphicOperation("This processor cannot run the chosen sums");
    }
    OffsetSurface<std::uint32_t> surface(operands.across(), operands.down());
    const SadJob job{operands.picture(), operands.stride(), operands.templ(),
                     operands.across(),  operands.down(),   surface.values().data()};
    switch (kernel) {
    case SearchKernel::plain:
        plainSums(job);
        break;
#if NITEIRU_SAD_VECTORS
    case SearchKernel::sse2:
        sse2Sums(job);
        break;
    case SearchKernel::avx2:
        avx2Sums(job);
        break;
    case SearchKernel::avx512bw:
        avx512Sums(job);
        break;
#else
    default:
        break;
#endif
    }
    return surface;
}

} // namespace niteiru
