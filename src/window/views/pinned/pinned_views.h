#pragma once

#include "pinned/pinned_view.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace niteiru {

class ContextMenu;
class TListBox;
class ViewFeed;
class WindowPlacer;

// Opens pinned views of the program's tool tips: a row's view and the
// template's view, with their pixels probed, and any view a tool tip makes.
// Each stands on its own, so that two can be compared side by side.
class PinnedViews : public QObject {
    Q_OBJECT

public:
    // The views are windows of `owner`, placed by `placer` (see
    // PinnedView::open).
    PinnedViews(ViewFeed& feed, QWidget& owner, std::shared_ptr<const WindowPlacer> placer);

    // Each returns the view opened, or nothing when there is nothing to show;
    // it opens as near to `place` as the placer lets it.
    PinnedView* pinRow(int row, QPoint place);
    PinnedView* pinTemplate(QPoint place);
    PinnedView* pin(PinnedView::Maker make, QPoint place,
                    std::vector<PinnedView::Button> buttons = {});

    // What the template's pinned view offers besides itself: every tile's
    // scores across the passes.
    void setEveryTileOpener(std::function<void()> open);
    void showEveryTile() const;

    // "Pin the view of tile N" for the row at the menu's place, and "Pin the
    // view of the template", in the list's menu.
    void offerInListMenu(ContextMenu& menu, TListBox& list);
    // "Pin the view of the template" in the template's menu.
    void offerInTemplateMenu(ContextMenu& menu, QWidget& templatePicture);

private:
    ViewFeed& m_feed;
    QWidget& m_owner;
    std::shared_ptr<const WindowPlacer> m_placer;
    std::function<void()> m_everyTileOpener;
};

} // namespace niteiru
