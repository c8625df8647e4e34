#pragma once

#include "application.h"
#include "search/thread_crossing.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace niteiru {

// Runs work off the interface thread, one piece at a time: work asked for
// while one runs waits, and newer work takes its place, so that the newest
// asked for is the one that ends up shown and none older is shown after it.
// Each outcome is handed over on the interface thread, inside the
// application's handler, where a failure is told and then reported.
template <typename Request, typename Outcome> class NewestRunner {
public:
    // Runs on a pooled thread: it reads nothing but its request.
    using Work = std::function<Outcome(const Request&)>;
    using Finished = std::function<void(Outcome)>;
    using Failed = std::function<void()>;

    // `finished` takes the outcome of each piece still wanted; `failed`, if
    // given, is told of each such piece that failed, before the error box is.
    NewestRunner(Work work, Finished finished, Failed failed = {})
        : m_work(std::move(work)), m_finished(std::move(finished)), m_failed(std::move(failed)) {
        QObject::connect(&m_watcher, &QFutureWatcher<Result>::finished, &m_watcher,
                         [this] { finish(); });
    }
    // Waits for the work that runs: it reads nothing of this object.
    ~NewestRunner() {
        m_watcher.waitForFinished();
        takeOver();
    }
    NewestRunner(const NewestRunner&) = delete;
    NewestRunner& operator=(const NewestRunner&) = delete;

    void request(Request request) {
        if (m_running) {
            m_wanted = false;
            m_waiting = std::move(request);
            return;
        }
        start(std::move(request));
    }
    // Forgets the work that waits; the work that runs ends unseen.
    void cancel() {
        m_waiting.reset();
        m_wanted = false;
    }

    // Whether work runs or waits.
    [[nodiscard]] bool busy() const { return m_running || m_waiting.has_value(); }

private:
    struct Result {
        Outcome outcome;
        std::exception_ptr failure;
    };

    void start(Request request) {
        m_running = true;
        m_wanted = true;
        handOver();
        QFuture<Result> future;
        {
            [[maybe_unused]] const QtTaskMaking making;
            future = QtConcurrent::run([work = m_work, request = std::move(request)]() -> Result {
                takeOver();
                Result result;
                try {
                    result.outcome = work(request);
                } catch (...) {
                    result.failure = std::current_exception();
                }
                handOver();
                return result;
            });
        }
        m_watcher.setFuture(future);
    }

    void finish() {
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
                if (m_failed) {
                    m_failed();
                }
                std::rethrow_exception(result.failure);
            }
            m_finished(result.outcome);
        });
    }

    Work m_work;
    Finished m_finished;
    Failed m_failed;
    QFutureWatcher<Result> m_watcher;
    // Whether work runs, from its start until its end is handed over: the
    // watcher stops running as soon as the work's thread is done, while its
    // end is still on its way, and work started then would let the work that
    // waits start after it and be shown last.
    bool m_running = false;
    std::optional<Request> m_waiting;
    // Whether the running work's outcome is still wanted.
    bool m_wanted = false;
};

} // namespace niteiru
