#include "search/search_kernel.h"

namespace niteiru {

bool searchKernelRuns(SearchKernel kernel) {
    switch (kernel) {
    case SearchKernel::plain:
        return true;
#if defined(__x86_64__)
    case SearchKernel::sse2:
        return true;
    case SearchKernel::avx2:
        return __builtin_cpu_supports("avx2");
    case SearchKernel::avx512bw:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
    case SearchKernel::sse2:
    case SearchKernel::avx2:
    case SearchKernel::avx512bw:
        return false;
#endif
    }
    return false;
}

std::vector<SearchKernel> runnableSearchKernels() {
    std::vector<SearchKernel> kernels;
    for (const SearchKernel kernel :
         {SearchKernel::plain, SearchKernel::sse2, SearchKernel::avx2, SearchKernel::avx512bw}) {
        if (searchKernelRuns(kernel)) {
            kernels.push_back(kernel);
        }
    }
    return kernels;
}

SearchKernel fastestSearchKernel() {
    return runnableSearchKernels().back();
}

} // namespace niteiru
