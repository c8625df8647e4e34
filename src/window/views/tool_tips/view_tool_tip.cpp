/*
 * Fills, pins and closes a tool tip's panel for the classes derived from it. They hand showContent
 * a maker and, if it returns true, place the window themselves when they open it. A change of the
 * feed's inputs comes back to them as refresh, and a press on the panel as pinAt. close is
 * virtual, so calls from here also run what a derived class adds to it.
 */
#include "tool_tips/view_tool_tip.h"

#include "application.h"
#include "feed/view_feed.h"

#include <QCursor>
#include <QLineF>

#include <algorithm>
#include <iterator>

namespace niteiru {

ViewToolTip::ViewToolTip(ViewFeed& feed, QWidget& owner, const QString& windowName)
    : m_feed(feed), m_window(new PicturePanel(&owner)) { // owned by `owner`
    m_window->setObjectName(windowName);
    connect(m_window, &PicturePanel::pressed, this, &ViewToolTip::pin);
    connect(m_window, &PicturePanel::pointerLeft, this, &ViewToolTip::pointerLeft);
    m_feed.followInputs(*this, [this] {
        // A hidden window is left as it is: opening makes its content afresh.
        if (m_window->isVisible()) {
            refresh();
        }
    });
}

void ViewToolTip::close() {
    m_window->hide();
}

bool ViewToolTip::showContent(const ContentMaker& make) {
    std::optional<PicturePanel::Content> content;
    TApplication::invokeHandler([&] { content = make(); });
    // Content still empty here means no view, and an open tool tip must not go on showing the old
    // one.
    if (!content) {
        close();
        return false;
    }
    if (m_pins != nullptr) {
        content->lines << pinHint();
    }
    m_window->setContent(std::move(*content));
    return true;
}

QString ViewToolTip::pinHint() const {
    return openedByKeyboard() ? tr("Press P to pin this view.") : tr("Click this view to pin it.");
}

void ViewToolTip::setPinning(PinnedViews& pins) {
    m_pins = &pins;
}

void ViewToolTip::keepClearOf(std::function<std::vector<QRect>()> rects) {
    m_keepClear = std::move(rects);
}

std::vector<QRect> ViewToolTip::keptClear() const {
    return m_keepClear ? m_keepClear() : std::vector<QRect>{};
}

void ViewToolTip::pin() {
    if (m_pins == nullptr || !m_window->isVisible()) {
        return;
    }
    // Pinned before it closes: closing forgets what it shows.
    pinAt(*m_pins, m_window->pos());
    close();
}

void ViewToolTip::pointerLeft() {
    if (!openedByKeyboard()) {
        close();
    }
}

bool ViewToolTip::pointerOnToolTip() const {
    // A Leave event carries no position, so the cursor itself is asked.
    return m_window->isVisible() && m_window->geometry().contains(QCursor::pos());
}

bool ViewToolTip::headsForToolTip(QPoint from, QPoint to) const {
    if (!m_window->isVisible() || from == to) {
        return false;
    }
    // The move, drawn on beyond where it ends, meets the tool tip, and ends
    // nearer to it than it began.
    const QRectF target = m_window->geometry();
    // Long enough for the shortest move: one pixel to the right is drawn on for 10000 pixels.
    const QLineF ray(from, from + (to - from) * 10000);
    const QLineF edges[] = {{target.topLeft(), target.topRight()},
                            {target.topRight(), target.bottomRight()},
                            {target.bottomRight(), target.bottomLeft()},
                            {target.bottomLeft(), target.topLeft()}};
    const bool meets = std::any_of(std::begin(edges), std::end(edges), [&](const QLineF& edge) {
        return ray.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
    const auto distance = [&](QPoint point) {
        const QPointF nearest(std::clamp<qreal>(point.x(), target.left(), target.right()),
                              std::clamp<qreal>(point.y(), target.top(), target.bottom()));
        return QLineF(point, nearest).length();
    };
    // Both are needed: with the tool tip from x 100 to 300, a move level with its middle from x 80
    // to 330 meets it but goes from 20 away to 30, so it has passed by. From inside, both
    // distances are 0 and the answer is no.
    return meets && distance(to) < distance(from);
}

} // namespace niteiru
