/*
 * Runs the search of the whole picture from its switch to the texts on the pane. Switching on
 * leads through show() to follow(), which gathers the settings and asks m_runner for a search when
 * they differ from the last ones asked for. The outcome comes back to showOutcome(), which hands
 * it to the layer, legend, panel and tool tip and then has m_matchRunner find its matches. Matches
 * belong to one outcome, told by comparing pointers, so those of an earlier outcome are not taken
 * for the present one. Switching off cancels both runners and clears this state.
 */
#include "search/search_view.h"

#include "application.h"
#include "drawing/context_menu.h"
#include "feed/view_inputs.h"
#include "score_map/score_map_legend.h"
#include "search/match_runner.h"
#include "search/matches_layer.h"
#include "search/matches_panel.h"
#include "search/search_map.h"
#include "search/search_panel.h"
#include "search/search_runner.h"
#include "search/search_tool_tip.h"
#include "search/template_choice.h"
#include "search/template_disturbance_boxes.h"
#include "search/template_rectangle_editor.h"
#include "search/tolerance_window.h"
#include "texts/core_text.h"
#include "texts/pane_description.h"
#include "texts/spoken_text.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

namespace niteiru {

// Members are set up in the order the header declares them, and the list relies on it: m_rectangle
// takes its template choice from m_matches, m_tolerance takes *m_panel, and `placer` is moved from
// last, after the two panels have had it.
SearchView::SearchView(QWidget& pane, ViewFeed& feed, QWidget& owner, const QRect& legendArea,
                       PaneDescription& paneDescription, std::shared_ptr<const WindowPlacer> placer)
    : m_pane(pane), m_inputs(feed.inputs()), m_paneDescription(paneDescription),
      m_toggle(new QAction(tr("Search the whole picture"), this)), // owned by this
      m_layer(new SearchMapLayer(owner, pane)),                    // owned by `owner`
      m_legend(new ScoreMapLegend(owner, legendArea)),             // owned by `owner`
      m_panel(new SearchPanel(owner, placer,                       // owned by `owner`
                              [this] { TApplication::invokeHandler([this] { follow(); }); })),
      m_matches(new MatchesPanel(owner, placer)),    // owned by `owner`
      m_matchesLayer(new MatchesLayer(owner, pane)), // owned by `owner`
      m_rectangle(new TemplateRectangleEditor(owner, pane, m_matches->templateChoice())),
      m_tolerance(new ToleranceWindow(owner, *m_panel, std::move(placer))), // owned by `owner`
      m_toolTip(std::make_unique<SearchToolTip>(
          pane, feed, owner, [this] { return m_outcome; }, [this] { return m_failed; },
          [this] { return m_separator; })),
      m_runner(std::make_unique<SearchRunner>(
          &searchFor,
          [this](std::shared_ptr<const SearchOutcome> outcome) { showOutcome(std::move(outcome)); },
          [this] { showFailure(); })),
      m_matchRunner(std::make_unique<MatchRunner>(
          &matchesFor, [this](std::shared_ptr<const FoundMatches> found) {
              // Matches may arrive after the search was switched off or after a newer outcome took
              // the place of theirs. Such a late result is dropped.
              if (m_toggle->isChecked() && m_outcome && found->outcome == m_outcome) {
                  m_matches->setFound(std::move(found), m_separator);
                  showMatches();
              }
          })) {
    m_toggle->setObjectName(QStringLiteral("searchTheWholePicture"));
    m_toggle->setCheckable(true);
    m_toggle->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_F));
    m_toggle->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only once the action belongs to a widget. With the window
    // context, Ctrl+F then works wherever the focus is in the owner's window.
    owner.addAction(m_toggle);
    m_legend->setObjectName(QStringLiteral("searchLegend"));
    m_legend->setFont(pane.font());
    m_matches->hide();
    auto* openMatches = new QPushButton(tr("The template and its matches…"), m_panel);
    openMatches->setObjectName(QStringLiteral("openMatches"));
    openMatches->setAccessibleName(SpokenText::command(openMatches->text()));
    m_panel->addBelow(*openMatches);
    m_panel->hide();
    connect(openMatches, &QPushButton::clicked, this, [this] {
        // Placed only when it opens, so that a window already open and moved by the user is just
        // brought to the front.
        if (!m_matches->isVisible()) {
            m_matches->show();
            m_matches->placeBeside(*m_panel);
        }
        m_matches->raise();
        m_matches->activateWindow();
    });
    connect(m_matches, &MatchesPanel::shownChanged, this, [this](bool shown) {
        TApplication::invokeHandler([&] {
            // The same condition as in show(): the layer needs both the search switched on and the
            // matches' window open.
            m_matchesLayer->setVisible(shown && m_toggle->isChecked());
            // findMatches() does nothing while the window is hidden, so an outcome that came
            // meanwhile gets its matches here.
            if (shown) {
                findMatches();
            }
        });
    });
    connect(m_matches, &MatchesPanel::searchChanged, this,
            [this] { TApplication::invokeHandler([this] { follow(); }); });
    // The overlap limit goes into the request for matches, so a change finds them anew; the
    // threshold below goes to the layer with matches already found, so showing them again is
    // enough.
    connect(m_matches, &MatchesPanel::overlapChanged, this,
            [this] { TApplication::invokeHandler([this] { findMatches(); }); });
    connect(m_matches, &MatchesPanel::thresholdChanged, this,
            [this] { TApplication::invokeHandler([this] { showMatches(); }); });
    connect(m_matchesLayer, &MatchesLayer::pointedAt, m_matches,
            [this](Offset offset) { m_matches->explain(offset); });
    connect(&m_panel->toleranceButton(), &QPushButton::clicked, this,
            [this] { TApplication::invokeHandler([this] { m_tolerance->open(); }); });
    connect(m_toggle, &QAction::toggled, this,
            [this](bool shown) { TApplication::invokeHandler([&] { show(shown); }); });
    // follow() returns at once while the search is off, so the feed may call it at any time.
    feed.followInputs(*this, [this] { follow(); });
}

