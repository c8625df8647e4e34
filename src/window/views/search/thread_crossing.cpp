/*
 * Tells ThreadSanitizer of hand-overs between threads through one shared address, and leaves empty
 * functions where the sanitizer is off.
 */
#include "search/thread_crossing.h"

#include "thread_sanitizer.h"

#if defined(NITEIRU_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>

extern "C" {
void AnnotateIgnoreReadsBegin(const char* file, int line);
void AnnotateIgnoreReadsEnd(const char* file, int line);
void AnnotateIgnoreWritesBegin(const char* file, int line);
void AnnotateIgnoreWritesEnd(const char* file, int line);
}
#endif

namespace niteiru {

#if defined(NITEIRU_THREAD_SANITIZER)
namespace {
// Only its address matters, as the point where release and acquire meet; no value is kept in it.
char crossing;
} // namespace

void handOver() {
    __tsan_release(&crossing);
}
void takeOver() {
    __tsan_acquire(&crossing);
}
QtTaskMaking::QtTaskMaking() {
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
}
QtTaskMaking::~QtTaskMaking() {
    // Ends in the reverse order of the constructor, so that the two ignores nest.
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
}
#else
void handOver() {}
void takeOver() {}
QtTaskMaking::QtTaskMaking() = default;
QtTaskMaking::~QtTaskMaking() = default;
#endif

} // namespace niteiru
