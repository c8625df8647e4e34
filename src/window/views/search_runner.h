#pragma once

#include "bitmap.h"
#include "offset_search.h"
#include "search_outcome.h"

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
// application's handler, where a failure of the search is reported.
class SearchRunner : public QObject {
    Q_OBJECT

public:
    using Finished = std::function<void(std::shared_ptr<const SearchOutcome>)>;

    explicit SearchRunner(Finished finished, QObject* parent = nullptr);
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
    QFutureWatcher<Result> m_watcher;
    std::optional<Request> m_waiting;
    // From the start of a search to the handing over of its outcome: a
    // search may have ended well before its outcome comes back.
    bool m_running = false;
    // Whether the running search's outcome is still wanted.
    bool m_wanted = false;
};

} // namespace niteiru
