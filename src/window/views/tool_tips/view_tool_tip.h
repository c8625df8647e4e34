#pragma once

#include "drawing/picture_panel.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace niteiru {

class PinnedViews;
class ViewFeed;

// What the row's and the template's tool tips share: a tool tip window, a
// child of the main window, whose content is made afresh at every change of
// what the rows show while it shows, each making inside the application's handler. A
// tool tip adds its keys and where it opens.
class ViewToolTip : public QObject {
    Q_OBJECT

public:
    // Hides the tool tip and ends whatever its opening started.
    virtual void close();

    // Lets the tool tip be pinned into `pins`: by a click on it, or by the pin
    // key while it is open from the keyboard; its last line says how.
    void setPinning(PinnedViews& pins);

    // The controls that the tool tip keeps clear of wherever the screen has
    // room, in screen coordinates, so that the pointer's way to them stays
    // open: `rects` gives them when it opens.
    void keepClearOf(std::function<std::vector<QRect>()> rects);

    // The key that pins a tool tip opened from the keyboard.
    static constexpr int PinKey = Qt::Key_P;

protected:
    // The tool tip window, named `windowName`, is a child of `owner`.
    ViewToolTip(ViewFeed& feed, QWidget& owner, const QString& windowName);

    // What the tool tip shows now, or nothing when there is none to show.
    using ContentMaker = std::function<std::optional<PicturePanel::Content>()>;
    // Shows what `make` makes, made inside the application's handler, in the
    // window where it stands; closes it when `make` makes nothing or fails.
    // Returns whether it shows something.
    bool showContent(const ContentMaker& make);

    // Makes the content afresh while the tool tip shows: called at each
    // change of the views' inputs.
    virtual void refresh() = 0;

    // Pins what the tool tip shows now, its pictures at `place` on the screen.
    virtual void pinAt(PinnedViews& pins, QPoint place) = 0;
    // Whether the keyboard opened the tool tip: it then tells of the pin key
    // rather than of a click.
    [[nodiscard]] virtual bool openedByKeyboard() const = 0;
    // Pins a copy of the tool tip where it stands and closes it; nothing
    // without pinning.
    void pin();
    // The pointer left the tool tip window: a tool tip that the pointer
    // opened closes.
    virtual void pointerLeft();

    // Whether the pointer is on the tool tip now, on its way to pin it.
    [[nodiscard]] bool pointerOnToolTip() const;
    // Whether the pointer moving from `from` to `to`, on the screen, heads
    // into the tool tip: then the tool tip waits for it, rather than follow
    // what the pointer crosses on its way.
    [[nodiscard]] bool headsForToolTip(QPoint from, QPoint to) const;

    [[nodiscard]] PicturePanel& window() const { return *m_window; }
    // What the tool tip keeps clear of now.
    [[nodiscard]] std::vector<QRect> keptClear() const;
    [[nodiscard]] ViewFeed& feed() const { return m_feed; }
    // Where the tool tip is pinned; none without pinning.
    [[nodiscard]] PinnedViews* pins() const { return m_pins; }
    // The tool tip's last line, which says how to pin it.
    [[nodiscard]] virtual QString pinHint() const;

private:
    ViewFeed& m_feed;
    PicturePanel* m_window;
    PinnedViews* m_pins = nullptr;
    std::function<std::vector<QRect>()> m_keepClear;
};

} // namespace niteiru
