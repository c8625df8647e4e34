#pragma once

// Defines NITEIRU_THREAD_SANITIZER in a build under ThreadSanitizer: GCC says
// so with __SANITIZE_THREAD__, clang through __has_feature.
#if defined(__SANITIZE_THREAD__)
#define NITEIRU_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NITEIRU_THREAD_SANITIZER 1
#endif
#endif
