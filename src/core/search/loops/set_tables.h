#pragma once

// The loops of each instruction set, each defined in that set's own file.

#include "search/loops/search_loops.h"

namespace niteiru::search_loops {

extern const KernelLoops PlainLoops;
#if defined(__x86_64__)
extern const KernelLoops Sse2Loops;
extern const KernelLoops Avx2Loops;
extern const KernelLoops Avx512BwLoops;
extern const KernelLoops Avx512VnniLoops;
#endif

} // namespace niteiru::search_loops
