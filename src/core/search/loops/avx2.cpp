// The search's loops on 32-byte vectors, for processors with AVX2 and FMA.

#include "search/loops/search_loops.h"
#include "search/loops/set_tables.h"

#if defined(__x86_64__)

#include "search/loops/target_region.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

NITEIRU_TARGET_REGION("avx2,fma")

namespace niteiru::search_loops {

namespace avx2_set {

constexpr int NoWidening = 1 << 30;

// psadbw on four 8-byte groups at once: the template's group in all four,
// against the picture read at x0 + i, gives the group's part of offsets
// x0 + i, + 8, + 16 and + 24; eight reads, i = 0 … 7, give 32 offsets.
struct SadVectors {
    using Pixel = std::uint8_t;
    using TemplateValue = std::uint8_t;
    static constexpr int Offsets = 32;
    static constexpr int GroupPixels = 8;
    static constexpr int Rows = 1;
    static constexpr bool SharesLines = true;
    static constexpr int GroupsBetweenWidening = NoWidening;
    struct Sums {
        __m256i values[8];
    };
    struct Line {
        __m256i values[8];
    };
    using Group = __m256i;

    static void clear(Sums& sums) {
        for (__m256i& value : sums.values) {
            value = _mm256_setzero_si256();
        }
    }
    static Line line(const Pixel* at) {
        Line line;
        for (int i = 0; i < 8; ++i) {
            line.values[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i));
        }
        return line;
    }
    static Group group(const TemplateValue* at) {
        std::int64_t bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        return _mm256_set1_epi64x(bytes);
    }
    static void add(Sums& sums, const Line& line, const Group& templ) {
        for (int i = 0; i < 8; ++i) {
            sums.values[i] =
                _mm256_add_epi64(sums.values[i], _mm256_sad_epu8(line.values[i], templ));
        }
    }
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        // Lane l of sum i is offset i + 8 l: two sums' lanes as 32-bit words
        // (i, 0) (i + 1, 0) (i, 1) (i + 1, 1) | (i, 2) (i + 1, 2) (i, 3) (i + 1, 3) …
        __m256i pairs[4];
        for (int i = 0; i < 4; ++i) {
            pairs[i] =
                _mm256_or_si256(sums.values[2 * i], _mm256_slli_epi64(sums.values[2 * i + 1], 32));
        }
        // … then four sums' lanes 0 and 2, and 1 and 3, in each 128-bit half.
        const __m256i low01 = _mm256_unpacklo_epi64(pairs[0], pairs[1]);
        const __m256i low23 = _mm256_unpacklo_epi64(pairs[2], pairs[3]);
        const __m256i high01 = _mm256_unpackhi_epi64(pairs[0], pairs[1]);
        const __m256i high23 = _mm256_unpackhi_epi64(pairs[2], pairs[3]);
        alignas(32) std::uint32_t offsets[32];
        // low01: (0..3, lane 0) | (0..3, lane 2); low23: (4..7, lane 0) | (4..7, lane 2).
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                           _mm256_permute2x128_si256(low01, low23, 0x20));
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets + 8),
                           _mm256_permute2x128_si256(high01, high23, 0x20));
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets + 16),
                           _mm256_permute2x128_si256(low01, low23, 0x31));
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets + 24),
                           _mm256_permute2x128_si256(high01, high23, 0x31));
        std::memcpy(out, offsets, static_cast<std::size_t>(count) * sizeof *out);
    }
};

// pmaddwd on eight 32-bit lanes: a template pair repeated, against the
// picture's words from x0 + c on, gives the pair's part of the even offsets
// x0 … x0 + 14, and from x0 + c + 1 on of the odd ones.
struct ProductVectors {
    using Pixel = std::uint16_t;
    using TemplateValue = std::uint16_t;
    static constexpr int Offsets = 16;
    static constexpr int GroupPixels = 2;
    static constexpr int Rows = 4;
    static constexpr bool SharesLines = true;
    static constexpr int GroupsBetweenWidening = NoWidening;
    struct Sums {
        __m256i even;
        __m256i odd;
    };
    struct Line {
        __m256i at;
        __m256i next;
    };
    using Group = __m256i;

    static void clear(Sums& sums) { sums.even = sums.odd = _mm256_setzero_si256(); }
    static Line line(const Pixel* at) {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1))};
    }
    static Group group(const TemplateValue* at) {
        std::int32_t pair;
        std::memcpy(&pair, at, sizeof pair);
        return _mm256_set1_epi32(pair);
    }
    static void add(Sums& sums, const Line& line, const Group& pair) {
        sums.even = _mm256_add_epi32(sums.even, _mm256_madd_epi16(line.at, pair));
        sums.odd = _mm256_add_epi32(sums.odd, _mm256_madd_epi16(line.next, pair));
    }
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        // Offsets 0 … 3 | 8 … 11, and 4 … 7 | 12 … 15.
        const __m256i low = _mm256_unpacklo_epi32(sums.even, sums.odd);
        const __m256i high = _mm256_unpackhi_epi32(sums.even, sums.odd);
        alignas(32) std::uint32_t offsets[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                           _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets + 8),
                           _mm256_permute2x128_si256(low, high, 0x31));
        std::memcpy(out, offsets, static_cast<std::size_t>(count) * sizeof *out);
    }
};

using Doubles = double __attribute__((vector_size(32)));

#include "search/loops/generic_dft.h"
#include "search/loops/generic_sums.h"

void sadSums(const SumsJob& job) {
    everySum<SadVectors>(job);
}

void productSums(const SumsJob& job) {
    everySum<ProductVectors>(job);
}

} // namespace avx2_set

} // namespace niteiru::search_loops

NITEIRU_END_TARGET_REGION

namespace niteiru::search_loops {

const KernelLoops Avx2Loops{
    .sadGroupBytes = avx2_set::SadVectors::GroupPixels,
    .sadSums = avx2_set::sadSums,
    .products = {.groupPixels = 2, .widePicture = true, .wideTemplate = true, .templateBias = 0},
    .productSums = avx2_set::productSums,
    .forwardDft = avx2_set::forwardDft,
    .inverseDft = avx2_set::inverseDft,
};

} // namespace niteiru::search_loops

#endif
