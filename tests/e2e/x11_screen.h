#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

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

    // The mapped top-level window of process `pid`, or 0 while there is none.
    [[nodiscard]] WindowId findWindowOf(qint64 pid);
    [[nodiscard]] QString title(WindowId window);
    // Where the window's client area lies on the screen.
    [[nodiscard]] QRect geometry(WindowId window);
    [[nodiscard]] bool takesDeleteWindow(WindowId window);
    // What the screen shows in `area`; a null image when it cannot be read.
    [[nodiscard]] QImage grab(const QRect& area);
    [[nodiscard]] QPoint pointer();
    // What the close box does without a window manager: ask the window to close.
    void sendDeleteWindow(WindowId window);

private:
    struct DisplayCloser {
        void operator()(_XDisplay* display) const;
    };

    explicit Screen(_XDisplay* display) : m_display(display) {}

    // The bytes of a property of type `type`, or nothing when the window lacks it.
    [[nodiscard]] std::optional<QByteArray> property(WindowId window, const char* name,
                                                     unsigned long type);

    std::unique_ptr<_XDisplay, DisplayCloser> m_display;
};

} // namespace niteiru::x11
