// The built program under a real window manager (openbox) in an X server of
// its own: whatever size a user or the window manager asks for, the window
// keeps the size of its layout, and the frame offers no resizing.

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

#include <sys/prctl.h>

#include <csignal>
#include <memory>

namespace {

// Xlib's macros (None, Bool, Status, ...) collide with Qt's names, so its
// header is only included at the end of this file.
namespace x11 {

struct Connection;
struct ConnectionCloser {
    void operator()(Connection* connection) const;
};
using ConnectionPtr = std::unique_ptr<Connection, ConnectionCloser>;
using WindowId = unsigned long;

// Null when the display cannot be opened.
[[nodiscard]] ConnectionPtr open(const QByteArray& displayName);
// Whether a window manager that follows the desktop conventions runs.
[[nodiscard]] bool windowManagerRuns(Connection& connection);
// The mapped client window of process `pid` that the window manager manages,
// or 0 while there is none.
[[nodiscard]] WindowId managedWindowOf(Connection& connection, qint64 pid);
// Where the window's client area lies on the screen.
[[nodiscard]] QRect geometry(Connection& connection, WindowId window);
// The smallest and largest sizes that the window tells the window manager.
[[nodiscard]] std::pair<QSize, QSize> sizeLimits(Connection& connection, WindowId window);
// The names of the actions that the window manager offers on the window.
[[nodiscard]] QStringList allowedActions(Connection& connection, WindowId window);
// The names of the window's states, such as "_NET_WM_STATE_FULLSCREEN".
[[nodiscard]] QStringList states(Connection& connection, WindowId window);
// Asks the window manager to add or remove up to two states of the window, as
// a taskbar or a double click on the title does.
void changeStates(Connection& connection, WindowId window, bool add, const QStringList& states);
// Asks the window manager for a new place and size, as a pager does.
void moveResize(Connection& connection, WindowId window, const QRect& frame);

} // namespace x11

constexpr int StartTimeoutMs = 15000;
constexpr int PollTimeoutMs = 5000;
constexpr int PollIntervalMs = 20;
constexpr QSize WindowSize(688, 502);

void dieWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.kill();
    process.waitForFinished(5000);
}

// A request for another size, as a user or a program makes it.
enum class Request { XdotoolSize, PagerMoveResize, Maximize, Fullscreen };

} // namespace

