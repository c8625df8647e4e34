#pragma once

#include "search/search_kernel.h"
#include "search/search_operands.h"

#include <cstdint>

namespace niteiru {

// The most points the transform of a picture may have, rows times columns,
// each a power of two at least as large as the picture's side.
inline constexpr long long MostDftPoints = 1LL << 22;

// A bound on how far the sums of products that the transforms give may lie
// from the true ones, for a picture and a template of these Euclidean norms
// (the square roots of the sums of their values' squares), whose transform
// has these many columns and rows: three transforms of log2 columns +
// log2 rows radix-2 stages each, and one more for the halves of a real
// transform, in double precision with twiddles correct to 2^-52, the product
// between them, as the error analysis of such products bounds them; twice
// that, to spare.
[[nodiscard]] double dftErrorBound(double pictureNorm, double templateNorm, int columns, int rows);

// The sum over the template's pixels of picture value times template value at
// every offset, worked out through the two-dimensional discrete Fourier
// transform of picture and template in double precision, with the loops of
// `kernel` on up to `threads` threads, and rounded to whole numbers: exactly
// the sums wherever dftErrorBound lies below one half, which holds for every
// picture and template of the program. Nothing where it does not, or where the
// transform would have more than MostDftPoints points: then it returns false
// and leaves `sums` as they were. Offset (x, y)'s sum goes to sums[y * across +
// x].
[[nodiscard]] bool dftProductSums(const SearchOperands& operands, SearchKernel kernel, int threads,
                                  std::uint64_t* sums);

} // namespace niteiru