// Defined here and not in the header, because destroying the unique_ptr to SearchToolTip needs the
// complete type, which the header only declares.
SearchView::~SearchView() = default;

void SearchView::setPinning(PinnedViews& pins) {
    m_toolTip->setPinning(pins);
}

void SearchView::keepToolTipClearOf(std::function<std::vector<QRect>()> rects) {
    m_toolTip->keepClearOf(std::move(rects));
}

void SearchView::offerIn(ContextMenu& menu) {
    menu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        // The very action that carries the shortcut, so the menu's tick and Ctrl+F share one
        // state.
        entries.addAction(m_toggle);
    });
}

void SearchView::offerPinningIn(ContextMenu& paneMenu) {
    paneMenu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& place) {
        // Without an outcome there are no scores to find an offset in, so no entry is added; the
        // same holds below for a place with no offset under it.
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
        // The click comes after this callback has returned, so the position is copied into the
        // handler instead of being reached through `place`.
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

// Counts the finding of matches too: between an outcome and its matches m_runner may be idle while
// m_matchRunner still works.
bool SearchView::searching() const {
    return m_runner->busy() || m_matchRunner->busy();
}

// Shows or hides all parts together. Switching on ends in follow(), which asks for the search;
// switching off stops the work first and then forgets its results.
void SearchView::show(bool shown) {
    if (shown) {
        // Placed before it shows, so that it never stands where it is not to.
        m_panel->placeBesideOwner();
    }
    m_layer->setVisible(shown);
    m_panel->setVisible(shown);
    m_toolTip->setActive(shown);
    m_rectangle->setActive(shown);
    m_matchesLayer->setVisible(shown && m_matches->isVisible());
    if (shown) {
        follow();
        return;
    }
    m_runner->cancel();
    m_matches->hide();
    m_matchRunner->cancel();
    m_matches->setFound(nullptr, m_separator);
    m_matchesLayer->setMatches(nullptr, 0.0);
    m_tolerance->close();
    // Forgetting the request matters: otherwise follow(), on the next switching on with the same
    // settings, would take the search as already asked for, find no outcome to show, and return.
    m_asked.reset();
    // Empty bitmaps take the place of the ones kept for comparison, so the view no longer holds on
    // to their pixels while it is off.
    m_askedPicture = TBitmap();
    m_askedTemplate = TBitmap();
    m_outcome.reset();
    m_failed = false;
    m_layer->setOutcome(nullptr);
    m_legend->setScale(std::nullopt, {});
    m_paneDescription.setOverlay({});
}

// Builds the whole settings first and compares them with the last request, so it can be called for
// each change, however small. Three ends are possible: a new request, the present outcome shown
// again, or nothing.
void SearchView::follow() {
    if (!m_toggle->isChecked()) {
        return;
    }
    const std::optional<RowComparisonInputs> inputs = m_inputs.rowComparisonInputs();
    // With no inputs or no template row there is nothing to search for; an outcome already shown
    // stays.
    if (!inputs || inputs->settings.templateRow < 0) {
        return;
    }
    SearchSettings settings = searchSettingsFor(inputs->settings);
    settings.brightness = m_panel->brightness();
    settings.noise = m_panel->noise();
    settings.measure = m_matches->measure();
    TemplateChoice& choice = m_matches->templateChoice();
    // Must come before ownRegion() is read, since setPicture() fits the user's rectangle to the
    // new picture. It emits no regionChanged, so the refitting does not report itself as a change
    // by the user.
    choice.setPicture(QSize(inputs->picture.Width(), inputs->picture.Height()),
                      templateRegionOf(settings), inputs->settings.templateRow);
    settings.region = choice.ownRegion();
    // Filled in before the comparison below; a setting added after it would change without causing
    // a new search.
    m_panel->templateDisturbance().applyTo(settings);
    m_separator = inputs->decimalSeparator;
    // The tolerance window is told on each pass, also when no new search follows, so it gets a
    // changed separator as well.
    m_tolerance->follow(inputs->picture, settings, m_separator);
    // True when picture and settings are those of the last request, be it running, finished or
    // failed. The template's bitmap is left out here and decides only after a failure.
    const bool asked =
        m_asked && inputs->picture.sharesContentWith(m_askedPicture) && *m_asked == settings;
    if (asked && !m_failed) {
        // The same search, perhaps in another decimal separator.
        if (m_outcome) {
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
    // Noted before the answer comes, so that a further call during the search does not ask for it
    // twice. After a failure, a brightness changed from 0 to 5 makes `asked` false and leads here
    // at once.
    m_asked = settings;
    m_askedPicture = inputs->picture;
    m_askedTemplate = inputs->templ;
    m_runner->request({inputs->picture, settings});
}

// Takes both a new outcome from the runner and, from follow(), the present one again. The pointer
// is passed by value, so the second case holds its own share while m_outcome is assigned.
void SearchView::showOutcome(std::shared_ptr<const SearchOutcome> outcome) {
    if (!m_toggle->isChecked()) {
        return;
    }
    m_outcome = std::move(outcome);
    m_failed = false;
    m_layer->setOutcome(m_outcome);
    m_legend->setScale(scoreScaleOf(*m_outcome), m_separator);
    m_panel->setOutcome(m_outcome, m_separator);
    m_toolTip->refresh();
    const std::shared_ptr<const FoundMatches>& found = m_matches->found();
    if (found && found->outcome == m_outcome) {
        // The same search, perhaps in another decimal separator.
        m_matches->setFound(found, m_separator);
        showMatches();
        return;
    }
    // Any matches held now belong to another outcome, so the pane first describes the search
    // alone; showMatches() adds their count when they arrive.
    describePane();
    findMatches();
}

void SearchView::findMatches() {
    // Found only while their window shows.
    if (!m_outcome || !m_matches->isVisible()) {
        return;
    }
    // The measure is the one the outcome was made with, not the panel's present choice, which may
    // already belong to a search still to come.
    m_matchRunner->request({m_outcome, m_outcome->settings.measure, m_matches->overlapLimit()});
}

void SearchView::showMatches() {
    const std::shared_ptr<const FoundMatches>& found = m_matches->found();
    // Matches of another outcome count as none, so the layer is not given marks that belong to
    // other scores.
    m_matchesLayer->setMatches(found && found->outcome == m_outcome ? found : nullptr,
                               m_matches->threshold());
    describePane();
}

// Leaves the text as it is without an outcome, which keeps the message set by showFailure() in
// place.
void SearchView::describePane() {
    if (!m_outcome) {
        return;
    }
    const std::shared_ptr<const FoundMatches>& found = m_matches->found();
    m_paneDescription.setOverlay(found && found->outcome == m_outcome
                                     ? description(*m_outcome) + QLatin1Char(' ') +
                                           m_matches->countSentence()
                                     : description(*m_outcome));
}

// Clears what show(false) clears on the displays, but keeps the request in m_asked. Together with
// m_failed it lets follow() tell a repeated call from a real change.
void SearchView::showFailure() {
    if (!m_toggle->isChecked()) {
        return;
    }
    m_outcome.reset();
    m_failed = true;
    // The matches being found belong to the outcome just dropped.
    m_matchRunner->cancel();
    m_matches->setFound(nullptr, m_separator);
    m_matchesLayer->setMatches(nullptr, 0.0);
    m_layer->setOutcome(nullptr);
    m_legend->setScale(std::nullopt, {});
    m_panel->showFailure();
    m_paneDescription.setOverlay(tr("The search of the whole picture failed."));
    m_toolTip->refresh();
}

// Puts the pane's text together from two or three clauses: what is searched for, the range of the
// tint and, if any offsets are ranked, where the best score lies.
QString SearchView::description(const SearchOutcome& outcome) const {
    const std::optional<TemplateRegion>& region = outcome.settings.region;
    QStringList clauses{
        region ? tr("search of the whole picture for the template at x %1, y %2, %3 by %4")
                     .arg(region->x)
                     .arg(region->y)
                     .arg(region->width)
                     .arg(region->height)
               : tr("search of the whole picture for tile %1").arg(outcome.settings.templateRow),
        tr("tinted from %1 to %2")
            .arg(scoreText(outcome.range.low, m_separator),
                 scoreText(outcome.range.high, m_separator))};
    // The best places are told by sad whichever measure the matches use; the score below is read
    // from the same map.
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
        // The list may hold fewer offsets than share the best score. With 12 sharing it and 5
        // listed, the text gives the number 12 and names the 5 as being among them; with 2 and 2,
        // it names both as the best.
        clauses << (best.front().sharedBy > places.size()
                        ? tr("%1 offsets score best at %2, among them %3")
                              .arg(best.front().sharedBy)
                              .arg(score, SpokenText::list(places))
                        : tr("best at %1, scoring %2").arg(SpokenText::list(places), score));
    }
    return SpokenText::sentences(clauses);
}

} // namespace niteiru
