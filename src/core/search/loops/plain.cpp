// The search's loops in ordinary C++ for any processor, which the compiler
// vectorises as it can.

#include "search/loops/search_loops.h"
#include "search/loops/set_tables.h"

#include <cstddef>
#include <cstdint>

namespace niteiru::search_loops {

namespace plain_set {

// A group count so large, 1073741824, that the 32-bit sums here are in effect never due for
// widening partway.
constexpr int NoWidening = 1 << 30;

// Takes one template pixel at a time against 32 neighbouring picture pixels, so that values[i]
// gathers the sum for the i-th offset of the block.
struct SadVectors {
    using Pixel = std::uint8_t;
    using TemplateValue = std::uint8_t;
    static constexpr int Offsets = 32;
    static constexpr int GroupPixels = 1;
    static constexpr int Rows = 2;
    static constexpr bool SharesLines = true;
    static constexpr int GroupsBetweenWidening = NoWidening;
    struct Sums {
        std::uint32_t values[Offsets];
    };
    using Line = const Pixel*;
    using Group = int;

    static void clear(Sums& sums) {
        for (std::uint32_t& value : sums.values) {
            value = 0;
        }
    }
    // Only the pointer is kept: add reads the 32 pixels from it, which near a row's end relies on
    // the slack after the picture's rows.
    static Line line(const Pixel* at) { return at; }
    static Group group(const TemplateValue* at) { return *at; }
    static void add(Sums& sums, Line line, Group value) {
        for (int i = 0; i < Offsets; ++i) {
            // Group is a signed int so that this can go below zero: picture 50 against template
            // 200 gives -150, added as 150.
            const int difference = line[i] - value;
            sums.values[i] += static_cast<std::uint32_t>(difference < 0 ? -difference : difference);
        }
    }
    // A count below 32 leaves the surplus sums unwritten, so a short last block does not run past
    // its place in the output.
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        for (int i = 0; i < count; ++i) {
            out[i] = sums.values[i];
        }
    }
};

struct ProductVectors {
    using Pixel = std::uint8_t;
    using TemplateValue = std::uint8_t;
    static constexpr int Offsets = 32;
    static constexpr int GroupPixels = 1;
    static constexpr int Rows = 2;
    static constexpr bool SharesLines = true;
    static constexpr int GroupsBetweenWidening = NoWidening;
    struct Sums {
        std::uint32_t values[Offsets];
    };
    using Line = const Pixel*;
    using Group = std::uint32_t;

    static void clear(Sums& sums) {
        for (std::uint32_t& value : sums.values) {
            value = 0;
        }
    }
    static Line line(const Pixel* at) { return at; }
    static Group group(const TemplateValue* at) { return *at; }
    static void add(Sums& sums, Line line, Group value) {
        for (int i = 0; i < Offsets; ++i) {
            // The unsigned Group makes the product unsigned too. One is at most 255 * 255 = 65025,
            // so 66051 such pixels still fit a sum.
            sums.values[i] += line[i] * value;
        }
    }
    static void store(const Sums& sums, std::uint32_t* out, int count) {
        for (int i = 0; i < count; ++i) {
            out[i] = sums.values[i];
        }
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

} // namespace plain_set

// The layout must agree with ProductVectors' byte types and group of one, since SumsJob passes its
// rows as untyped pointers. The extern declaration in set_tables.h lets other files link to this
// const.
const KernelLoops PlainLoops{
    .sadGroupBytes = plain_set::SadVectors::GroupPixels,
    .sadSums = plain_set::sadSums,
    .products = {.groupPixels = 1, .widePicture = false, .wideTemplate = false, .templateBias = 0},
    .productSums = plain_set::productSums,
    .forwardDft = plain_set::forwardDft,
    .inverseDft = plain_set::inverseDft,
};

} // namespace niteiru::search_loops
