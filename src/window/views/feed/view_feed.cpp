/*
 * Computes facts for the views from the inputs and tells the followers when these change. Table
 * facts and scores across the passes are kept until the followers are next called, while a row's
 * facts are computed at each request. Computations and follower calls run inside the application's
 * handler, and a failure in either sets one shared flag. The next paint of the list's viewport
 * sees that flag and calls the followers again, with the kept results emptied.
 */
#include "feed/view_feed.h"

#include "application.h"
#include "feed/view_inputs.h"
#include "gray_work_bitmap.h"
#include "list_box.h"
#include "pass_scores.h"
#include "score.h"
#include "smoothing.h"

#include <QEvent>

namespace niteiru {

namespace {

// Tile `index` as captured, before any pass, in a gray work bitmap of its own.
TBitmap capturedTile(const RowComparisonInputs& inputs, int index) {
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    captureTile(inputs.picture, inputs.tileRects, index, tile);
    return tile;
}

} // namespace

ViewFeed::ViewFeed(TListBox& list, const ViewInputs& inputs, QObject* parent)
    : QObject(parent), m_inputs(inputs) {
    connect(&m_inputs, &ViewInputs::changed, this, &ViewFeed::callFollowers);
    list.viewport()->installEventFilter(this);
}

template <typename Facts>
Fetched<Facts>
ViewFeed::fetchInHandler(const std::function<std::optional<Facts>()>& compute) const {
    Fetched<Facts> fetched;
    // Starts as failed, and is cleared after compute returns: an exception skips that line, so the
    // flag stays set. An empty result from compute still counts as success.
    fetched.failed = true;
    TApplication::invokeHandler([&] {
        fetched.facts = compute();
        fetched.failed = false;
    });
    // Adds to the flag without clearing it, so a later success cannot hide an earlier failure.
    // callFollowers alone resets it.
    m_failedSinceCalled = m_failedSinceCalled || fetched.failed;
    return fetched;
}

void ViewFeed::followInputs(QObject& context, std::function<void()> follower) {
    // Views come and go, pinned views above all: the gone ones' places are
    // taken back.
    std::erase_if(m_followers, [](const Follower& each) { return each.context.isNull(); });
    m_followers.push_back({&context, std::move(follower)});
}

void ViewFeed::callFollowers() {
    // Reset before the calls, so that failures during this round are kept for the next paint. The
    // kept results are emptied first too, or the followers would fetch the old ones.
    m_failedSinceCalled = false;
    m_tableCurrent = false;
    m_table = {};
    m_acrossPassesCurrent = false;
    m_acrossPasses = {};
    // A follower may open or close views that follow the inputs too.
    const std::vector<Follower> followers = m_followers;
    // Walks the copy because followInputs, called from a follower, changes m_followers and would
    // invalidate the iteration.
    for (const Follower& follower : followers) {
        // An earlier follower in this round may have destroyed this one's context.
        if (!follower.context) {
            continue;
        }
        bool followed = false;
        TApplication::invokeHandler([&] {
            follower.call();
            followed = true;
        });
        // Catches a follower that threw. A fetch that failed inside a follower does not throw out
        // of it; fetchInHandler has already set the flag for that.
        m_failedSinceCalled = m_failedSinceCalled || !followed;
    }
}

bool ViewFeed::eventFilter(QObject* /*watched*/, QEvent* event) {
    // The drawing itself tells the views nothing: the inputs did. It only
    // gives a view that could not follow them another try.
    if (event->type() == QEvent::Paint && m_failedSinceCalled) {
        // Clears the flag before calling, so paints after a successful retry do nothing here,
        // while another failure leads to another try at the next paint.
        callFollowers();
    }
    // The paint event still goes on to the viewport, which draws as usual.
    return false;
}

RowFacts ViewFeed::computeRowFacts(const RowComparisonInputs& inputs, int row,
                                   PassScores passScores) {
    RowFacts facts;
    facts.row = row;
    facts.settings = inputs.settings;
    facts.decimalSeparator = inputs.decimalSeparator;
    // In a bitmap of its own, so that the row drawings' scratch bitmap is left alone.
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    facts.comparison = compareRow(inputs, row, tile);
    const ComparisonSettings& settings = inputs.settings;
    facts.capturedTile = capturedTile(inputs, row);
    if (settings.templateRow >= 0) {
        facts.capturedTemplate = capturedTile(inputs, settings.templateRow);
    }
    // Both sides start from the captured bitmaps, not the compared ones, because element 0 stands
    // for no passes. Without a template the scores stay empty.
    if (passScores == PassScores::included && settings.templateRow >= 0) {
        facts.scoresByPasses =
            scoresAcrossPasses(facts.capturedTile, facts.capturedTemplate, settings.smoothTiles,
                               settings.smoothTemplate, MostSmoothingPasses);
    }
    return facts;
}

Fetched<RowFacts> ViewFeed::fetchRowFacts(int row, PassScores passScores) const {
    // A row outside the list gives no facts and no failure, so it causes no retry.
    if (row < 0 || row >= TileCount) {
        return {};
    }
    return fetchInHandler<RowFacts>([&]() -> std::optional<RowFacts> {
        if (const std::optional<RowComparisonInputs> inputs = m_inputs.rowComparisonInputs()) {
            return computeRowFacts(*inputs, row, passScores);
        }
        return std::nullopt;
    });
}

// Needs a template row of at least 0, which fetchTableFacts checks before calling.
TableFacts ViewFeed::computeTableFacts(const RowComparisonInputs& inputs) {
    TableFacts facts;
    facts.settings = inputs.settings;
    facts.decimalSeparator = inputs.decimalSeparator;
    facts.templ = inputs.templ;
    facts.capturedTemplate = capturedTile(inputs, inputs.settings.templateRow);
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    for (int index = 0; index < TileCount; ++index) {
        // The same tile bitmap serves all rows in turn, since just the sum and the score are kept
        // from each comparison.
        const TileComparison comparison = compareRow(inputs, index, tile);
        facts.sads.push_back(comparison.sad);
        facts.scores.push_back(comparison.score);
    }
    facts.largestSad = largestSad(tile.Height(), tile.Width());
    return facts;
}

Fetched<TableFacts> ViewFeed::fetchTableFacts() {
    if (!m_tableCurrent) {
        // Once a change, even when it fails: the followers' next call tries again.
        m_tableCurrent = true;
        m_table = fetchInHandler<TableFacts>([&]() -> std::optional<TableFacts> {
            const std::optional<RowComparisonInputs> inputs = m_inputs.rowComparisonInputs();
            if (inputs && inputs->settings.templateRow >= 0) {
                return computeTableFacts(*inputs);
            }
            return std::nullopt;
        });
    }
    return m_table;
}

Fetched<AcrossPasses> ViewFeed::fetchEveryTileAcrossPasses() {
    if (!m_acrossPassesCurrent) {
        // Set before computing, so a failure is kept as well: further fetches in the same round
        // return it without running the comparison again.
        m_acrossPassesCurrent = true;
        m_acrossPasses = fetchInHandler<AcrossPasses>([&]() -> std::optional<AcrossPasses> {
            const std::optional<RowComparisonInputs> inputs = m_inputs.rowComparisonInputs();
            if (!inputs || inputs->settings.templateRow < 0) {
                return std::nullopt;
            }
            const ComparisonSettings& settings = inputs->settings;
            // The settings are stored with the scores computed from them, so the two still match
            // after the inputs move on.
            return AcrossPasses{
                settings, inputs->decimalSeparator,
                niteiru::everyTileAcrossPasses(inputs->picture, inputs->tileRects,
                                               settings.templateRow, settings.smoothTiles,
                                               settings.smoothTemplate, MostSmoothingPasses)};
        });
    }
    // Returns a copy, so a caller may move the facts out, as EveryTileView::refresh does, and
    // leave the kept result whole.
    return m_acrossPasses;
}

} // namespace niteiru
