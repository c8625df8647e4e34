/*
 * Keeps a tool tip window in step with the rows: each drawing of the rows calls back here, and a
 * window that is visible then has its content remade through refresh().
 */
#include "view_tool_tip.h"

#include "application.h"
#include "view_feed.h"

namespace niteiru {

ViewToolTip::ViewToolTip(ViewFeed& feed, QWidget& owner, const QString& windowName)
    : m_feed(feed), m_window(new PictureToolTip(&owner)) { // owned by `owner`
    m_window->setObjectName(windowName);
    m_feed.followRowDrawings(*this, [this] {
        if (m_window->isVisible()) {
            refresh();
        }
    });
}

void ViewToolTip::close() {
    m_window->hide();
}

bool ViewToolTip::showContent(const ContentMaker& make) {
    std::optional<PictureToolTip::Content> content;
    // A `make` that fails leaves `content` empty, which closes the tool tip below.
    TApplication::invokeHandler([&] { content = make(); });
    if (!content) {
        close();
        return false;
    }
    m_window->setContent(std::move(*content));
    return true;
}

} // namespace niteiru
