#include "search/match_runner.h"

#include "application.h"
#include "search/thread_crossing.h"

#include <QtConcurrent/QtConcurrentRun>

namespace niteiru {

MatchRunner::MatchRunner(Finished finished, QObject* parent)
    : QObject(parent), m_finished(std::move(finished)) {
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, [this] { finish(); });
}

MatchRunner::~MatchRunner() {
    m_watcher.waitForFinished();
    takeOver();
}

void MatchRunner::request(std::shared_ptr<const SearchOutcome> outcome, SearchMeasure measure,
                          double overlapLimit) {
    Request request{std::move(outcome), measure, overlapLimit};
    if (m_running) {
        m_wanted = false;
        m_waiting = std::move(request);
        return;
    }
    start(std::move(request));
}

void MatchRunner::cancel() {
    m_waiting.reset();
    m_wanted = false;
}

bool MatchRunner::busy() const {
    return m_running || m_waiting.has_value();
}

void MatchRunner::start(Request request) {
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
                result.found = std::make_shared<const FoundMatches>(
                    findMatches(request.outcome, request.measure, request.overlapLimit));
            } catch (...) {
                result.failure = std::current_exception();
            }
            handOver();
            return result;
        });
    }
    m_watcher.setFuture(future);
}

void MatchRunner::finish() {
    // Its end is handed over: until then a new request waits, so that none
    // older is shown after it.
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
            std::rethrow_exception(result.failure);
        }
        m_finished(result.found);
    });
}

} // namespace niteiru
