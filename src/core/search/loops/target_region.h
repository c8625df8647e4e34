#pragma once

// Compiles the functions defined between NITEIRU_TARGET_REGION(features) and
// NITEIRU_END_TARGET_REGION for those instruction set features, GCC's and
// clang's names alike ("avx2,fma"): explicit target attributes, which a build
// under ThreadSanitizer keeps, unlike target_clones.

#define NITEIRU_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define NITEIRU_TARGET_REGION(features)                                                            \
    NITEIRU_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define NITEIRU_END_TARGET_REGION _Pragma("clang attribute pop")
#else
#define NITEIRU_TARGET_REGION(features)                                                            \
    _Pragma("GCC push_options") NITEIRU_PRAGMA(GCC target(features))
#define NITEIRU_END_TARGET_REGION _Pragma("GCC pop_options")
#endif
