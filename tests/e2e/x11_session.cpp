/*
 * Brings up a private Xvfb server, openbox when asked for, and the program, then acts on them
 * through xdotool and watches the result through m_screen, the test's own connection to that
 * display. startServer() fills m_display and m_screen first; environment() and the waits rely on
 * them, so input and waiting belong after a successful start(). Failures come back as text, an
 * empty string meaning success.
 */
#include "x11_session.h"

#include "processes.h"

#include <QElapsedTimer>

#include <algorithm>

namespace niteiru::e2e {

// Clients stop before the server they draw on. m_screen is closed by hand in between, because Xlib
// by default ends the whole process when it finds its connection broken.
X11Session::~X11Session() {
    stop(m_program);
    stop(m_windowManager);
    m_screen.reset();
    stop(m_server);
}

// The window manager is in charge before the program starts, so it sees the program's first window
// appear. After an early return, what already runs stays up until the destructor stops it.
QString X11Session::start(bool withWindowManager, const QString& workingDirectory) {
    if (QString problem = startServer(); !problem.isEmpty()) {
        return problem;
    }
    if (withWindowManager) {
        if (QString problem = startWindowManager(); !problem.isEmpty()) {
            return problem;
        }
    }
    m_program.setWorkingDirectory(workingDirectory);
    return e2e::start(m_program, QStringLiteral(NITEIRU_PROGRAM), {}, environment());
}

QString X11Session::startServer() {
    // -noreset keeps the server from resetting itself when its last client disconnects. The
    // default area gives the screen argument 1024x768x24.
    m_server.setProgram(QStringLiteral("Xvfb"));
    // -displayfd 1: the server picks a free display and writes its number to
    // standard output once it accepts connections.
    m_server.setArguments(
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"),
         QStringLiteral("%1x%2x24").arg(m_screenArea.width()).arg(m_screenArea.height()),
         QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
         QStringLiteral("tcp"), QStringLiteral("-noreset")});
    m_server.setChildProcessModifier(dieWithParent);
    m_server.start();
    if (!m_server.waitForStarted(StartTimeoutMs)) {
        return QStringLiteral("Xvfb does not start: ") + m_server.errorString();
    }

    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    // The number may arrive in pieces, so it counts only once its newline is there: "1" could be
    // the start of "12". A server that exits ends the loop without using up the timeout.
    while (!output.contains('\n') && timer.elapsed() < StartTimeoutMs &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(PollIntervalMs);
        output += m_server.readAllStandardOutput();
    }
    if (!output.contains('\n')) {
        return QStringLiteral("Xvfb gives no display: ") +
               QString::fromLocal8Bit(m_server.readAllStandardError());
    }
    m_display = ':' + output.trimmed();

    m_screen = x11::Screen::open(m_display);
    if (!m_screen) {
        return QStringLiteral("cannot open display ") + QString::fromLatin1(m_display);
    }
    return {};
}

QString X11Session::startWindowManager() {
    if (QString problem = e2e::start(m_windowManager, QStringLiteral("openbox"),
                                     {QStringLiteral("--sm-disable")}, environment());
        !problem.isEmpty()) {
        return problem;
    }
    // A started openbox process does not manage windows yet, so this waits until it shows on the
    // screen itself.
    if (!waitFor([this] { return m_screen->windowManagerRuns(); }, StartTimeoutMs)) {
        return QStringLiteral("openbox does not take the screen");
    }
    return {};
}

QProcessEnvironment X11Session::environment() const {
    QProcessEnvironment environment = isolatedEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    // Keeps Qt clients on this X server even where the desktop running the test uses Wayland.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QString X11Session::startClient(QProcess& process, const QString& program,
                                const QStringList& arguments,
                                QProcess::ProcessChannelMode channels) {
    return e2e::start(process, program, arguments, environment(), channels);
}

QString X11Session::xdotool(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setChildProcessModifier(dieWithParent);
    process.start(QStringLiteral("xdotool"), arguments);
    const bool finished = process.waitForFinished(PollTimeoutMs);
    if (!finished) {
        stop(process);
    }
    // `finished` comes first because the exit status and code mean something only for a process
    // that ended by itself in time.
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        return {};
    }
    // One arg() call with three values fills the places in a single pass, so a "%2" within the
    // arguments stays as it is.
    return QStringLiteral("xdotool %1 fails: %2 %3")
        .arg(arguments.join(QChar(' ')), process.errorString(),
             QString::fromLocal8Bit(process.readAllStandardError()));
}

