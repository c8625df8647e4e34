#pragma once

#include "x11_screen.h"

#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace niteiru::e2e {

// The screen of the X server (Xvfb) that a test starts for itself.
inline constexpr QRect ScreenArea(0, 0, 1024, 768);

// An X server of the test's own, optionally a window manager (openbox) on it,
// and the built program shown there; all of them end with the session.
class X11Session {
public:
    X11Session() = default;
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;
    ~X11Session();

    // Starts the server, the window manager when asked for, and the program,
    // in `workingDirectory` when one is given; returns why one of them does
    // not start, or an empty string.
    [[nodiscard]] QString start(bool withWindowManager, const QString& workingDirectory = {});

    // The size of the server's screen, ScreenArea's unless set before start.
    void setScreenSize(QSize size) { m_screenArea.setSize(size); }
    [[nodiscard]] QRect screenArea() const { return m_screenArea; }

    [[nodiscard]] x11::Screen& screen() { return *m_screen; }
    [[nodiscard]] QProcess& program() { return m_program; }
    [[nodiscard]] QProcess& windowManager() { return m_windowManager; }

    // Starts another client of the session's display, ending with the
    // session, its output as `channels` says; returns why it does not start,
    // or an empty string.
    [[nodiscard]] QString
    startClient(QProcess& process, const QString& program, const QStringList& arguments,
                QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);

    // Runs xdotool on the session's display; returns why it failed, or an
    // empty string.
    [[nodiscard]] QString xdotool(const QStringList& arguments);
    // A click of the left button at `target` on the screen.
    [[nodiscard]] QString click(QPoint target);
    // The left button pressed at `from`, the pointer carried to `to` in
    // `steps` even steps, as a hand moves it, and the button released there.
    [[nodiscard]] QString drag(QPoint from, QPoint to, int steps = 8);
    // Waits until the window manager has made the program's window the
    // active one, which takes the keys; returns what is active otherwise.
    [[nodiscard]] QString awaitProgramActive();
    // Makes `window` the active one through the window manager and waits
    // until it is; returns what is active otherwise.
    [[nodiscard]] QString activate(x11::WindowId window);
    // Waits for a managed window of the program that is not among `before`,
    // framed and at rest; 0, and why in `problem`, when none comes.
    [[nodiscard]] x11::WindowId awaitNewWindow(const std::vector<x11::WindowId>& before,
                                               QString& problem);

private:
    [[nodiscard]] QString startServer();
    [[nodiscard]] QString startWindowManager();
    // What the session's clients run with: its display and Qt's X platform.
    [[nodiscard]] QProcessEnvironment environment() const;

    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_program;
    // Holds ":n" once the server runs.
    QByteArray m_display;
    QRect m_screenArea = ScreenArea;
    std::optional<x11::Screen> m_screen;
};

} // namespace niteiru::e2e
