#pragma once

// What the search's loops for one instruction set do, and the table through
// which the rest of the search reaches them. Each set's loops are compiled
// from the same sources (generic_sums.h, generic_dft.h) in a file of their
// own, with the set's vector operations beneath them (plain.cpp, sse2.cpp,
// avx2.cpp, avx512.cpp).

#include "search/search_kernel.h"

#include <cstddef>
#include <cstdint>

namespace niteiru::search_loops {

// Sums over a template's pixels, for some offset rows of a search: for each
// offset (x, y), the sum over template rows r < templateRows and columns c <
// groups * group width of f(picture(x + c, y + r), template(c, r)), f the
// absolute difference or the product. The picture's rows are followed by
// enough slack for the loops to read past their end; the template's rows are
// padded to whole groups as the loops' layout says.
struct SumsJob {
    // Row 0 of the picture's values (bytes, or 16-bit words where the layout
    // says so) and the values from one row to the next.
    const void* picture = nullptr;
    std::ptrdiff_t pictureStride = 0;
    // Row 0 of the template as the layout has it, and its values from one row
    // to the next.
    const void* templ = nullptr;
    std::ptrdiff_t templateStride = 0;
    int groups = 0;
    int templateRows = 0;
    // Offsets 0 … across - 1 of offset rows firstRow … endRow - 1; offset row
    // y's sums go to sums + (y - firstRow) * across. Every sum fits 32 bits.
    int across = 0;
    int firstRow = 0;
    int endRow = 0;
    std::uint32_t* sums = nullptr;
};

// How the picture and the template reach a kernel's sums of products.
struct ProductLayout {
    // Template values in a group, which the template's rows are padded to
    // with zeros.
    int groupPixels = 1;
    // The picture as 16-bit words rather than bytes.
    bool widePicture = false;
    // The template as 16-bit words, or as bytes.
    bool wideTemplate = false;
    // What each template value has taken from it (as a byte, modulo 256):
    // the loops then give the sums of picture value times (template value -
    // bias), and the caller adds back bias times the patch's sum.
    int templateBias = 0;
};

// One transform of a power-of-two length along the rows of an array of
// complex numbers held as a real and an imaginary part, for many columns at
// once: row k of column c at re[k * stride + c].
struct DftJob {
    double* re = nullptr;
    double* im = nullptr;
    std::ptrdiff_t stride = 0;
    // Columns 0 … columns - 1, a multiple of DftBlockColumns.
    int columns = 0;
    // The length, a power of two from 2 up, and exp(-2 pi i k / length) for
    // k < length / 2.
    int length = 0;
    const double* cosines = nullptr;
    const double* sines = nullptr;
};

// The columns a transform takes at once.
inline constexpr int DftBlockColumns = 8;

struct KernelLoops {
    // The template's rows are padded with zeros to whole groups of this many
    // bytes; the caller takes the padding's part from the sums.
    int sadGroupBytes = 1;
    void (*sadSums)(const SumsJob& job) = nullptr;
    ProductLayout products;
    void (*productSums)(const SumsJob& job) = nullptr;
    // From natural order to the order of reversed bits, and back: with the
    // inverse, the forward transform's sum over k of x_k exp(-2 pi i jk / n)
    // becomes n x_j again.
    void (*forwardDft)(const DftJob& job) = nullptr;
    void (*inverseDft)(const DftJob& job) = nullptr;
};

// The loops of `kernel`, which the caller has made sure run here.
[[nodiscard]] const KernelLoops& kernelLoops(SearchKernel kernel);

} // namespace niteiru::search_loops
