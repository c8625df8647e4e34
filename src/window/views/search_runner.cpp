#include "search_runner.h"

#include "application.h"
#include "thread_sanitizer.h"

#include <QtConcurrent/QtConcurrentRun>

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

namespace {

// How a search crosses between the threads, told to ThreadSanitizer. Qt's
// thread pool hands a task to a pooled thread, and the future hands its end
// back, under Qt's own locks inside its libraries, which are not built for the
// sanitizer and so are hidden from it: without these calls it would take
// every hand-over for a race. In other builds these are empty.
#if defined(NITEIRU_THREAD_SANITIZER)
char crossing;

// What this thread did before happens before what the other thread does after
// its takeOver.
void handOver() {
    __tsan_release(&crossing);
}
void takeOver() {
    __tsan_acquire(&crossing);
}

// The task that Qt's pool runs is written here and read on the pooled thread,
// both in Qt's code, before the search itself can take over: the sanitizer is
// not shown this thread's part of it.
class QtTaskMaking {
public:
    QtTaskMaking() {
        AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
        AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    }
    ~QtTaskMaking() {
        AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
        AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    }
    QtTaskMaking(const QtTaskMaking&) = delete;
    QtTaskMaking& operator=(const QtTaskMaking&) = delete;
};
#else
void handOver() {}
void takeOver() {}
struct QtTaskMaking {};
#endif

} // namespace

SearchRunner::SearchRunner(Finished finished, Failed failed, QObject* parent)
    : QObject(parent), m_finished(std::move(finished)), m_failed(std::move(failed)) {
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, [this] { finish(); });
}

SearchRunner::~SearchRunner() {
    m_watcher.waitForFinished();
    takeOver();
}

void SearchRunner::request(const TBitmap& picture, const SearchSettings& settings) {
    Request request{picture, settings};
    if (m_running) {
        m_wanted = false;
        m_waiting = std::move(request);
        return;
    }
    start(std::move(request));
}

void SearchRunner::cancel() {
    m_waiting.reset();
    m_wanted = false;
}

bool SearchRunner::busy() const {
    return m_running || m_waiting.has_value();
}

void SearchRunner::start(Request request) {
    m_running = true;
    m_wanted = true;
    handOver();
    QFuture<Result> future;
    {
        [[maybe_unused]] const QtTaskMaking making;
        future = QtConcurrent::run([request = std::move(request)]() -> Result {
            takeOver();
            Result result;
            try {
                result.outcome = std::make_shared<const SearchOutcome>(
                    searchEveryMeasure(request.picture, request.settings, ListedOffsets));
            } catch (...) {
                result.failure = std::current_exception();
            }
            handOver();
            return result;
        });
    }
    m_watcher.setFuture(future);
}

void SearchRunner::finish() {
    m_running = false;
    const Result result = m_watcher.result();
    takeOver();
    const bool wanted = m_wanted;
    if (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        start(std::move(next));
    }
    if (!wanted) {
        return;
    }
    TApplication::invokeHandler([&] {
        if (result.failure) {
            m_failed();
            std::rethrow_exception(result.failure);
        }
        m_finished(result.outcome);
    });
}

} // namespace niteiru
