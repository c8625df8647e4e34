/*
 * Picks the constant table of loops for a kernel, returned by reference and never copied.
 */
#include "search/loops/search_loops.h"

#include "search/loops/set_tables.h"

namespace niteiru::search_loops {

const KernelLoops& kernelLoops(SearchKernel kernel) {
    switch (kernel) {
#if defined(__x86_64__)
    case SearchKernel::sse2:
        return Sse2Loops;
    case SearchKernel::avx2:
        return Avx2Loops;
    case SearchKernel::avx512bw:
        return Avx512BwLoops;
    case SearchKernel::avx512vnni:
        return Avx512VnniLoops;
#endif
    // Off x86-64 the cases above are compiled out, so every kernel lands here.
    default:
        return PlainLoops;
    }
}

} // namespace niteiru::search_loops
