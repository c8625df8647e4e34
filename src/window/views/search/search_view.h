#pragma once

#include "feed/view_feed.h"
#include "search/match_runner.h"
#include "search/search_outcome.h"
#include "search/search_runner.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QTableWidget;
class QWidget;

namespace niteiru {

class PinnedViews;
class ViewInputs;

class ContextMenu;
class PaneDescription;
class ScoreMapLegend;
class MatchesLayer;
class MatchesPanel;
class SearchMapLayer;
class SearchPanel;
class SearchToolTip;
class TemplateRectangleEditor;
class WindowPlacer;
class ToleranceWindow;

// The search of the whole picture: off at start, when the pane draws as it
// always does. On ("Search the whole picture" in the pane's and the list's
// context menus, or Ctrl+F), the current template, smoothed as the template
// box says, is held against the picture at every offset, the picture
// smoothed as one bitmap when the picture box is ticked; the pane shows the
// score of every offset (SearchMapPicture) with its legend, the pointer's
// offset in a tool tip, and the search's window beside the main window lists
// the best offsets of three measures, takes a brightness offset and noise,
// and plots the scores through the best offset. It follows every change of
// the rows and of its own settings at once; each search runs off the
// interface thread, the last outcome shown until the next is ready. A search
// that fails shows nothing and says so; the next change, or the template
// taken anew with the same settings, searches anew.
class SearchView : public QObject {
    Q_OBJECT

public:
    // The layer, the legend at `legendArea`, the tool tip and the window
    // belong to `owner`; its entry is among `owner`'s actions; `placer`
    // places its window. It must go before the pane and the description do.
    SearchView(QWidget& pane, ViewFeed& feed, QWidget& owner, const QRect& legendArea,
               PaneDescription& paneDescription, std::shared_ptr<const WindowPlacer> placer);
    ~SearchView() override;

    void offerIn(ContextMenu& menu);
    // Lets the pointer's tool tip be pinned into `pins`.
    void setPinning(PinnedViews& pins);
    // The controls that the pointer's tool tip keeps clear of (see
    // ViewToolTip::keepClearOf).
    void keepToolTipClearOf(std::function<std::vector<QRect>()> rects);
    // While the search shows, "Pin the view at x 20, y 40" in the pane's
    // menu pins the view of the offset under the menu's place: the pointer's
    // tool tip follows the pointer, which never reaches it for a click.
    void offerPinningIn(ContextMenu& paneMenu);

    // The entry that shows and hides the search.
    [[nodiscard]] QAction& toggle() const { return *m_toggle; }

    // The outcome shown now; null while none is.
    [[nodiscard]] std::shared_ptr<const SearchOutcome> outcome() const { return m_outcome; }
    // The decimal separator that the search's texts are written with now.
    [[nodiscard]] const std::string& decimalSeparator() const { return m_separator; }
    // The table of the best offsets in the search's window.
    [[nodiscard]] QTableWidget& bestOffsetsTable() const;
    // The matches' column of the search's window.
    [[nodiscard]] MatchesPanel& matchesPanel() const { return *m_matches; }

    // The tolerance chart, opened from the search's window.
    [[nodiscard]] ToleranceWindow& toleranceWindow() const { return *m_tolerance; }

    // The legend of the tint, shown while an outcome is.
    [[nodiscard]] const QWidget& legend() const;

    // Whether a search runs or waits for its turn.
    [[nodiscard]] bool searching() const;

private:
    void show(bool shown);
    // Asks for a search when what it is made with has changed.
    void follow();
    void showOutcome(std::shared_ptr<const SearchOutcome> outcome);
    // Takes down the outcome shown, after a search that failed.
    void showFailure();
    // Finds the matches of the outcome shown, with the overlap limit set.
    void findMatches();
    void showMatches();
    // What the pane says: the search, and its matches once found.
    void describePane();
    [[nodiscard]] QString description(const SearchOutcome& outcome) const;

    QWidget& m_pane;
    const ViewInputs& m_inputs;
    PaneDescription& m_paneDescription;
    QAction* m_toggle;
    SearchMapLayer* m_layer;
    ScoreMapLegend* m_legend;
    SearchPanel* m_panel;
    MatchesPanel* m_matches;
    MatchesLayer* m_matchesLayer;
    TemplateRectangleEditor* m_rectangle;
    ToleranceWindow* m_tolerance;
    std::unique_ptr<SearchToolTip> m_toolTip;
    std::unique_ptr<SearchRunner> m_runner;
    std::unique_ptr<MatchRunner> m_matchRunner;
    // What the last search asked for was made with: the settings, and the
    // picture and the template as the form held them, sharing their pixels.
    std::optional<SearchSettings> m_asked;
    TBitmap m_askedPicture;
    TBitmap m_askedTemplate;
    std::string m_separator = ".";
    std::shared_ptr<const SearchOutcome> m_outcome;
    // Whether the last search wanted failed, so that none is shown.
    bool m_failed = false;
};

} // namespace niteiru