// The check for 0 matters: with no active window and no managed window both sides are 0, and the
// comparison alone would report success.
QString X11Session::awaitProgramActive() {
    return awaiting(QStringLiteral("the program's window to be active"),
                    poll(
                        [this] {
                            const x11::WindowId active = m_screen->activeWindow();
                            return active != 0 && active == m_screen->managedWindowOf(
                                                                m_program.processId())
                                       ? QString()
                                       : QStringLiteral("the active window is \"%1\"")
                                             .arg(m_screen->title(active));
                        },
                        PollTimeoutMs, &m_program));
}

// Needs a window manager, which carries out the request. xdotool's own wait is followed by a look
// through m_screen, the connection the test goes on to use.
QString X11Session::activate(x11::WindowId window) {
    if (QString failed = xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
        !failed.isEmpty()) {
        return failed;
    }
    return awaiting(QStringLiteral("\"%1\" to be active").arg(m_screen->title(window)),
                    poll(
                        [&] {
                            const x11::WindowId active = m_screen->activeWindow();
                            return active == window
                                       ? QString()
                                       : QStringLiteral("\"%1\" is").arg(m_screen->title(active));
                        },
                        PollTimeoutMs, &m_program));
}

x11::WindowId X11Session::awaitNewWindow(const std::vector<x11::WindowId>& before,
                                         QString& problem) {
    // Both are kept between looks. `last` starts as a null rectangle, so a framed window needs two
    // looks with the same frame to be at rest.
    x11::WindowId opened = 0;
    QRect last;
    problem = poll(
        [&]() -> QString {
            for (const x11::WindowId window : m_screen->managedWindowsOf(m_program.processId())) {
                // `before` has to be taken before the action that opens the window. If several
                // windows are new, the last one listed wins.
                if (std::find(before.begin(), before.end(), window) == before.end()) {
                    opened = window;
                }
            }
            if (opened == 0) {
                return QStringLiteral("no new window");
            }
            // At rest once framed and where it stood when last looked at.
            const QRect frame = m_screen->frameGeometry(opened);
            // A client area at (101,121) sized 400x300 within a frame at (100,100) sized 402x322
            // counts as framed; with equal rectangles the wait goes on.
            const bool resting = frame == last && frame != m_screen->geometry(opened);
            last = frame;
            return resting ? QString() : QStringLiteral("the new window still moves");
        },
        PollTimeoutMs, &m_program);
    // `opened` may be set even on failure, when a window came but did not settle, so it is dropped
    // then.
    return problem.isEmpty() ? opened : 0;
}

QString X11Session::click(QPoint target) {
    QStringList arguments;
    // Waiting for a pointer that is already in place would never end.
    if (m_screen->pointer() != target) {
        arguments << QStringLiteral("mousemove") << QStringLiteral("--sync")
                  << QString::number(target.x()) << QString::number(target.y());
    }
    arguments << QStringLiteral("click") << QStringLiteral("1");
    return xdotool(arguments);
}

// The whole drag is one xdotool run and has to fit in its timeout. `steps` must be at least 1 for
// the pointer to reach `to`.
QString X11Session::drag(QPoint from, QPoint to, int steps) {
    QStringList arguments;
    if (m_screen->pointer() != from) {
        arguments << QStringLiteral("mousemove") << QStringLiteral("--sync")
                  << QString::number(from.x()) << QString::number(from.y());
    }
    arguments << QStringLiteral("mousedown") << QStringLiteral("1");
    // Each step as soon as the pointer has made the one before; a step that
    // would not move it is left out, since --sync would wait for it forever.
    QPoint at = from;
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on `to`, and the division
        // rounds: 100 pixels in 8 steps give 13, 25, 38 and so on to 100. Over 3 pixels, only
        // three of the eight steps move the pointer.
        const QPoint next = from + (to - from) * step / steps;
        if (next != at) {
            arguments << QStringLiteral("mousemove") << QStringLiteral("--sync")
                      << QString::number(next.x()) << QString::number(next.y());
            at = next;
        }
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    return xdotool(arguments);
}

} // namespace niteiru::e2e
