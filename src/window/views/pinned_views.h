#pragma once

#include "pinned_view.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace niteiru {

class ContextMenu;
class TListBox;
class ViewFeed;

// Opens pinned views of the program's tool tips: a row's view and the
// template's view, with their pixels probed, and any view a tool tip makes.
// Each stands on its own, so that two can be compared side by side.
class PinnedViews : public QObject {
    Q_OBJECT

public:
    // The views are windows of `owner`.
    PinnedViews(ViewFeed& feed, QWidget& owner);

    // Each returns the view opened, or nothing when there is nothing to show.
    PinnedView* pinRow(int row, QPoint place);
    PinnedView* pinTemplate(QPoint place);
    PinnedView* pin(PinnedView::Maker make, QPoint place);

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
    std::function<void()> m_everyTileOpener;
};

} // namespace niteiru
