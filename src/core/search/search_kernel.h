#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace niteiru {

// The loops that can work out a search's sums, each compiled from one source
// for its instruction set: each gives the same numbers. `plain` is ordinary
// C++ for any processor, which the compiler vectorises as it can; `sse2`,
// `avx2` and `avx512bw` hold 16, 32 or 64 bytes in a vector and take the sums
// of absolute differences from the processor's own (psadbw, or vdbpsadbw for
// AVX-512, which slides the template along the picture) and the sums of
// products from its multiply-add of 16-bit pairs (pmaddwd); `avx512vnni`
// takes those from its multiply-add of four byte pairs (vpdpbusd) instead.
enum class SearchKernel { plain, sse2, avx2, avx512bw, avx512vnni };

// Whether this build on this processor can run `kernel`.
[[nodiscard]] bool searchKernelRuns(SearchKernel kernel);

// Every kernel that runs here, `plain` first, the fastest last.
[[nodiscard]] std::vector<SearchKernel> runnableSearchKernels();

// The fastest kernel that runs here.
[[nodiscard]] SearchKernel fastestSearchKernel();

// "plain", "sse2", "avx2", "avx512bw" or "avx512vnni".
[[nodiscard]] std::string_view searchKernelName(SearchKernel kernel);

// The kernel of that name, if any.
[[nodiscard]] std::optional<SearchKernel> searchKernelNamed(std::string_view name);

// The environment variable that names the kernel of the default search.
inline constexpr const char* SearchKernelVariable = "NITEIRU_SEARCH_KERNEL";

// What a request for a kernel comes to on this processor.
struct SearchKernelChoice {
    SearchKernel kernel = SearchKernel::plain;
    // Why the request was not followed, as a sentence; empty when it was, or
    // when nothing was asked for.
    std::string complaint;
};

// The kernel named by `requested` when it runs here; otherwise, or for null
// or an empty name, the fastest, with a complaint for a name that is no
// kernel's or a kernel that does not run here.
[[nodiscard]] SearchKernelChoice chooseSearchKernel(const char* requested);

// The kernel of the default search: chosen once, at the first call, from
// NITEIRU_SEARCH_KERNEL; a complaint about it is written to standard error
// once, after "niteiru: ".
[[nodiscard]] SearchKernel defaultSearchKernel();

} // namespace niteiru
