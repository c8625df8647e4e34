// The search's loops on 16-byte vectors, for every x86-64 processor.

#include "search/loops/search_loops.h"
#include "search/loops/set_tables.h"

#if defined(__x86_64__)

#include "search/loops/target_region.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

NITEIRU_TARGET_REGION("sse2")

namespace niteiru::search_loops {

namespace sse2_set {

constexpr int NoWidening = 1 << 30;

// psadbw sums the absolute differences of 8 bytes into each 64-bit half. The
// template's 8 bytes of a group in both halves, against the picture read at
// x0 + i, give group g's part of offsets x0 + i and x0 + i + 8, when the
// picture is read 8g further on: eight reads, i = 0 … 7, give 16 offsets.
struct SadVectors {
    using Pixel = std::uint8_t;
    using TemplateValue = std::uint8_t;
    static constexpr int Offsets = 16;
    static constexpr int GroupPixels = 8;
    static constexpr int Rows = 1;
    static constexpr bool SharesLines = true;
    static constexpr int GroupsBetweenWidening = NoWidening;
    struct Sums {
        __m128i values[8];
    };
    struct Line {
        __m128i values[8];
    };
    using Group = __m128i;

    static void clear(Sums& sums) {
        for (__m128i& value : sums.values) {
            value = _mm_setzero_si128();
        }
    }
    static Line line(const Pixel* at) {
        Line line;
        for (int i = 0; i < 8; ++i) {
            line.values[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
        }
        return line;
    }
    static Group group(const TemplateValue* at) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
        return _mm_unpacklo_epi64(bytes, bytes);
    }
    static void add(Sums& sums, const Line& line, const Group& templ) {
        for (int i = 0; i < 8; ++i) {
            sums.values[i] = _mm_add_epi64(sums.values[i], _mm_sad_epu8(line.values[i], templ));
        }
    }
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        // Offsets i and i + 8 from each: the low 32 bits of each half.
        alignas(16) std::uint32_t offsets[16];
        for (int i = 0; i < 8; i += 2) {
            // Halves (i, lo) (i, hi) (i + 1, lo) (i + 1, hi) as four words.
            const __m128i pair = _mm_castps_si128(
                _mm_shuffle_ps(_mm_castsi128_ps(sums.values[i]),
                               _mm_castsi128_ps(sums.values[i + 1]), _MM_SHUFFLE(2, 0, 2, 0)));
            alignas(16) std::uint32_t words[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(words), pair);
            offsets[i] = words[0];
            offsets[i + 8] = words[1];
            offsets[i + 1] = words[2];
            offsets[i + 9] = words[3];
        }
        std::memcpy(out, offsets, static_cast<std::size_t>(count) * sizeof *out);
    }
};

// pmaddwd multiplies 16-bit values and adds neighbouring products: against a
// template pair (t[c], t[c + 1]) repeated, the picture's words from x0 + c on
// give the pair's part of offsets x0, x0 + 2, x0 + 4, x0 + 6 in the four
// 32-bit lanes, and those from x0 + c + 1 on the part of the odd offsets.
struct ProductVectors {
    using Pixel = std::uint16_t;
    using TemplateValue = std::uint16_t;
    static constexpr int Offsets = 8;
    static constexpr int GroupPixels = 2;
    static constexpr int Rows = 4;
    static constexpr bool SharesLines = true;
    static constexpr int GroupsBetweenWidening = NoWidening;
    struct Sums {
        __m128i even;
        __m128i odd;
    };
    struct Line {
        __m128i at;
        __m128i next;
    };
    using Group = __m128i;

    static void clear(Sums& sums) { sums.even = sums.odd = _mm_setzero_si128(); }
    static Line line(const Pixel* at) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1))};
    }
    static Group group(const TemplateValue* at) {
        std::int32_t pair;
        std::memcpy(&pair, at, sizeof pair);
        return _mm_set1_epi32(pair);
    }
    static void add(Sums& sums, const Line& line, const Group& pair) {
        sums.even = _mm_add_epi32(sums.even, _mm_madd_epi16(line.at, pair));
        sums.odd = _mm_add_epi32(sums.odd, _mm_madd_epi16(line.next, pair));
    }
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        alignas(16) std::uint32_t offsets[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets),
                        _mm_unpacklo_epi32(sums.even, sums.odd));
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets + 4),
                        _mm_unpackhi_epi32(sums.even, sums.odd));
        std::memcpy(out, offsets, static_cast<std::size_t>(count) * sizeof *out);
    }
};

using Doubles = double __attribute__((vector_size(16)));

#include "search/loops/generic_dft.h"
#include "search/loops/generic_sums.h"

void sadSums(const SumsJob& job) {
    everySum<SadVectors>(job);
}

void productSums(const SumsJob& job) {
    everySum<ProductVectors>(job);
}

} // namespace sse2_set

} // namespace niteiru::search_loops

NITEIRU_END_TARGET_REGION

namespace niteiru::search_loops {

const KernelLoops Sse2Loops{
    .sadGroupBytes = sse2_set::SadVectors::GroupPixels,
    .sadSums = sse2_set::sadSums,
    .products = {.groupPixels = 2, .widePicture = true, .wideTemplate = true, .templateBias = 0},
    .productSums = sse2_set::productSums,
    .forwardDft = sse2_set::forwardDft,
    .inverseDft = sse2_set::inverseDft,
};

} // namespace niteiru::search_loops

#endif