Q_DECLARE_METATYPE(Request)

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startXServer();
        if (QTest::currentTestFailed()) {
            return;
        }
        start(m_windowManager, QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY2(waitFor([this] { return x11::windowManagerRuns(*m_screen); }, StartTimeoutMs),
                 "openbox does not take the screen");
        start(m_program, QStringLiteral(NITEIRU_PROGRAM), {});
        QVERIFY2(waitFor(
                     [this] {
                         m_window = x11::managedWindowOf(*m_screen, m_program.processId());
                         return m_window != 0;
                     },
                     StartTimeoutMs),
                 "no window of the program is managed");
        QVERIFY2(waitFor([this] { return !x11::allowedActions(*m_screen, m_window).isEmpty(); },
                         StartTimeoutMs),
                 "openbox names no actions for the window");
    }

    void cleanupTestCase() {
        stop(m_program);
        stop(m_windowManager);
        m_screen.reset();
        stop(m_xServer);
    }

    void sizeLimitsAreTheLayoutSize() {
        QCOMPARE(x11::geometry(*m_screen, m_window).size(), WindowSize);
        const auto [smallest, largest] = x11::sizeLimits(*m_screen, m_window);
        QCOMPARE(smallest, WindowSize);
        QCOMPARE(largest, WindowSize);
    }

    void frameOffersNoResizing() {
        const QStringList actions = x11::allowedActions(*m_screen, m_window);
        QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_MOVE")),
                 qPrintable(actions.join(QChar(' '))));
        for (const char* resizing : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                     "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
            QVERIFY2(!actions.contains(QLatin1String(resizing)),
                     qPrintable(QStringLiteral("openbox offers %1").arg(QLatin1String(resizing))));
        }
    }

    void keepsItsSize_data() {
        QTest::addColumn<Request>("request");
        QTest::newRow("xdotool windowsize 900 700") << Request::XdotoolSize;
        QTest::newRow("_NET_MOVERESIZE_WINDOW to 400 x 300") << Request::PagerMoveResize;
        QTest::newRow("maximized") << Request::Maximize;
        QTest::newRow("full screen") << Request::Fullscreen;
    }

    void keepsItsSize() {
        QFETCH(Request, request);
        switch (request) {
        case Request::XdotoolSize:
            QCOMPARE(xdotool({QStringLiteral("windowsize"), QString::number(m_window),
                              QStringLiteral("900"), QStringLiteral("700")}),
                     QString());
            break;
        case Request::PagerMoveResize:
            x11::moveResize(*m_screen, m_window, QRect(50, 50, 400, 300));
            break;
        case Request::Maximize:
            x11::changeStates(*m_screen, m_window, /*add=*/true,
                              {QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"),
                               QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")});
            break;
        case Request::Fullscreen: {
            // openbox grants full screen, keeping the size, and then moves the
            // window no more: the state itself shows the request was handled.
            const QString fullscreen = QStringLiteral("_NET_WM_STATE_FULLSCREEN");
            x11::changeStates(*m_screen, m_window, /*add=*/true, {fullscreen});
            QVERIFY2(waitFor([&] { return x11::states(*m_screen, m_window).contains(fullscreen); }),
                     "openbox does not make the window full screen");
            QCOMPARE(x11::geometry(*m_screen, m_window).size(), WindowSize);
            x11::changeStates(*m_screen, m_window, /*add=*/false, {fullscreen});
            QVERIFY(
                waitFor([&] { return !x11::states(*m_screen, m_window).contains(fullscreen); }));
            QCOMPARE(x11::geometry(*m_screen, m_window).size(), WindowSize);
            return;
        }
        }
        // The window manager handles requests in the order they come: once a
        // move asked for after the request has taken place, so has the request.
        const QPoint place = x11::geometry(*m_screen, m_window).topLeft() + QPoint(7, 5);
        QCOMPARE(xdotool({QStringLiteral("windowmove"), QString::number(m_window),
                          QString::number(place.x()), QString::number(place.y())}),
                 QString());
        QRect shown;
        QVERIFY2(waitFor([&] {
                     shown = x11::geometry(*m_screen, m_window);
                     return shown.topLeft() != place - QPoint(7, 5);
                 }),
                 "the window manager does not move the window");
        QCOMPARE(shown.size(), WindowSize);
    }

private:
    // Calls `done` until it returns true or the time is up.
    template <typename Check> bool waitFor(Check done, int timeoutMs = PollTimeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs) {
                return false;
            }
            QTest::qSleep(PollIntervalMs);
        }
        return true;
    }

    void startXServer() {
        m_xServer.setProgram(QStringLiteral("Xvfb"));
        m_xServer.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp"), QStringLiteral("-noreset")});
        m_xServer.setChildProcessModifier(dieWithParent);
        m_xServer.start();
        QVERIFY2(m_xServer.waitForStarted(StartTimeoutMs), "Xvfb does not start");
        QByteArray output;
        QElapsedTimer timer;
        timer.start();
        while (!output.contains('\n') && timer.elapsed() < StartTimeoutMs &&
               m_xServer.state() == QProcess::Running) {
            m_xServer.waitForReadyRead(PollIntervalMs);
            output += m_xServer.readAllStandardOutput();
        }
        QVERIFY2(output.contains('\n'), "Xvfb gives no display");
        m_display = ':' + output.trimmed();
        m_screen = x11::open(m_display);
        QVERIFY2(m_screen, qPrintable(QStringLiteral("cannot open display ") + m_display));
    }

    [[nodiscard]] QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        for (const char* name : {"WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR",
                                 "QT_SCREEN_SCALE_FACTORS", "QT_QPA_PLATFORMTHEME"}) {
            environment.remove(QString::fromLatin1(name));
        }
        return environment;
    }

    void start(QProcess& process, const QString& program, const QStringList& arguments) {
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setChildProcessModifier(dieWithParent);
        process.start(program, arguments);
        QVERIFY2(process.waitForStarted(StartTimeoutMs),
                 qPrintable(program + QStringLiteral(" does not start: ") + process.errorString()));
    }

    // Runs xdotool on the test's display; returns why it failed, or an empty string.
    QString xdotool(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setChildProcessModifier(dieWithParent);
        process.start(QStringLiteral("xdotool"), arguments);
        if (process.waitForFinished(PollTimeoutMs) &&
            process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
            return {};
        }
        stop(process);
        return QStringLiteral("xdotool %1 fails: %2")
            .arg(arguments.join(QChar(' ')),
                 QString::fromLocal8Bit(process.readAllStandardError()));
    }

    QProcess m_xServer;
    QProcess m_windowManager;
    QProcess m_program;
    QByteArray m_display;
    x11::ConnectionPtr m_screen;
    x11::WindowId m_window = 0;
};

