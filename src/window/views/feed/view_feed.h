#pragma once

#include "feed/row_facts.h"
#include "feed/table_facts.h"
#include "row_comparison.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace niteiru {

class TListBox;
class ViewInputs;

// Every row's score after each pass count, from none to the most the pass
// count allows, with the settings of the rows they belong to.
struct AcrossPasses {
    ComparisonSettings settings;
    // The decimal separator that the rows write their scores with.
    std::string decimalSeparator;
    // Element [row][passes].
    std::vector<std::vector<double>> scores;
};

// What a view gets from the feed: the facts, or none; `failed` when there
// are none because the comparison failed, which the error box has said,
// rather than because there is nothing to show.
template <typename Facts> struct Fetched {
    std::optional<Facts> facts;
    bool failed = false;
};

// The one source of the program's views. It follows the views' inputs
// (every change of what the rows show changes them), hands out a row's facts
// on demand and the whole table's facts, computed once per change, and makes
// every call into the comparison inside the application's handler: a failure
// is reported in the error box and ends only the call that met it, never the
// change or the event that asked. After a failure the views are called again
// at the next drawing of the rows, which is when the user looks again.
class ViewFeed : public QObject {
    Q_OBJECT

public:
    // Whether a row's facts take in its scores across the pass counts, a run
    // of passes on each ticked side.
    enum class PassScores { omitted, included };

    // Follows `inputs`, and the drawings of `list` after a failure; both must
    // outlive every view that uses the feed.
    ViewFeed(TListBox& list, const ViewInputs& inputs, QObject* parent = nullptr);

    // What the views are computed from.
    [[nodiscard]] const ViewInputs& inputs() const { return m_inputs; }

    // Calls `follower` at each change of the inputs, inside the application's
    // handler, for as long as `context` lives; and once more at the next
    // drawing of the rows after a call into the comparison or a follower
    // failed. A view that follows the inputs is made afresh there.
    void followInputs(QObject& context, std::function<void()> follower);

    // Row `row` as the list shows it now, with the settings it was compared
    // with. Nothing for a row outside the list, before the window has its
    // bitmaps, or when the comparison failed.
    [[nodiscard]] std::optional<RowFacts> rowFacts(int row, PassScores passScores) const {
        return fetchRowFacts(row, passScores).facts;
    }
    // rowFacts, and whether there are none because the comparison failed.
    [[nodiscard]] Fetched<RowFacts> fetchRowFacts(int row, PassScores passScores) const;

    // Every row against the template as the rows show them now: computed at
    // the first call after each change of the inputs, then handed out as it
    // is. Nothing while no row is the template, or when the comparison failed
    // (until the views are called again).
    [[nodiscard]] std::optional<TableFacts> tableFacts() { return fetchTableFacts().facts; }
    // tableFacts, and whether there are none because the comparison failed.
    [[nodiscard]] Fetched<TableFacts> fetchTableFacts();

    // Every row's scores across the pass counts, with the ticks and template
    // the rows show now; computed and handed out as tableFacts is.
    [[nodiscard]] std::optional<AcrossPasses> everyTileAcrossPasses() {
        return fetchEveryTileAcrossPasses().facts;
    }
    [[nodiscard]] Fetched<AcrossPasses> fetchEveryTileAcrossPasses();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Follower {
        QPointer<QObject> context;
        std::function<void()> call;
    };

    [[nodiscard]] static RowFacts computeRowFacts(const RowComparisonInputs& inputs, int row,
                                                  PassScores passScores);
    [[nodiscard]] static TableFacts computeTableFacts(const RowComparisonInputs& inputs);

    // Empties what was worked out and calls every follower.
    void callFollowers();
    // What `compute` gives, made inside the application's handler: nothing
    // when it gives nothing, failed when it throws, which the feed remembers.
    template <typename Facts>
    [[nodiscard]] Fetched<Facts>
    fetchInHandler(const std::function<std::optional<Facts>()>& compute) const;

    const ViewInputs& m_inputs;
    std::vector<Follower> m_followers;
    // Whether something failed since the followers were last called: the next
    // drawing of the rows calls them again.
    mutable bool m_failedSinceCalled = false;
    // Whether m_table was worked out since the followers were last called.
    bool m_tableCurrent = false;
    Fetched<TableFacts> m_table;
    bool m_acrossPassesCurrent = false;
    Fetched<AcrossPasses> m_acrossPasses;
};

} // namespace niteiru
