#pragma once

#include "bitmap.h"
#include "search/tolerance_sweep.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace niteiru {

// Runs tolerance sweeps on a thread of their own, one at a time: a sweep
// asked for while one runs stops the running one at its next step and waits
// for it to end, a newer one taking its place, so that the last asked for is
// the one that ends up shown. The thread and the interface share only what
// the standard library guards (an atomic count of the steps done and the
// end), which the interface reads at a short interval while a sweep runs.
class ToleranceRunner : public QObject {
    Q_OBJECT

public:
    using Finished = std::function<void(const ToleranceSweep&, const ToleranceSweepResult&)>;
    using Failed = std::function<void()>;
    // `progressed` hears of the steps done of the sweep still wanted.
    using Progressed = std::function<void(int done, int steps)>;

    // `finished` takes each sweep still wanted that ran to its end, on the
    // interface thread inside the application's handler; `failed` is told of
    // each such sweep that failed, before the error box is.
    ToleranceRunner(Finished finished, Failed failed, Progressed progressed,
                    QObject* parent = nullptr);
    // Stops a sweep that runs and waits for its thread.
    ~ToleranceRunner() override;

    // Sweeps `picture`, a copy, as `sweep` says.
    void request(const TBitmap& picture, const ToleranceSweep& sweep);
    // Forgets a waiting sweep and stops the running one unseen.
    void cancel();

    // Whether a sweep runs or waits.
    [[nodiscard]] bool busy() const;

private:
    struct Request {
        TBitmap picture;
        ToleranceSweep sweep;
    };
    // What the sweep's thread writes: the result and a failure before `ended`
    // is set, the count as it goes.
    struct Run {
        ToleranceSweep sweep;
        std::atomic<int> done{0};
        std::atomic<bool> ended{false};
        ToleranceSweepResult result;
        std::exception_ptr failure;
        bool wanted = true;
        std::jthread thread;
    };

    void start(Request request);
    void look();

    Finished m_finished;
    Failed m_failed;
    Progressed m_progressed;
    QTimer m_look;
    std::unique_ptr<Run> m_run;
    std::optional<Request> m_waiting;
};

} // namespace niteiru
