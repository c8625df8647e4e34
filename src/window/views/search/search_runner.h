#pragma once

#include "bitmap.h"
#include "search/offset_search.h"
#include "search/search_outcome.h"

#include <QFutureWatcher>
#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace niteiru {

// Runs searches off the interface thread, one at a time: a search asked for
// while one runs waits, and a newer one takes its place, so that the last
// asked for is the one that ends up shown and none older is shown after it.
// Each outcome is handed over on the interface thread, inside the
// application's handler, where a failure of the search is told and then
// reported.
class SearchRunner : public QObject {
    Q_OBJECT

public:
    using Finished = std::function<void(std::shared_ptr<const SearchOutcome>)>;
    using Failed = std::function<void()>;

    // `finished` takes the outcome of each search still wanted; `failed` is
    // told of each such search that failed, before the error box is.
    SearchRunner(Finished finished, Failed failed, QObject* parent = nullptr);
    // Waits for a search that runs: it reads nothing of this object.
    ~SearchRunner() override;

    // Searches `picture`, a copy, with `settings`.
    void request(const TBitmap& picture, const SearchSettings& settings);
    // Forgets a waiting search; one that runs ends unseen.
    void cancel();

    // Whether a search runs or waits.
    [[nodiscard]] bool busy() const;

private:
    struct Request {
        TBitmap picture;
        SearchSettings settings;
    };
    struct Result {
        std::shared_ptr<const SearchOutcome> outcome;
        std::exception_ptr failure;
    };

    void start(Request request);
    void finish();

    Finished m_finished;
    Failed m_failed;
    QFutureWatcher<Result> m_watcher;
    // Whether a search runs, from its start until its end is handed over:
    // the watcher stops running as soon as the search's thread is done, while
    // its end is still on its way, and a search started then would let the
    // one that waits start after it and be shown last.
    bool m_running = false;
    std::optional<Request> m_waiting;
    // Whether the running search's outcome is still wanted.
    bool m_wanted = false;
};

} // namespace niteiru
