#pragma once

namespace niteiru {

// How work crosses between the interface thread and Qt's thread pool, told to
// ThreadSanitizer. Qt's pool hands a task to a pooled thread, and a future
// hands its end back, under Qt's own locks inside its libraries, which are
// not built for the sanitizer and so are hidden from it: without these calls
// it would take every hand-over for a race. In other builds they are empty.

// What this thread did before happens before what the other thread does
// after its takeOver.
void handOver();
void takeOver();

// While one lives, the task that Qt's pool runs is made: written here and
// read on the pooled thread, both in Qt's code, before the task itself can
// take over, so the sanitizer is not shown this thread's part of it.
class QtTaskMaking {
public:
    QtTaskMaking();
    ~QtTaskMaking();
    QtTaskMaking(const QtTaskMaking&) = delete;
    QtTaskMaking& operator=(const QtTaskMaking&) = delete;
};

} // namespace niteiru
