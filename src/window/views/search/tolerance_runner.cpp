/*
 * Runs a sweep on its own thread and reports on it from a timer. request starts a run or, while
 * one is going, parks the new sweep; look polls the run, joins its thread once it has ended,
 * starts the parked sweep and then hands out the result. A run is replaced only after its join.
 */
#include "search/tolerance_runner.h"

#include "application.h"

namespace niteiru {

namespace {

// How often the interface looks at a running sweep, in milliseconds: often
// enough for the progress bar to move smoothly.
constexpr int LookInterval = 25;

} // namespace

ToleranceRunner::ToleranceRunner(Finished finished, Failed failed, Progressed progressed,
                                 QObject* parent)
    : QObject(parent), m_finished(std::move(finished)), m_failed(std::move(failed)),
      m_progressed(std::move(progressed)) {
    m_look.setInterval(LookInterval);
    connect(&m_look, &QTimer::timeout, this, [this] { look(); });
}

ToleranceRunner::~ToleranceRunner() {
    // The run's thread stops and is joined as the run goes.
    m_run.reset();
}

void ToleranceRunner::request(const TBitmap& picture, const ToleranceSweep& sweep) {
    Request request{picture, sweep};
    if (m_run) {
        // Drops the outcome even if the sweep reaches its end before it notices the stop.
        m_run->wanted = false;
        m_run->thread.request_stop();
        m_waiting = std::move(request);
        return;
    }
    start(std::move(request));
}

void ToleranceRunner::cancel() {
    m_waiting.reset();
    if (m_run) {
        m_run->wanted = false;
        m_run->thread.request_stop();
    }
}

bool ToleranceRunner::busy() const {
    return m_run != nullptr || m_waiting.has_value();
}

void ToleranceRunner::start(Request request) {
    m_run = std::make_unique<Run>();
    m_run->sweep = request.sweep;
    Run& run = *m_run;
    // The thread owns its request, while `run` stays valid because the thread is joined before the
    // Run is destroyed.
    run.thread = std::jthread([&run, request = std::move(request)](std::stop_token stop) {
        try {
            run.result = sweepTolerance(request.picture, request.sweep, stop,
                                        [&run](const ToleranceStep& /*step*/) {
                                            run.done.fetch_add(1, std::memory_order_relaxed);
                                        });
        } catch (...) {
            // An exception that left the thread's function would terminate the program, so it is
            // carried over to look.
            run.failure = std::current_exception();
        }
        // Pairs with the acquire in look: whoever reads true also sees the result and the failure
        // written before.
        run.ended.store(true, std::memory_order_release);
    });
    m_progressed(0, m_run->sweep.steps);
    m_look.start();
}

void ToleranceRunner::look() {
    if (!m_run) {
        m_look.stop();
        return;
    }
    if (m_run->wanted) {
        m_progressed(m_run->done.load(std::memory_order_relaxed), m_run->sweep.steps);
    }
    if (!m_run->ended.load(std::memory_order_acquire)) {
        return;
    }
    m_run->thread.join();
    // Taken out of m_run before the callbacks, so that busy and request no longer count the ended
    // run.
    const std::unique_ptr<Run> ended = std::move(m_run);
    if (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        start(std::move(next));
    } else {
        m_look.stop();
    }
    if (!ended->wanted || ended->result.stopped) {
        return;
    }
    TApplication::invokeHandler([&] {
        if (ended->failure) {
            m_failed();
            std::rethrow_exception(ended->failure);
        }
        m_finished(ended->sweep, ended->result);
    });
}

} // namespace niteiru
