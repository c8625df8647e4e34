#pragma once

#include "thread_sanitizer.h"

// The comparison's inner loops are compiled once for each of these x86-64
// instruction sets, and the loader picks the best one that the processor has
// when the program starts. Only plain C++ goes in: the compiler vectorises it
// for each set. GCC names the sets by their x86-64 levels (v4 has AVX-512 with
// byte and word operations, v3 has AVX2), clang by their features. Other
// processors and compilers get the one ordinary build, and so does a build that
// defines NITEIRU_FOR_EACH_INSTRUCTION_SET itself (empty, to try one set alone).
//
// A build under ThreadSanitizer gets the ordinary build too: the loader runs
// the functions that pick a set before the sanitizer's runtime has started,
// and the sanitizer's calls compiled into them crash the program before main.
// AddressSanitizer's runtime is ready by then, so a build under it keeps every
// set and checks the loops that the processor runs in a release build. The
// search's loops for each vector instruction set are chosen by the program
// itself (search_kernel.h) and are there in every build.
#if !defined(NITEIRU_FOR_EACH_INSTRUCTION_SET) && !defined(NITEIRU_THREAD_SANITIZER) &&            \
    defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#if defined(__clang__)
#define NITEIRU_FOR_EACH_INSTRUCTION_SET                                                           \
    __attribute__((target_clones("avx512bw", "avx2", "default")))
#else
#define NITEIRU_FOR_EACH_INSTRUCTION_SET                                                           \
    __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
#endif
#endif

#ifndef NITEIRU_FOR_EACH_INSTRUCTION_SET
#define NITEIRU_FOR_EACH_INSTRUCTION_SET
#endif
