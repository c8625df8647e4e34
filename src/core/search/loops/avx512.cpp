// The search's loops on 64-byte vectors, for processors with AVX-512's byte
// and word operations, and the sums of products again for those that also
// have its byte dot products (VNNI).

#include "search/loops/search_loops.h"
#include "search/loops/set_tables.h"

#if defined(__x86_64__)

#include "search/loops/target_region.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

NITEIRU_TARGET_REGION("avx2,fma,avx512f,avx512bw,avx512vl")

namespace niteiru::search_loops {

namespace avx512_set {

constexpr int NoWidening = 1 << 30;

// Word w of each 128-bit quarter q of two results, `at` and `next` below, is
// which offset of the 64: the 16-bit sums come back in this order.
inline __m512i everyFirstHalf() {
    return _mm512_setr_epi32(0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23);
}
inline __m512i everySecondHalf() {
    return _mm512_setr_epi32(8, 9, 10, 11, 24, 25, 26, 27, 12, 13, 14, 15, 28, 29, 30, 31);
}

// Where an operation has a form that zeroes the lanes of a mask, that form is
// used with every lane set: the plain forms start from undefined values, which
// GCC 12 warns of.
constexpr __mmask16 EveryLane = 0xFFFF;

// Words 16 half … 16 half + 15 as 32-bit lanes.
inline __m512i widenedHalf(__m512i words, int half) {
    const __m256i part = half == 0 ? _mm512_maskz_extracti64x4_epi64(0xF, words, 0)
                                   : _mm512_maskz_extracti64x4_epi64(0xF, words, 1);
    return _mm512_maskz_cvtepu16_epi32(EveryLane, part);
}

inline __m512i interleavedLow(__m512i a, __m512i b) {
    return _mm512_maskz_unpacklo_epi32(EveryLane, a, b);
}

inline __m512i interleavedHigh(__m512i a, __m512i b) {
    return _mm512_maskz_unpackhi_epi32(EveryLane, a, b);
}

// The sum of the 16 lanes, modulo 2^32.
inline std::uint32_t laneTotal(__m512i lanes) {
    const __m256i half = _mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xF, lanes, 0),
                                          _mm512_maskz_extracti64x4_epi64(0xF, lanes, 1));
    const __m128i quarter =
        _mm_add_epi32(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
    const __m128i pairs =
        _mm_add_epi32(quarter, _mm_shuffle_epi32(quarter, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m128i total = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(total));
}

// Stores the first `count` of 16 sums.
inline void storeSums(std::uint32_t* out, __m512i sums, int count) {
    if (count <= 0) {
        return;
    }
    const auto mask = static_cast<__mmask16>(count >= 16 ? 0xFFFF : (1U << count) - 1);
    _mm512_mask_storeu_epi32(out, mask, sums);
}

struct SadHalfVectors;

// vdbpsadbw slides: against the template's 4 bytes of a group in every
// 32-bit lane, the picture's 64 bytes from p on give 32 sums of absolute
// differences of 4 bytes, those of offsets p + 16q + {0, 1, 2, 3, 8, 9, 10,
// 11} in quarter q; the bytes from p + 4 on give offsets p + 16q + {4 … 7,
// 12 … 15}. So two reads give a group's part of 64 offsets, in 16-bit sums,
// which are widened to 32 bits before they can overflow. Each template group
// serves four offset rows: with the picture's reads shared among offset rows
// instead, the group's broadcast for each competes with vdbpsadbw itself.
struct SadVectors {
    using Pixel = std::uint8_t;
    using TemplateValue = std::uint8_t;
    static constexpr int Offsets = 64;
    static constexpr int GroupPixels = 4;
    static constexpr int Rows = 4;
    static constexpr bool SharesLines = false;
    // 64 sums of 4 differences, each at most 4 * 255, still fit 16 bits.
    static constexpr int GroupsBetweenWidening = 64;
    using Narrow = SadHalfVectors;
    struct Sums {
        __m512i at;
        __m512i next;
    };
    // Words 0 … 15 of `at` and `next`, and words 16 … 31, widened.
    struct Wide {
        __m512i at[2];
        __m512i next[2];
    };
    struct Line {
        __m512i at;
        __m512i next;
    };
    using Group = __m512i;

    static void clear(Sums& sums) { sums.at = sums.next = _mm512_setzero_si512(); }
    static void clear(Wide& wide) {
        wide.at[0] = wide.at[1] = wide.next[0] = wide.next[1] = _mm512_setzero_si512();
    }
    static Line line(const Pixel* at) {
        return {_mm512_loadu_si512(at), _mm512_loadu_si512(at + 4)};
    }
    static Group group(const TemplateValue* at) {
        std::int32_t bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        return _mm512_set1_epi32(bytes);
    }
    static void add(Sums& sums, const Line& line, const Group& templ) {
        sums.at = _mm512_add_epi16(sums.at, _mm512_dbsad_epu8(templ, line.at, 0xE4));
        sums.next = _mm512_add_epi16(sums.next, _mm512_dbsad_epu8(templ, line.next, 0xE4));
    }
    // A Line's reads one at a time: a group's second read is the next
    // group's first. Read once and kept, rather than once for each, it
    // spares the processor a read across two cache lines, which it takes
    // at about one a cycle, as slow as two vdbpsadbw.
    using Read = __m512i;
    static Read read(const Pixel* at) {
        Read value = _mm512_loadu_si512(at);
        // Kept in a register: otherwise the compiler reads it again for
        // each vdbpsadbw that takes it.
        asm("" : "+v"(value));
        return value;
    }
    static void add(Sums& sums, const Read& at, const Read& next, const Group& templ) {
        add(sums, Line{at, next}, templ);
    }
    static void widen(Wide& wide, Sums& sums) {
        wide.at[0] = _mm512_add_epi32(wide.at[0], widenedHalf(sums.at, 0));
        wide.at[1] = _mm512_add_epi32(wide.at[1], widenedHalf(sums.at, 1));
        wide.next[0] = _mm512_add_epi32(wide.next[0], widenedHalf(sums.next, 0));
        wide.next[1] = _mm512_add_epi32(wide.next[1], widenedHalf(sums.next, 1));
        clear(sums);
    }
    static void store(const Wide& wide, std::uint32_t* out, int count) {
        // Quarters 0 and 1 of the words widened first: offsets 0 … 31.
        for (int half = 0; half < 2; ++half) {
            const __m512i at = wide.at[half];
            const __m512i next = wide.next[half];
            const int first = 32 * half;
            storeSums(out + first, _mm512_permutex2var_epi32(at, everyFirstHalf(), next),
                      count - first);
            storeSums(out + first + 16, _mm512_permutex2var_epi32(at, everySecondHalf(), next),
                      count - first - 16);
        }
    }
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        store(Wide{{widenedHalf(sums.at, 0), widenedHalf(sums.at, 1)},
                   {widenedHalf(sums.next, 0), widenedHalf(sums.next, 1)}},
              out, count);
    }
};

// The same on 32-byte vectors, quarters 0 and 1 of SadVectors' sums, for the
// last 32 offsets of a row or fewer: half the lanes of a whole unit, which
// pays where a processor issues 32-byte operations faster than 64-byte ones.
struct SadHalfVectors {
    using Pixel = std::uint8_t;
    using TemplateValue = std::uint8_t;
    static constexpr int Offsets = 32;
    static constexpr int GroupPixels = SadVectors::GroupPixels;
    static constexpr int Rows = SadVectors::Rows;
    static constexpr bool SharesLines = SadVectors::SharesLines;
    static constexpr int GroupsBetweenWidening = SadVectors::GroupsBetweenWidening;
    struct Sums {
        __m256i at;
        __m256i next;
    };
    struct Wide {
        __m512i at;
        __m512i next;
    };
    struct Line {
        __m256i at;
        __m256i next;
    };
    using Group = __m256i;

