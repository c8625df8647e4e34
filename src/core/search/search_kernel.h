#pragma once

#include <vector>

namespace niteiru {

// The loops that can work out a search's sums: each gives the same numbers.
// `plain` is ordinary C++ for any processor, which the compiler vectorises as
// it can; the others use the processor's vector instructions on 16, 32 or 64
// bytes at once: its sum of absolute differences over 8 bytes (psadbw) and its
// multiply-add of 16-bit pairs (pmaddwd). The sums of products have no loops
// of their own for SSE2 and take the plain ones there.
enum class SearchKernel { plain, sse2, avx2, avx512bw };

// Whether this build on this processor can run `kernel`.
[[nodiscard]] bool searchKernelRuns(SearchKernel kernel);

// Every kernel that runs here, `plain` first, the fastest last.
[[nodiscard]] std::vector<SearchKernel> runnableSearchKernels();

// The fastest kernel that runs here.
[[nodiscard]] SearchKernel fastestSearchKernel();

} // namespace niteiru
