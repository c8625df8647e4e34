/*
 * Makes pinned views by pairing a place on the screen with a maker, a function that fetches facts
 * from the feed and builds the pictures and what their pixels are probed in. Menu entries lead to
 * pinRow or pinTemplate, which hand their maker to pin, and that adds the feed, owner and placer
 * they share. The view keeps the maker and runs it again at each refresh, so whatever a maker
 * captures must live as long as the view.
 */
#include "pinned/pinned_views.h"

#include "contents/difference_view.h"
#include "contents/template_view.h"
#include "drawing/context_menu.h"
#include "feed/view_feed.h"
#include "list_box.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace niteiru {

PinnedViews::PinnedViews(ViewFeed& feed, QWidget& owner, std::shared_ptr<const WindowPlacer> placer)
    : QObject(&owner), m_feed(feed), m_owner(owner), m_placer(std::move(placer)) {}

PinnedView* PinnedViews::pin(PinnedView::Maker make, QPoint place,
                             std::vector<PinnedView::Button> buttons) {
    return PinnedView::open(m_feed, m_owner, std::move(make), place, m_placer, std::move(buttons));
}

PinnedView* PinnedViews::pinRow(int row, QPoint place) {
    // The maker captures the feed itself, not `this`, so a refresh needs only the feed to be
    // alive.
    ViewFeed& feed = m_feed;
    // Only the row's number is kept: a refresh shows whatever that row holds by then.
    return pin(
        [&feed, row]() -> Fetched<PinnedView::Shown> {
            Fetched<RowFacts> fetched = feed.fetchRowFacts(row, ViewFeed::PassScores::included);
            if (!fetched.facts) {
                // Passing `failed` on lets an open view tell a failure, which it outlasts, from
                // having nothing to show, which closes it.
                return {std::nullopt, fetched.failed};
            }
            // Made first, because the next statement moves the facts away.
            ProbeSubject probe = ProbeSubject::forRow(*fetched.facts);
            return {PinnedView::Shown{DifferenceView(std::move(*fetched.facts)).content(),
                                      std::move(probe)}};
        },
        place);
}

PinnedView* PinnedViews::pinTemplate(QPoint place) {
    ViewFeed& feed = m_feed;
    std::vector<PinnedView::Button> buttons;
    // The button gets its own copy of the opener, so setting another later changes only views
    // pinned afterwards.
    if (m_everyTileOpener) {
        buttons.push_back({tr("Every tile across the passes"), QStringLiteral("everyTileButton"),
                           m_everyTileOpener});
    }
    return pin(
        [&feed]() -> Fetched<PinnedView::Shown> {
            Fetched<TableFacts> fetched = feed.fetchTableFacts();
            if (!fetched.facts) {
                return {std::nullopt, fetched.failed};
            }
            ProbeSubject probe = ProbeSubject::forTemplate(*fetched.facts);
            return {PinnedView::Shown{TemplateView(std::move(*fetched.facts)).content(),
                                      std::move(probe)}};
        },
        place, std::move(buttons));
}

void PinnedViews::setEveryTileOpener(std::function<void()> open) {
    m_everyTileOpener = std::move(open);
}

void PinnedViews::showEveryTile() const {
    if (m_everyTileOpener) {
        m_everyTileOpener();
    }
}

void PinnedViews::offerInListMenu(ContextMenu& menu, TListBox& list) {
    menu.addEntries(*this, [this, &list](QMenu& entries, const ContextMenu::Place& place) {
        const int row = place.fromKeyboard ? list.CaretIndex() : list.ItemAtPos(place.position);
        const QPoint where = list.viewport()->mapToGlobal(place.position);
        // Outside 0 to Count() - 1, as with an empty list, only the template's entry is offered.
        if (row >= 0 && row < list.Count()) {
            QAction* pinRowView = entries.addAction(tr("Pin the view of tile %1").arg(row));
            pinRowView->setObjectName(QStringLiteral("pinRowView"));
            // Row and place are captured by value, since the entry is triggered after these locals
            // are gone.
            connect(pinRowView, &QAction::triggered, this,
                    [this, row, where] { pinRow(row, where); });
        }
        QAction* pinTemplateView = entries.addAction(tr("Pin the view of the template"));
        pinTemplateView->setObjectName(QStringLiteral("pinTemplateView"));
        connect(pinTemplateView, &QAction::triggered, this, [this, where] { pinTemplate(where); });
    });
}

void PinnedViews::offerInTemplateMenu(ContextMenu& menu, QWidget& templatePicture) {
    menu.addEntries(*this, [this, &templatePicture](QMenu& entries,
                                                    const ContextMenu::Place& place) {
        const QPoint where = templatePicture.mapToGlobal(place.position);
        QAction* pinTemplateView = entries.addAction(tr("Pin the view of the template"));
        pinTemplateView->setObjectName(QStringLiteral("pinTemplateView"));
        connect(pinTemplateView, &QAction::triggered, this, [this, where] { pinTemplate(where); });
    });
}

} // namespace niteiru