    static void clear(Sums& sums) { sums.at = sums.next = _mm256_setzero_si256(); }
    static void clear(Wide& wide) { wide.at = wide.next = _mm512_setzero_si512(); }
    static Line line(const Pixel* at) {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 4))};
    }
    static Group group(const TemplateValue* at) {
        std::int32_t bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        return _mm256_set1_epi32(bytes);
    }
    static void add(Sums& sums, const Line& line, const Group& templ) {
        sums.at = _mm256_add_epi16(sums.at, _mm256_dbsad_epu8(templ, line.at, 0xE4));
        sums.next = _mm256_add_epi16(sums.next, _mm256_dbsad_epu8(templ, line.next, 0xE4));
    }
    static void widen(Wide& wide, Sums& sums) {
        wide.at = _mm512_add_epi32(wide.at, _mm512_maskz_cvtepu16_epi32(EveryLane, sums.at));
        wide.next = _mm512_add_epi32(wide.next, _mm512_maskz_cvtepu16_epi32(EveryLane, sums.next));
        clear(sums);
    }
    static void store(const Wide& wide, std::uint32_t* out, int count) {
        SadVectors::Wide whole;
        SadVectors::clear(whole);
        whole.at[0] = wide.at;
        whole.next[0] = wide.next;
        SadVectors::store(whole, out, count);
    }
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        store(Wide{_mm512_maskz_cvtepu16_epi32(EveryLane, sums.at),
                   _mm512_maskz_cvtepu16_epi32(EveryLane, sums.next)},
              out, count);
    }
};

