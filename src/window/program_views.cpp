#include "program_views.h"

#include "context_menu.h"
#include "difference_tool_tip.h"
#include "every_tile_view.h"
#include "list_box.h"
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
#include "window_placement.h"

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

    const std::shared_ptr<const WindowPlacer> placer = placerFor(form);
    m_differenceToolTip = std::make_unique<DifferenceToolTip>(m_list, m_feed, form);
    m_scoreMap = std::make_unique<ScoreMap>(*form.PaintBox1, m_feed, form, scoreMapLegendArea(form),
                                            *m_paneDescription);
    m_templateToolTip = std::make_unique<TemplateToolTip>(*form.Image2, m_feed, form);
    m_searchView =
        std::make_unique<SearchView>(*form.PaintBox1, m_feed, std::move(inputs), form,
                                     scoreMapLegendArea(form), *m_paneDescription, placer);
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
    m_viewPictures = std::make_unique<ViewPictures>(form, *form.PaintBox1, m_list, m_feed);
    m_everyTile = new EveryTileView(m_feed, form, placer);
    m_pinnedViews = new PinnedViews(m_feed, form, placer);
    m_pinnedViews->setEveryTileOpener([this] { m_everyTile->show(); });
    m_differenceToolTip->setPinning(*m_pinnedViews);
    m_templateToolTip->setPinning(*m_pinnedViews);
    m_searchView->setPinning(*m_pinnedViews);
    // The pointer's way from a row or the pane to the settings and the
    // template stays open, and from the template to the settings.
    const auto settingsAndTemplate = [placer, &form] {
        std::vector<QRect> rects = placer->settingsOnScreen();
        rects.push_back(onScreen(*form.Image2));
        return rects;
    };
    m_differenceToolTip->keepClearOf(settingsAndTemplate);
    m_searchView->keepToolTipClearOf(settingsAndTemplate);
    m_templateToolTip->keepClearOf([placer] { return placer->settingsOnScreen(); });
    showToolTipsWhileTheProgramIsActive(form);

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
