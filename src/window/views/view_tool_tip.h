#pragma once

#include "picture_tool_tip.h"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace niteiru {

class ViewFeed;

// What the row's and the template's tool tips share: a tool tip window, a
// child of the main window, whose content is made afresh at every drawing of
// the rows while it shows, each making inside the application's handler. A
// tool tip adds its keys and where it opens.
class ViewToolTip : public QObject {
    Q_OBJECT

public:
    // Hides the tool tip and ends whatever its opening started.
    virtual void close();

protected:
    // The tool tip window, named `windowName`, is a child of `owner`.
    ViewToolTip(ViewFeed& feed, QWidget& owner, const QString& windowName);

    // What the tool tip shows now, or nothing when there is none to show.
    using ContentMaker = std::function<std::optional<PictureToolTip::Content>()>;
    // Shows what `make` makes, made inside the application's handler, in the
    // window where it stands; closes it when `make` makes nothing or fails.
    // Returns whether it shows something.
    bool showContent(const ContentMaker& make);

    // Makes the content afresh while the tool tip shows: called at each
    // drawing of the rows.
    virtual void refresh() = 0;

    [[nodiscard]] PictureToolTip& window() const { return *m_window; }
    [[nodiscard]] ViewFeed& feed() const { return m_feed; }

private:
    ViewFeed& m_feed;
    PictureToolTip* m_window;
};

} // namespace niteiru
