#include "program_views.h"

#include "best_offsets_export.h"
#include "context_menu.h"
#include "difference_tool_tip.h"
#include "every_tile_view.h"
#include "list_box.h"
#include "matches_export.h"
#include "pane_description.h"
#include "picture_commands.h"
#include "pinned_views.h"
#include "qt_geometry.h"
#include "row_texts.h"
#include "score_export.h"
#include "score_map.h"
#include "search_view.h"
#include "template_tool_tip.h"
#include "unit1.h"
#include "view_pictures.h"

#include <algorithm>

namespace niteiru {

namespace {

// The score map's legend stands where it hides nothing: under the settings,
// as wide as their column, down to the picture's bottom edge.
QRect scoreMapLegendArea(const TForm1& form) {
    const QRect pane = form.PaintBox1->geometry();
    const int top = form.CheckBox2->geometry().bottom() + 2;
    const int left = form.Label3->x();
    // The window's border is as wide on the right as the pane's margin on the left.
    const int right = form.width() - pane.left();
    return {left, top, right - left, pane.bottom() + 1 - top};
}

} // namespace

ProgramViews::ProgramViews(TForm1& form, ViewFeed::Inputs inputs)
    : m_list(*form.ListBox1), m_feed(m_list, inputs, &form) {
    m_feed.setObjectName(QStringLiteral("viewFeed"));
    m_list.setItemTextSource([this](int index) {
        const std::optional<RowFacts> facts = m_feed.rowFacts(index, ViewFeed::PassScores::Left);
        return facts ? RowTexts(*facts).name() : QString();
    });
    m_list.setItemDescriptionSource([this](int index) {
        const std::optional<RowFacts> facts = m_feed.rowFacts(index, ViewFeed::PassScores::Taken);
        return facts ? RowTexts(*facts).description() : QString();
    });
    m_paneDescription = std::make_unique<PaneDescription>(*form.PaintBox1);
    m_paneMenu = std::make_unique<ContextMenu>(*form.PaintBox1, nullptr, [] { return QPoint(); });
    m_listMenu = std::make_unique<ContextMenu>(*m_list.viewport(), &m_list, [this] {
        // From the keyboard: at the current row, where the eye is.
        return toQRect(m_list.ItemRect(std::max(m_list.CaretIndex(), m_list.TopIndex()))).center();
    });
    m_templateMenu = std::make_unique<ContextMenu>(*form.Image2, nullptr, [] { return QPoint(); });

    m_differenceToolTip = std::make_unique<DifferenceToolTip>(m_list, m_feed, form);
    m_scoreMap = std::make_unique<ScoreMap>(*form.PaintBox1, m_feed, form, scoreMapLegendArea(form),
                                            *m_paneDescription);
    m_templateToolTip = std::make_unique<TemplateToolTip>(*form.Image2, m_feed, form);
    m_searchView = std::make_unique<SearchView>(*form.PaintBox1, m_feed, std::move(inputs), form,
                                                scoreMapLegendArea(form), *m_paneDescription);
    // The map and the search tint the same pane: one at a time.
    QObject::connect(&m_scoreMap->toggle(), &QAction::toggled, &m_searchView->toggle(),
                     [this](bool shown) {
                         if (shown) {
                             m_searchView->toggle().setChecked(false);
                         }
                     });
    QObject::connect(&m_searchView->toggle(), &QAction::toggled, &m_scoreMap->toggle(),
                     [this](bool shown) {
                         if (shown) {
                             m_scoreMap->toggle().setChecked(false);
                         }
                     });
    m_pictureCommands = new PictureCommands(form, *m_paneDescription);
    m_scoreExport = std::make_unique<ScoreExport>(
        form, m_list, m_feed, [this] { return m_pictureCommands->shownPictureName(); });
    m_viewPictures = std::make_unique<ViewPictures>(
        form, *form.PaintBox1, m_list, m_feed, [this]() -> const QWidget* {
            for (const QWidget* legend : {&m_scoreMap->legend(), &m_searchView->legend()}) {
                if (!legend->isHidden()) {
                    return legend;
                }
            }
            return nullptr;
        });
    m_bestOffsetsExport = std::make_unique<BestOffsetsExport>(*m_searchView);
    m_matchesExport = std::make_unique<MatchesExport>(*m_searchView);
    m_everyTile = new EveryTileView(m_feed, form);
    m_pinnedViews = new PinnedViews(m_feed, form);
    m_pinnedViews->setEveryTileOpener([this] { m_everyTile->show(); });
    m_differenceToolTip->setPinning(*m_pinnedViews);
    m_templateToolTip->setPinning(*m_pinnedViews);
    m_searchView->setPinning(*m_pinnedViews);

    // The pane: the map, the pane as a picture, the picture shown.
    m_scoreMap->offerIn(*m_paneMenu);
    m_searchView->offerIn(*m_paneMenu);
    m_searchView->offerPinningIn(*m_paneMenu);
    m_everyTile->offerIn(*m_paneMenu);
    m_viewPictures->offerPaneIn(*m_paneMenu);
    m_pictureCommands->offerIn(*m_paneMenu);
    // The list: the map, the scores, the row's and the template's views as
    // pictures, the picture shown.
    m_scoreMap->offerIn(*m_listMenu);
    m_searchView->offerIn(*m_listMenu);
    m_scoreExport->offerIn(*m_listMenu);
    m_viewPictures->offerRowViewIn(*m_listMenu);
    m_viewPictures->offerTemplateViewIn(*m_listMenu, true);
    m_pinnedViews->offerInListMenu(*m_listMenu, m_list);
    m_everyTile->offerIn(*m_listMenu);
    m_pictureCommands->offerIn(*m_listMenu);
    // The template: its view as a picture, pinned, and every tile across the passes.
    m_viewPictures->offerTemplateViewIn(*m_templateMenu, false);
    m_pinnedViews->offerInTemplateMenu(*m_templateMenu, *form.Image2);
    m_everyTile->offerIn(*m_templateMenu);
}

ProgramViews::~ProgramViews() {
    // The list outlives the feed that its rows' texts come from.
    m_list.setItemTextSource({});
    m_list.setItemDescriptionSource({});
}

} // namespace niteiru
