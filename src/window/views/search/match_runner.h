#pragma once

#include "search/found_matches.h"

#include <QFutureWatcher>
#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace niteiru {

// Finds matches off the interface thread as SearchRunner searches: one at a
// time, the newest asked for taking the place of one that waits, each
// handed over on the interface thread inside the application's handler,
// where a failure is reported.
class MatchRunner : public QObject {
    Q_OBJECT

public:
    using Finished = std::function<void(std::shared_ptr<const FoundMatches>)>;

    explicit MatchRunner(Finished finished, QObject* parent = nullptr);
    // Waits for the matches being found: it reads nothing of this object.
    ~MatchRunner() override;

    void request(std::shared_ptr<const SearchOutcome> outcome, SearchMeasure measure,
                 double overlapLimit);
    // Forgets what waits; what runs ends unseen.
    void cancel();

    [[nodiscard]] bool busy() const;

private:
    struct Request {
        std::shared_ptr<const SearchOutcome> outcome;
        SearchMeasure measure;
        double overlapLimit;
    };
    struct Result {
        std::shared_ptr<const FoundMatches> found;
        std::exception_ptr failure;
    };

    void start(Request request);
    void finish();

    Finished m_finished;
    QFutureWatcher<Result> m_watcher;
    bool m_running = false;
    std::optional<Request> m_waiting;
    bool m_wanted = false;
};

} // namespace niteiru
