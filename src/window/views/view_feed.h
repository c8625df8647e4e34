#pragma once

#include "row_comparison.h"
#include "row_facts.h"
#include "table_facts.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace niteiru {

class TListBox;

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

// The one source of the program's views. It follows the list's row drawings
// (every change of what the rows show draws them), hands out a row's facts on
// demand and the whole table's facts, computed once per drawing, and makes
// every call into the comparison inside the application's handler: a failure
// is reported in the error box and ends only the call that met it, never the
// drawing or the event that asked.
class ViewFeed : public QObject {
    Q_OBJECT

public:
    // What the rows are compared from now; nothing before the window has its
    // bitmaps.
    using Inputs = std::function<std::optional<RowComparisonInputs>()>;
    // Whether a row's facts take in its scores across the pass counts, a run
    // of passes on each ticked side.
    enum class PassScores { omitted, included };

    ViewFeed(TListBox& list, Inputs inputs, QObject* parent = nullptr);

    // Calls `follower` each time the list draws its rows, just before it
    // does, inside the application's handler, for as long as `context` lives.
    // A view that follows the rows is made afresh there and shows a change in
    // the same drawing.
    void followRowDrawings(QObject& context, std::function<void()> follower);

    // Row `row` as the list shows it now, with the settings it was compared
    // with. Nothing for a row outside the list, before the window has its
    // bitmaps, or when the comparison failed.
    [[nodiscard]] std::optional<RowFacts> rowFacts(int row, PassScores passScores) const {
        return fetchRowFacts(row, passScores).facts;
    }
    // rowFacts, and whether there are none because the comparison failed.
    [[nodiscard]] Fetched<RowFacts> fetchRowFacts(int row, PassScores passScores) const;

    // Every row against the template as the rows show them now: computed at
    // the first call after each drawing of the rows, then handed out as it
    // is. Nothing while no row is the template, or when the comparison failed
    // (until the next drawing).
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

    Inputs m_inputs;
    std::vector<Follower> m_followers;
    // Whether m_table was worked out since the last drawing of the rows.
    bool m_tableCurrent = false;
    Fetched<TableFacts> m_table;
    bool m_acrossPassesCurrent = false;
    Fetched<AcrossPasses> m_acrossPasses;
};

} // namespace niteiru
