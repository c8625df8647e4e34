/*
 * Drives the search of the whole picture and what it shows over the picture pane. The toggle
 * action switches it on and off through `show`; while it is on, `follow` turns the current inputs
 * and the panel's choices into settings and asks the runner for a search when they differ from the
 * last one asked for. The runner answers later, through `showOutcome` or `showFailure`, which pass
 * the result on to the map layer, the legend, the panel, the pane's description and the tool tip.
 * `m_asked` with its two pictures remembers the question, `m_outcome` and `m_failed` the answer,
 * and switching off clears them all.
 */
#include "search_view.h"

#include "application.h"
#include "context_menu.h"
#include "core_text.h"
#include "pane_description.h"
#include "score_map_legend.h"
#include "search_map.h"
#include "search_panel.h"
#include "search_runner.h"
#include "search_tool_tip.h"
#include "spoken_text.h"
#include "template_disturbance_boxes.h"
#include "tolerance_window.h"
#include "view_inputs.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

namespace niteiru {

// The callbacks given to the tool tip read `m_outcome`, `m_failed` and `m_separator` when they are
// called, so the tool tip needs no telling when these change, only a refresh. `m_tolerance` is
// built from `*m_panel`, so the panel has to be made first.
SearchView::SearchView(QWidget& pane, ViewFeed& feed, QWidget& owner, const QRect& legendArea,
                       PaneDescription& paneDescription)
    : m_pane(pane), m_inputs(feed.inputs()), m_paneDescription(paneDescription),
      m_toggle(new QAction(tr("Search the whole picture"), this)), // owned by this
      m_layer(new SearchMapLayer(owner, pane)),                    // owned by `owner`
      m_legend(new ScoreMapLegend(owner, legendArea)),             // owned by `owner`
      m_panel(new SearchPanel(owner,                               // owned by `owner`
                              [this] { TApplication::invokeHandler([this] { follow(); }); })),
      m_tolerance(new ToleranceWindow(owner, *m_panel)), // owned by `owner`
      m_toolTip(std::make_unique<SearchToolTip>(
          pane, feed, owner, [this] { return m_outcome; }, [this] { return m_failed; },
          [this] { return m_separator; })),
      m_runner(std::make_unique<SearchRunner>(
          [this](std::shared_ptr<const SearchOutcome> outcome) { showOutcome(std::move(outcome)); },
          [this] { showFailure(); })) {
    m_toggle->setObjectName(QStringLiteral("searchTheWholePicture"));
    m_toggle->setCheckable(true);
    m_toggle->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_F));
    m_toggle->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget; the action's parent, this object,
    // is not enough.
    owner.addAction(m_toggle);
    m_legend->setObjectName(QStringLiteral("searchLegend"));
    m_legend->setFont(pane.font());
    m_panel->hide();
    connect(&m_panel->toleranceButton(), &QPushButton::clicked, this,
            [this] { TApplication::invokeHandler([this] { m_tolerance->open(); }); });
    // `toggled` comes for a change made by code as well as by the user, so everything that follows
    // the toggle hangs on this one signal.
    connect(m_toggle, &QAction::toggled, this,
            [this](bool shown) { TApplication::invokeHandler([&] { show(shown); }); });
    // Stays connected while the search is off; `follow` then returns at once.
    feed.followInputs(*this, [this] { follow(); });
}

// Defined here, where the headers of the tool tip and the runner are included, so that the owning
// pointers delete complete types. Deleting the runner waits for a search that still runs.
SearchView::~SearchView() = default;

void SearchView::setPinning(PinnedViews& pins) {
    m_toolTip->setPinning(pins);
}

void SearchView::offerIn(ContextMenu& menu) {
    menu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        entries.addAction(m_toggle);
    });
}

void SearchView::offerPinningIn(ContextMenu& paneMenu) {
    // Called as the menu is filled, so the entry depends on what is shown at that moment: none
    // without an outcome, and none where the place clicked stands for no offset.
    paneMenu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& place) {
        if (!m_toggle->isChecked() || !m_outcome) {
            return;
        }
        const std::optional<Offset> offset =
            SearchToolTip::offsetAt(m_outcome->sad, place.position);
        if (!offset) {
            return;
        }
        QAction* pin =
            entries.addAction(tr("Pin the view at x %1, y %2").arg(offset->x).arg(offset->y));
        pin->setObjectName(QStringLiteral("pinSearchView"));
        // The position is copied, because `place` is only a reference lent for the filling of the
        // menu, while the action may be triggered later.
        connect(pin, &QAction::triggered, this, [this, position = place.position] {
            m_toolTip->pinOffsetAt(position, m_pane.mapToGlobal(position));
        });
    });
}

QTableWidget& SearchView::bestOffsetsTable() const {
    return m_panel->bestOffsets();
}

const QWidget& SearchView::legend() const {
    return *m_legend;
}

bool SearchView::searching() const {
    return m_runner->busy();
}