// pmaddwd on sixteen 32-bit lanes: a template pair repeated, against the
// picture's words from x0 + c on, gives the pair's part of the even offsets
// x0 … x0 + 30, and from x0 + c + 1 on of the odd ones.
struct ProductVectors {
    using Pixel = std::uint16_t;
    using TemplateValue = std::uint16_t;
    static constexpr int Offsets = 32;
    static constexpr int GroupPixels = 2;
    static constexpr int Rows = 8;
    static constexpr bool SharesLines = true;
    static constexpr int GroupsBetweenWidening = NoWidening;
    struct Sums {
        __m512i even;
        __m512i odd;
    };
    struct Line {
        __m512i at;
        __m512i next;
    };
    using Group = __m512i;

    static void clear(Sums& sums) { sums.even = sums.odd = _mm512_setzero_si512(); }
    static Line line(const Pixel* at) {
        return {_mm512_loadu_si512(at), _mm512_loadu_si512(at + 1)};
    }
    static Group group(const TemplateValue* at) {
        std::int32_t pair;
        std::memcpy(&pair, at, sizeof pair);
        return _mm512_set1_epi32(pair);
    }
    static void add(Sums& sums, const Line& line, const Group& pair) {
        sums.even = _mm512_add_epi32(sums.even, _mm512_madd_epi16(line.at, pair));
        sums.odd = _mm512_add_epi32(sums.odd, _mm512_madd_epi16(line.next, pair));
    }
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        // In quarter q: offsets 8q … 8q + 3, and 8q + 4 … 8q + 7.
        const __m512i low = interleavedLow(sums.even, sums.odd);
        const __m512i high = interleavedHigh(sums.even, sums.odd);
        storeSums(out, _mm512_permutex2var_epi32(low, everyFirstHalf(), high), count);
        storeSums(out + 16, _mm512_permutex2var_epi32(low, everySecondHalf(), high), count - 16);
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

} // namespace avx512_set

} // namespace niteiru::search_loops

NITEIRU_END_TARGET_REGION

NITEIRU_TARGET_REGION("avx2,fma,avx512f,avx512bw,avx512vl,avx512vnni")

namespace niteiru::search_loops {

namespace avx512_vnni_set {

struct ProductHalfVectors;

// vpdpbusd multiplies four unsigned bytes by four signed ones and adds the
// four products to a 32-bit lane. The template's values less 128 make the
// signed bytes; against a group of four repeated, the picture's 64 bytes from
// x0 + c + k on give the group's part of offsets x0 + k, x0 + k + 4, … x0 + k
// + 60: four reads, k = 0 … 3, give 64 offsets.
struct ProductVectors {
    using Pixel = std::uint8_t;
    using TemplateValue = std::uint8_t;
    static constexpr int Offsets = 64;
    static constexpr int GroupPixels = 4;
    static constexpr int Rows = 4;
    static constexpr bool SharesLines = true;
    static constexpr int GroupsBetweenWidening = 1 << 30;
    using Narrow = ProductHalfVectors;
    static constexpr int ColumnOffsets = 4;
    struct Sums {
        __m512i values[4];
    };
    struct Line {
        __m512i values[4];
    };
    using Group = __m512i;

