/*
 * Decides which set of loops a search runs: it asks the processor what it supports and lets an
 * environment variable override the fastest choice. One table of kernels drives both the list of
 * runnable ones and the lookup by name. A request passes from the environment through
 * chooseSearchKernel, which turns a bad name into a complaint rather than an exception, to
 * defaultSearchKernel, which prints that complaint and keeps the answer for the life of the
 * process.
 */
#include "search/search_kernel.h"

#include <array>
#include <cstdlib>
#include <iostream>

namespace niteiru {

namespace {

// Ordered from slowest to fastest: runnableSearchKernels keeps this order and fastestSearchKernel
// relies on it. A kernel left out here can be neither found by name nor picked as the fastest.
constexpr std::array<SearchKernel, 5> EveryKernel = {SearchKernel::plain, SearchKernel::sse2,
                                                     SearchKernel::avx2, SearchKernel::avx512bw,
                                                     SearchKernel::avx512vnni};

#if defined(__x86_64__)
bool hasAvx512Bw() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
           __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
}
#endif

} // namespace

bool searchKernelRuns(SearchKernel kernel) {
    switch (kernel) {
    case SearchKernel::plain:
        return true;
#if defined(__x86_64__)
    // SSE2 belongs to the x86-64 baseline, so there is nothing to ask the processor.
    case SearchKernel::sse2:
        return true;
    case SearchKernel::avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case SearchKernel::avx512bw:
        return hasAvx512Bw();
    case SearchKernel::avx512vnni:
        return hasAvx512Bw() && __builtin_cpu_supports("avx512vnni");
#else
    case SearchKernel::sse2:
    case SearchKernel::avx2:
    case SearchKernel::avx512bw:
    case SearchKernel::avx512vnni:
        return false;
#endif
    }
    return false;
}

std::vector<SearchKernel> runnableSearchKernels() {
    std::vector<SearchKernel> kernels;
    for (const SearchKernel kernel : EveryKernel) {
        if (searchKernelRuns(kernel)) {
            kernels.push_back(kernel);
        }
    }
    return kernels;
}

SearchKernel fastestSearchKernel() {
    // The list is never empty, since plain runs everywhere, so back() has an element to return.
    return runnableSearchKernels().back();
}

std::string_view searchKernelName(SearchKernel kernel) {
    switch (kernel) {
    case SearchKernel::plain:
        return "plain";
    case SearchKernel::sse2:
        return "sse2";
    case SearchKernel::avx2:
        return "avx2";
    case SearchKernel::avx512bw:
        return "avx512bw";
    case SearchKernel::avx512vnni:
        return "avx512vnni";
    }
    return "";
}

std::optional<SearchKernel> searchKernelNamed(std::string_view name) {
    for (const SearchKernel kernel : EveryKernel) {
        // The match is exact and case-sensitive: "avx2" is found, "AVX2" gives nullopt.
        if (searchKernelName(kernel) == name) {
            return kernel;
        }
    }
    return std::nullopt;
}

SearchKernelChoice chooseSearchKernel(const char* requested) {
    const SearchKernel fastest = fastestSearchKernel();
    if (requested == nullptr || *requested == '\0') {
        return {fastest, {}};
    }
    const std::string name(requested);
    const std::string instead =
        ", so the search uses " + std::string(searchKernelName(fastest)) + ".";
    const std::optional<SearchKernel> kernel = searchKernelNamed(name);
    if (!kernel) {
        return {fastest, std::string(SearchKernelVariable) + " names no search kernel, \"" + name +
                             "\" (plain, sse2, avx2, avx512bw or avx512vnni)" + instead};
    }
    if (!searchKernelRuns(*kernel)) {
        return {fastest, std::string(SearchKernelVariable) + " names " + name +
                             ", which this processor cannot run" + instead};
    }
    return {*kernel, {}};
}

SearchKernel defaultSearchKernel() {
    // Initialising a static local is thread-safe, so concurrent first calls still choose and
    // complain once; a later change of the variable has no effect.
    static const SearchKernel chosen = [] {
        const SearchKernelChoice choice = chooseSearchKernel(std::getenv(SearchKernelVariable));
        if (!choice.complaint.empty()) {
            std::cerr << "niteiru: " << choice.complaint << '\n';
        }
        return choice.kernel;
    }();
    return chosen;
}

} // namespace niteiru
