#include "search/search_runner.h"

#include "application.h"
#include "search/thread_crossing.h"

#include <QtConcurrent/QtConcurrentRun>

namespace niteiru {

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
