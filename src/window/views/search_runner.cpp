#include "search_runner.h"

#include "application.h"

#include <QtConcurrent/QtConcurrentRun>

namespace niteiru {

SearchRunner::SearchRunner(Finished finished, QObject* parent)
    : QObject(parent), m_finished(std::move(finished)) {
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, [this] { finish(); });
}

SearchRunner::~SearchRunner() {
    m_watcher.waitForFinished();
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
    m_watcher.setFuture(QtConcurrent::run([request = std::move(request)]() -> Result {
        try {
            return {std::make_shared<const SearchOutcome>(
                        searchEveryMeasure(request.picture, request.settings)),
                    nullptr};
        } catch (...) {
            return {nullptr, std::current_exception()};
        }
    }));
}

void SearchRunner::finish() {
    const Result result = m_watcher.result();
    const bool wanted = m_wanted;
    m_running = false;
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
        m_finished(result.outcome);
    });
}

} // namespace niteiru
