#include "program_views.h"

#include "best_offsets_export.h"
#include "drawing/context_menu.h"
#include "drawing/window_placement.h"
#include "every_tile/every_tile_view.h"
#include "feed/view_feed.h"
#include "list_box.h"
#include "list_box_accessibility.h"
#include "matches_export.h"
#include "picture_commands.h"
#include "pinned/pinned_views.h"
#include "qt_geometry.h"
#include "score_export.h"
#include "score_map/score_map.h"
#include "search/search_view.h"
#include "texts/pane_description.h"
#include "texts/row_texts.h"
#include "tolerance_export.h"
#include "tool_tips/difference_tool_tip.h"
#include "tool_tips/template_tool_tip.h"
#include "unit1.h"
#include "view_pictures.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QWindow>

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

// What the program's windows keep clear of: the settings that the views
// follow, the pass count's label, edit and up-down and the two boxes; and
// cover as little of as they can: the picture, the list and the template.
std::shared_ptr<const WindowPlacer> placerFor(TForm1& form) {
    return std::make_shared<const WindowPlacer>(
        form,
        std::vector<QWidget*>{form.Label9, form.Edit1, form.UpDown1, form.CheckBox1,
                              form.CheckBox2},
        std::vector<QWidget*>{form.PaintBox1, form.ListBox1, form.Image2});
}

QRect onScreen(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// Qt shows a window's tool tips only while that window is active; the main
// window's show while any window of the program is, a pinned view, say, but
// not while another program's is. The window that has the focus is the one
// the signal tells: while the focus moves, the active widget may still be
// the one before.
void showToolTipsWhileTheProgramIsActive(QWidget& window) {
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &window,
                     [&window](const QWindow* focused) {
                         window.setAttribute(Qt::WA_AlwaysShowToolTips, focused != nullptr);
                     });
}

} // namespace

ProgramViews::ProgramViews(TForm1& form, const ViewInputs& inputs)
    : m_form(form), m_list(*form.ListBox1),
      m_feed(new ViewFeed(m_list, inputs, &form)) { // owned by the form
    m_feed->setObjectName(QStringLiteral("viewFeed"));
    m_list.setItemTextSource([this](int index) {
        const std::optional<RowFacts> facts =
            m_feed->rowFacts(index, ViewFeed::PassScores::omitted);
        return facts ? RowTexts(*facts).name() : QString();
    });
    m_list.setItemDescriptionSource([this](int index) {
        const std::optional<RowFacts> facts =
            m_feed->rowFacts(index, ViewFeed::PassScores::included);
        return facts ? RowTexts(*facts).description() : QString();
    });
    // The rows' names come from the views' inputs, which change after the
    // rows are drawn: assistive technology hears of the names that changed
    // then.
    m_feed->followInputs(m_list, [list = &m_list] { announceChangedRowNames(*list); });
    createViews();
    createActions();
    createMenus();
}

ProgramViews::~ProgramViews() {
    // The list outlives the views that its rows' texts come from.
    m_list.setItemTextSource({});
    m_list.setItemDescriptionSource({});
}

void ProgramViews::createViews() {
    m_paneDescription = std::make_unique<PaneDescription>(*m_form.PaintBox1);
    // The menus watch their areas before the views over them do; their
    // entries come once every view is made.
    m_paneMenu = std::make_unique<ContextMenu>(*m_form.PaintBox1, nullptr, [] { return QPoint(); });
    m_listMenu = std::make_unique<ContextMenu>(*m_list.viewport(), &m_list, [this] {
        // From the keyboard: at the current row, where the eye is.
        return toQRect(m_list.ItemRect(std::max(m_list.CaretIndex(), m_list.TopIndex()))).center();
    });
    m_templateMenu =
        std::make_unique<ContextMenu>(*m_form.Image2, nullptr, [] { return QPoint(); });

    const std::shared_ptr<const WindowPlacer> placer = placerFor(m_form);
    m_differenceToolTip = std::make_unique<DifferenceToolTip>(m_list, *m_feed, m_form);
    m_scoreMap = std::make_unique<ScoreMap>(*m_form.PaintBox1, *m_feed, m_form,
                                            scoreMapLegendArea(m_form), *m_paneDescription);
    m_templateToolTip = std::make_unique<TemplateToolTip>(*m_form.Image2, *m_feed, m_form);
    m_searchView = std::make_unique<SearchView>(
        *m_form.PaintBox1, *m_feed, m_form, scoreMapLegendArea(m_form), *m_paneDescription, placer);
    m_pictureCommands = new PictureCommands(m_form, *m_paneDescription); // owned by the form
    m_scoreExport = std::make_unique<ScoreExport>(
        m_form, m_list, *m_feed, [this] { return m_pictureCommands->shownPictureName(); });
    m_viewPictures = std::make_unique<ViewPictures>(
        m_form, *m_form.PaintBox1, m_list, *m_feed, [this]() -> const QWidget* {
            for (const QWidget* legend : {&m_scoreMap->legend(), &m_searchView->legend()}) {
                if (!legend->isHidden()) {
                    return legend;
                }
            }
            return nullptr;
        });
    m_bestOffsetsExport = std::make_unique<BestOffsetsExport>(*m_searchView);
    m_matchesExport = std::make_unique<MatchesExport>(*m_searchView);
    m_everyTile = new EveryTileView(*m_feed, m_form, placer); // owned by the form
    m_pinnedViews = new PinnedViews(*m_feed, m_form, placer); // owned by the form
    m_pinnedViews->setEveryTileOpener([this] { m_everyTile->show(); });
    m_differenceToolTip->setPinning(*m_pinnedViews);
    m_templateToolTip->setPinning(*m_pinnedViews);
    m_searchView->setPinning(*m_pinnedViews);
    // The pointer's way from a row or the pane to the settings and the
    // template stays open, and from the template to the settings.
    const auto settingsAndTemplate = [placer, form = &m_form] {
        std::vector<QRect> rects = placer->settingsOnScreen();
        rects.push_back(onScreen(*form->Image2));
        return rects;
    };
    m_differenceToolTip->keepClearOf(settingsAndTemplate);
    m_searchView->keepToolTipClearOf(settingsAndTemplate);
    m_templateToolTip->keepClearOf([placer] { return placer->settingsOnScreen(); });
    showToolTipsWhileTheProgramIsActive(m_form);
    // Owned by the tolerance window.
    new ToleranceExport(m_searchView->toleranceWindow());
}

void ProgramViews::createActions() {
    // Each view makes its own entries; the one rule between them is here:
    // turning one tint on turns the other off, and either may be off.
    m_tints = std::make_unique<QActionGroup>(nullptr);
    m_tints->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_tints->addAction(&m_scoreMap->toggle());
    m_tints->addAction(&m_searchView->toggle());
}

void ProgramViews::createMenus() {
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
    m_viewPictures->offerTemplateViewIn(*m_listMenu, ViewPictures::Entries::InSubmenu);
    m_pinnedViews->offerInListMenu(*m_listMenu, m_list);
    m_everyTile->offerIn(*m_listMenu);
    m_pictureCommands->offerIn(*m_listMenu);
    // The template: its view as a picture, pinned, and every tile across the passes.
    m_viewPictures->offerTemplateViewIn(*m_templateMenu, ViewPictures::Entries::InMenu);
    m_pinnedViews->offerInTemplateMenu(*m_templateMenu, *m_form.Image2);
    m_everyTile->offerIn(*m_templateMenu);
}

} // namespace niteiru
