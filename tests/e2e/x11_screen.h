#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <QSize>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Xlib's own name for a display connection. Its headers are only included in
// x11_screen.cpp: their macros (None, Bool, Status, ...) collide with Qt's names.
struct _XDisplay;

namespace niteiru::x11 {

using WindowId = unsigned long;

// The screen of an X server, looked at from outside the program that draws on
// it: its windows, their properties and what it shows.
class Screen {
public:
    // Nothing when the display cannot be opened.
    [[nodiscard]] static std::optional<Screen> open(const QByteArray& displayName);

    // Whether a window manager that follows the desktop conventions runs.
    [[nodiscard]] bool windowManagerRuns();
    // The mapped top-level window of process `pid`, or 0 while there is none.
    [[nodiscard]] WindowId findWindowOf(qint64 pid);
    // A mapped top-level window of process `pid` that no window manager
    // manages and that is not a tool tip, as an open menu is, or 0 while
    // there is none.
    [[nodiscard]] WindowId findPopupOf(qint64 pid);
    // The mapped client window of process `pid` that the window manager
    // manages, or 0 while there is none.
    [[nodiscard]] WindowId managedWindowOf(qint64 pid);
    // Every mapped client window of process `pid` that the window manager
    // manages, in the order it manages them.
    [[nodiscard]] std::vector<WindowId> managedWindowsOf(qint64 pid);
    // A mapped tool tip window of process `pid`, or 0 while there is none.
    [[nodiscard]] WindowId findToolTipOf(qint64 pid);
    // Where the window's frame lies on the screen: its client area grown by
    // the frame the window manager gives it.
    [[nodiscard]] QRect frameGeometry(WindowId window);
    [[nodiscard]] QString title(WindowId window);
    // The window that the window manager has made active, or 0.
    [[nodiscard]] WindowId activeWindow();
    // Where the window's client area lies on the screen.
    [[nodiscard]] QRect geometry(WindowId window);
    [[nodiscard]] bool takesDeleteWindow(WindowId window);
    // The smallest and largest sizes that the window tells the window manager.
    [[nodiscard]] std::pair<QSize, QSize> sizeLimits(WindowId window);
    // The names of the actions that the window manager offers on the window.
    [[nodiscard]] QStringList allowedActions(WindowId window);
    // The names of the window's states, such as "_NET_WM_STATE_FULLSCREEN".
    [[nodiscard]] QStringList states(WindowId window);
    // What the screen shows in `area`; a null image when it cannot be read.
    [[nodiscard]] QImage grab(const QRect& area);
    [[nodiscard]] QPoint pointer();
    // What the close box does without a window manager: ask the window to close.
    void sendDeleteWindow(WindowId window);
    // Asks the window manager to add or remove up to two states of the window,
    // as a taskbar or a double click on the title does.
    void changeStates(WindowId window, bool add, const QStringList& states);
    // Asks the window manager for a new place and size, as a pager does.
    void moveResize(WindowId window, const QRect& frame);

private:
    struct DisplayCloser {
        void operator()(_XDisplay* display) const;
    };

    explicit Screen(_XDisplay* display) : m_display(display) {}

    struct Property {
        int format = 0;
        QByteArray bytes;
    };

    [[nodiscard]] unsigned long atom(const char* name);
    // A property of type `type`, or nothing when the window lacks it.
    [[nodiscard]] std::optional<Property> property(WindowId window, const char* name,
                                                   unsigned long type);
    // The 32-bit items of a property, empty when the window lacks it.
    [[nodiscard]] std::vector<unsigned long> items(WindowId window, const char* name,
                                                   unsigned long type);
    [[nodiscard]] QStringList atomNames(const std::vector<unsigned long>& atoms);
    // The mapped top-level windows of process `pid`, in stacking order.
    [[nodiscard]] std::vector<WindowId> topLevelWindowsOf(qint64 pid);
    // A client message about `window` to the window manager.
    void sendToRoot(WindowId window, const char* type, const std::array<long, 5>& data);

    std::unique_ptr<_XDisplay, DisplayCloser> m_display;
};

} // namespace niteiru::x11