    static void clear(Sums& sums) {
        for (__m512i& value : sums.values) {
            value = _mm512_setzero_si512();
        }
    }
    static Line line(const Pixel* at) {
        return {{_mm512_loadu_si512(at), _mm512_loadu_si512(at + 1), _mm512_loadu_si512(at + 2),
                 _mm512_loadu_si512(at + 3)}};
    }
    static Group group(const TemplateValue* at) {
        std::int32_t bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        return _mm512_set1_epi32(bytes);
    }
    static void add(Sums& sums, const Line& line, const Group& templ) {
        for (int k = 0; k < 4; ++k) {
            sums.values[k] = _mm512_dpbusd_epi32(sums.values[k], line.values[k], templ);
        }
    }

    // Offsets x0 … x0 + count - 1 of every offset row, count at most
    // ColumnOffsets: each template row against the picture's row beneath it,
    // 64 bytes at a time, and the lanes added up at the end. The template's
    // padding is zeros, and the masked reads take nothing past it.
    static void columnSums(const SumsJob& job, int x0, int count) {
        const auto* picture = static_cast<const std::uint8_t*>(job.picture);
        const auto* templ = static_cast<const std::uint8_t*>(job.templ);
        const int width = job.groups * GroupPixels;
        for (int y = job.firstRow; y < job.endRow; ++y) {
            __m512i sums[ColumnOffsets];
            for (__m512i& sum : sums) {
                sum = _mm512_setzero_si512();
            }
            for (int row = 0; row < job.templateRows; ++row) {
                const std::uint8_t* line = picture + (y + row) * job.pictureStride + x0;
                const std::uint8_t* values = templ + row * job.templateStride;
                for (int column = 0; column < width; column += 64) {
                    const int left = width - column;
                    const __mmask64 mask = left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
                    const __m512i templateBytes = _mm512_maskz_loadu_epi8(mask, values + column);
                    for (int k = 0; k < count; ++k) {
                        sums[k] = _mm512_dpbusd_epi32(
                            sums[k], _mm512_maskz_loadu_epi8(mask, line + column + k),
                            templateBytes);
                    }
                }
            }
            std::uint32_t* out = job.sums + (y - job.firstRow) * job.across + x0;
            for (int k = 0; k < count; ++k) {
                out[k] = avx512_set::laneTotal(sums[k]);
            }
        }
    }