QTEST_GUILESS_MAIN(WindowManagerTest)
#include "window_manager_test.moc"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstddef>
#include <vector>

namespace {
namespace x11 {

struct Connection {
    Display* display = nullptr;
};

// Windows can go between listing and asking about them.
int ignoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

void ConnectionCloser::operator()(Connection* connection) const {
    XCloseDisplay(connection->display);
    delete connection;
}

ConnectionPtr open(const QByteArray& displayName) {
    Display* display = XOpenDisplay(displayName.constData());
    if (display == nullptr) {
        return nullptr;
    }
    XSetErrorHandler(ignoreError);
    return ConnectionPtr(new Connection{display});
}

Atom atom(Connection& connection, const char* name) {
    return XInternAtom(connection.display, name, False);
}

// The 32-bit items of a property, empty when the window lacks it.
std::vector<unsigned long> items(Connection& connection, Window window, const char* name,
                                 Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(connection.display, window, atom(connection, name), 0, 1024, False, type,
                           &actualType, &format, &count, &remaining, &data) != Success ||
        data == nullptr) {
        return {};
    }
    std::vector<unsigned long> values;
    if (actualType == type && format == 32) {
        // 32-bit items arrive as longs.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    XFree(data);
    return values;
}

bool windowManagerRuns(Connection& connection) {
    return !items(connection, DefaultRootWindow(connection.display), "_NET_SUPPORTING_WM_CHECK",
                  XA_WINDOW)
                .empty();
}

WindowId managedWindowOf(Connection& connection, qint64 pid) {
    for (const unsigned long window :
         items(connection, DefaultRootWindow(connection.display), "_NET_CLIENT_LIST", XA_WINDOW)) {
        XWindowAttributes attributes{};
        const std::vector<unsigned long> owner =
            items(connection, window, "_NET_WM_PID", XA_CARDINAL);
        if (!owner.empty() && static_cast<qint64>(owner.front()) == pid &&
            XGetWindowAttributes(connection.display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return window;
        }
    }
    return 0;
}

QRect geometry(Connection& connection, WindowId window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(connection.display, window, &attributes) == 0) {
        return {};
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(connection.display, window, DefaultRootWindow(connection.display), 0, 0,
                          &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::pair<QSize, QSize> sizeLimits(Connection& connection, WindowId window) {
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(connection.display, window, &hints, &supplied) == 0) {
        return {};
    }
    const QSize smallest =
        (hints.flags & PMinSize) != 0 ? QSize(hints.min_width, hints.min_height) : QSize();
    const QSize largest =
        (hints.flags & PMaxSize) != 0 ? QSize(hints.max_width, hints.max_height) : QSize();
    return {smallest, largest};
}

QStringList allowedActions(Connection& connection, WindowId window) {
    QStringList names;
    for (const unsigned long action :
         items(connection, window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM)) {
        if (char* name = XGetAtomName(connection.display, action)) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    return names;
}

void sendToRoot(Connection& connection, WindowId window, const char* type,
                const std::array<long, 5>& data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(connection, type);
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size(); ++i) {
        event.xclient.data.l[i] = data[i];
    }
    XSendEvent(connection.display, DefaultRootWindow(connection.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(connection.display, False);
}

QStringList states(Connection& connection, WindowId window) {
    QStringList names;
    for (const unsigned long state : items(connection, window, "_NET_WM_STATE", XA_ATOM)) {
        if (char* name = XGetAtomName(connection.display, state)) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    return names;
}

void changeStates(Connection& connection, WindowId window, bool add, const QStringList& states) {
    constexpr long Remove = 0;
    constexpr long Add = 1;
    constexpr long FromPager = 2;
    const QByteArray first = states.value(0).toLatin1();
    const QByteArray second = states.value(1).toLatin1();
    sendToRoot(connection, window, "_NET_WM_STATE",
               {add ? Add : Remove, static_cast<long>(atom(connection, first.constData())),
                second.isEmpty() ? 0L : static_cast<long>(atom(connection, second.constData())),
                FromPager, 0});
}

void moveResize(Connection& connection, WindowId window, const QRect& frame) {
    // Static gravity; x, y, width and height given; from a pager.
    constexpr long Flags = StaticGravity | (0xfL << 8) | (2L << 12);
    sendToRoot(connection, window, "_NET_MOVERESIZE_WINDOW",
               {Flags, frame.x(), frame.y(), frame.width(), frame.height()});
}

} // namespace x11
} // namespace