// Switching on asks for a search through `follow`; switching off returns every part to its empty
// state.
void SearchView::show(bool shown) {
    m_layer->setVisible(shown);
    m_panel->setVisible(shown);
    m_toolTip->setActive(shown);
    if (shown) {
        m_panel->placeBesideOwner();
        follow();
        return;
    }
    // Before the state is cleared, so that a search still running cannot bring its outcome back
    // afterwards.
    m_runner->cancel();
    m_tolerance->close();
    // Without this, switching on again with the same inputs would look like a search already asked
    // for: `follow` would find no outcome to show, return, and leave the map empty.
    m_asked.reset();
    m_askedPicture = TBitmap();
    m_askedTemplate = TBitmap();
    m_outcome.reset();
    m_failed = false;
    m_layer->setOutcome(nullptr);
    m_legend->setScale(std::nullopt, {});
    m_paneDescription.setOverlay({});
}

// Safe to call as often as the inputs or the panel change: it asks for a search only when the
// picture or the settings differ from the last asked for, or to retry a failed one. An outcome
// already shown stays until the new one arrives.
void SearchView::follow() {
    if (!m_toggle->isChecked()) {
        return;
    }
    const std::optional<RowComparisonInputs> inputs = m_inputs.rowComparisonInputs();
    // With no inputs or no template row there is nothing to search for, and what is shown stays as
    // it is.
    if (!inputs || inputs->settings.templateRow < 0) {
        return;
    }
    SearchSettings settings = searchSettingsFor(inputs->settings);
    // The panel's choices go into the settings before they are compared with `m_asked`, so
    // changing one of them counts as a new search.
    settings.brightness = m_panel->brightness();
    settings.noise = m_panel->noise();
    m_panel->templateDisturbance().applyTo(settings);
    // Set before the comparison below, since the separator is no part of it: a change of separator
    // alone writes the texts anew without searching again.
    m_separator = inputs->decimalSeparator;
    m_tolerance->follow(inputs->picture, settings, m_separator);
    const bool asked =
        m_asked && inputs->picture.sharesContentWith(m_askedPicture) && *m_asked == settings;
    if (asked && !m_failed) {
        // The same search, perhaps in another decimal separator.
        if (m_outcome) {
            // The parameter is a copy of the pointer, so `showOutcome` can move it back into
            // `m_outcome` without losing the outcome.
            showOutcome(m_outcome);
        }
        return;
    }
    // A search that failed is asked for again by the template taken anew (its
    // row selected again, say), never by the views being called again with
    // the same template: the error box would come back each time it closed.
    if (asked && inputs->templ.sharesContentWith(m_askedTemplate)) {
        return;
    }
    // Recorded at the asking, not at the answer, so that further calls while the search runs do
    // not ask for it again.
    m_asked = settings;
    m_askedPicture = inputs->picture;
    m_askedTemplate = inputs->templ;
    m_runner->request(inputs->picture, settings);
}

void SearchView::showOutcome(std::shared_ptr<const SearchOutcome> outcome) {
    // `follow` comes here with the toggle on; the runner answers in its own time, so the toggle is
    // checked again.
    if (!m_toggle->isChecked()) {
        return;
    }
    m_outcome = std::move(outcome);
    m_failed = false;
    m_layer->setOutcome(m_outcome);
    m_legend->setScale(scoreScaleOf(*m_outcome), m_separator);
    m_panel->setOutcome(m_outcome, m_separator);
    m_paneDescription.setOverlay(description(*m_outcome));
    m_toolTip->refresh();
}

// Leaves `m_asked` and its pictures as they are: `follow` needs them, together with `m_failed`, to
// tell a repeated call from a reason to try again.
void SearchView::showFailure() {
    if (!m_toggle->isChecked()) {
        return;
    }
    m_outcome.reset();
    m_failed = true;
    m_layer->setOutcome(nullptr);
    m_legend->setScale(std::nullopt, {});
    m_panel->showFailure();
    m_paneDescription.setOverlay(tr("The search of the whole picture failed."));
    m_toolTip->refresh();
}

// Puts the tile, the range of the tint and the best offsets by the sum of absolute differences
// into sentences; the last clause is left out when the list of best offsets is empty.
QString SearchView::description(const SearchOutcome& outcome) const {
    QStringList clauses{
        tr("search of the whole picture for tile %1").arg(outcome.settings.templateRow),
        tr("tinted from %1 to %2")
            .arg(scoreText(outcome.range.low, m_separator),
                 scoreText(outcome.range.high, m_separator))};
    const std::vector<RankedOffset>& best = outcome.best[SearchMeasure::sad];
    if (!best.empty()) {
        // The offsets that share the best value, as many as the list holds.
        QStringList places;
        for (const RankedOffset& ranked : best) {
            if (ranked.rank == 1) {
                places << tr("x %1, y %2").arg(ranked.offset.x).arg(ranked.offset.y);
            }
        }
        const QString score = scoreText(outcome.sad.score(best.front().offset), m_separator);
        // `sharedBy` counts the offsets that tie, `places` those of them the list holds. With 12
        // sharing and 5 listed, the text says that 12 offsets score best, among them the 5; with 3
        // sharing and 3 listed, it simply names the 3.
        clauses << (best.front().sharedBy > places.size()
                        ? tr("%1 offsets score best at %2, among them %3")
                              .arg(best.front().sharedBy)
                              .arg(score, SpokenText::list(places))
                        : tr("best at %1, scoring %2").arg(SpokenText::list(places), score));
    }
    return SpokenText::sentences(clauses);
}

} // namespace niteiru