    static void store(const Sums& sums, std::uint32_t* out, int count) {
        // Lane l of sum k is offset 4l + k. Interleaved in pairs, then in
        // fours: r[i] holds offsets 16q + 4i … 16q + 4i + 3 in quarter q.
        const __m512i* s = sums.values;
        using avx512_set::EveryLane;
        const __m512i low01 = avx512_set::interleavedLow(s[0], s[1]);
        const __m512i low23 = avx512_set::interleavedLow(s[2], s[3]);
        const __m512i high01 = avx512_set::interleavedHigh(s[0], s[1]);
        const __m512i high23 = avx512_set::interleavedHigh(s[2], s[3]);
        constexpr __mmask8 EveryPair = 0xFF;
        const __m512i r[4] = {_mm512_maskz_unpacklo_epi64(EveryPair, low01, low23),
                              _mm512_maskz_unpackhi_epi64(EveryPair, low01, low23),
                              _mm512_maskz_unpacklo_epi64(EveryPair, high01, high23),
                              _mm512_maskz_unpackhi_epi64(EveryPair, high01, high23)};
        // Quarters 0 and 1 of two of them, and quarters 2 and 3.
        const __m512i quarters01[2] = {
            _mm512_maskz_shuffle_i32x4(EveryLane, r[0], r[1], _MM_SHUFFLE(1, 0, 1, 0)),
            _mm512_maskz_shuffle_i32x4(EveryLane, r[0], r[1], _MM_SHUFFLE(3, 2, 3, 2))};
        const __m512i quarters23[2] = {
            _mm512_maskz_shuffle_i32x4(EveryLane, r[2], r[3], _MM_SHUFFLE(1, 0, 1, 0)),
            _mm512_maskz_shuffle_i32x4(EveryLane, r[2], r[3], _MM_SHUFFLE(3, 2, 3, 2))};
        for (int half = 0; half < 2; ++half) {
            const int first = 32 * half;
            avx512_set::storeSums(out + first,
                                  _mm512_maskz_shuffle_i32x4(EveryLane, quarters01[half],
                                                             quarters23[half],
                                                             _MM_SHUFFLE(2, 0, 2, 0)),
                                  count - first);
            avx512_set::storeSums(out + first + 16,
                                  _mm512_maskz_shuffle_i32x4(EveryLane, quarters01[half],
                                                             quarters23[half],
                                                             _MM_SHUFFLE(3, 1, 3, 1)),
                                  count - first - 16);
        }
    }
};

// The same on 32-byte vectors, quarters 0 and 1 of ProductVectors' sums, for
// the last 32 offsets of a row or fewer: half the lanes of a whole unit.
struct ProductHalfVectors {
    using Pixel = std::uint8_t;
    using TemplateValue = std::uint8_t;
    static constexpr int Offsets = 32;
    static constexpr int GroupPixels = ProductVectors::GroupPixels;
    static constexpr int Rows = ProductVectors::Rows;
    static constexpr bool SharesLines = ProductVectors::SharesLines;
    static constexpr int GroupsBetweenWidening = ProductVectors::GroupsBetweenWidening;
    struct Sums {
        __m256i values[4];
    };
    struct Line {
        __m256i values[4];
    };
    using Group = __m256i;

    static void clear(Sums& sums) {
        for (__m256i& value : sums.values) {
            value = _mm256_setzero_si256();
        }
    }
    static Line line(const Pixel* at) {
        Line line;
        for (int k = 0; k < 4; ++k) {
            line.values[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k));
        }
        return line;
    }
    static Group group(const TemplateValue* at) {
        std::int32_t bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        return _mm256_set1_epi32(bytes);
    }
    static void add(Sums& sums, const Line& line, const Group& templ) {
        for (int k = 0; k < 4; ++k) {
            sums.values[k] = _mm256_dpbusd_epi32(sums.values[k], line.values[k], templ);
        }
    }
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        ProductVectors::Sums whole;
        for (int k = 0; k < 4; ++k) {
            whole.values[k] =
                _mm512_maskz_inserti64x4(0xF, _mm512_setzero_si512(), sums.values[k], 0);
        }
        ProductVectors::store(whole, out, count);
    }
};

#include "search/loops/generic_sums.h"

// Only the products: the sums of absolute differences are avx512_set's.
void productSums(const SumsJob& job) {
    everySum<ProductVectors>(job);
}

} // namespace avx512_vnni_set

} // namespace niteiru::search_loops

NITEIRU_END_TARGET_REGION

namespace niteiru::search_loops {

const KernelLoops Avx512BwLoops{
    .sadGroupBytes = avx512_set::SadVectors::GroupPixels,
    .sadSums = avx512_set::sadSums,
    .products = {.groupPixels = 2, .widePicture = true, .wideTemplate = true, .templateBias = 0},
    .productSums = avx512_set::productSums,
    .forwardDft = avx512_set::forwardDft,
    .inverseDft = avx512_set::inverseDft,
};

const KernelLoops Avx512VnniLoops{
    .sadGroupBytes = avx512_set::SadVectors::GroupPixels,
    .sadSums = avx512_set::sadSums,
    .products = {.groupPixels = 4,
                 .widePicture = false,
                 .wideTemplate = false,
                 .templateBias = 128},
    .productSums = avx512_vnni_set::productSums,
    .forwardDft = avx512_set::forwardDft,
    .inverseDft = avx512_set::inverseDft,
};

} // namespace niteiru::search_loops

#endif
