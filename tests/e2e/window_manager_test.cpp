// The built program under a real window manager (openbox) in an X server of
// its own: whatever size a user or the window manager asks for, the window
// keeps the size of its layout, and the frame offers no resizing.

#include "processes.h"
#include "window_layout.h"
#include "x11_session.h"

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

using namespace niteiru;
using namespace niteiru::e2e;

namespace {

// A request for another size, as a user or a program makes it.
enum class Request { XdotoolSize, PagerMoveResize, Maximize, Fullscreen };

} // namespace

Q_DECLARE_METATYPE(Request)

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(m_session.start(/*withWindowManager=*/true), QString());
        x11::Screen& screen = m_session.screen();
        QVERIFY2(waitFor(
                     [&] {
                         m_window = screen.managedWindowOf(m_session.program().processId());
                         return m_window != 0;
                     },
                     StartTimeoutMs),
                 "no window of the program is managed");
        QVERIFY2(
            waitFor([&] { return !screen.allowedActions(m_window).isEmpty(); }, StartTimeoutMs),
            "openbox names no actions for the window");
    }

    void sizeLimitsAreTheLayoutSize() {
        QCOMPARE(m_session.screen().geometry(m_window).size(), niteiru::layout::WindowSize);
        const auto [smallest, largest] = m_session.screen().sizeLimits(m_window);
        QCOMPARE(smallest, niteiru::layout::WindowSize);
        QCOMPARE(largest, niteiru::layout::WindowSize);
    }

    void frameOffersNoResizing() {
        const QStringList actions = m_session.screen().allowedActions(m_window);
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
            m_session.screen().moveResize(m_window, QRect(50, 50, 400, 300));
            break;
        case Request::Maximize:
            m_session.screen().changeStates(m_window, /*add=*/true,
                                            {QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"),
                                             QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")});
            break;
        case Request::Fullscreen: {
            // openbox grants full screen, keeping the size, and then moves the
            // window no more: the state itself shows the request was handled.
            const QString fullscreen = QStringLiteral("_NET_WM_STATE_FULLSCREEN");
            m_session.screen().changeStates(m_window, /*add=*/true, {fullscreen});
            QVERIFY2(
                waitFor([&] { return m_session.screen().states(m_window).contains(fullscreen); }),
                "openbox does not make the window full screen");
            QCOMPARE(m_session.screen().geometry(m_window).size(), niteiru::layout::WindowSize);
            m_session.screen().changeStates(m_window, /*add=*/false, {fullscreen});
            QVERIFY2(
                waitFor([&] { return !m_session.screen().states(m_window).contains(fullscreen); }),
                "openbox does not take the window out of full screen");
            QCOMPARE(m_session.screen().geometry(m_window).size(), niteiru::layout::WindowSize);
            return;
        }
        }
        // The window manager handles requests in the order they come: once a
        // move asked for after the request has taken place, so has the request.
        const QPoint place = m_session.screen().geometry(m_window).topLeft() + QPoint(7, 5);
        QCOMPARE(xdotool({QStringLiteral("windowmove"), QString::number(m_window),
                          QString::number(place.x()), QString::number(place.y())}),
                 QString());
        QRect shown;
        QVERIFY2(waitFor([&] {
                     shown = m_session.screen().geometry(m_window);
                     return shown.topLeft() != place - QPoint(7, 5);
                 }),
                 "the window manager does not move the window");
        QCOMPARE(shown.size(), niteiru::layout::WindowSize);
    }

private:
    QString xdotool(const QStringList& arguments) { return m_session.xdotool(arguments); }

    X11Session m_session;
    x11::WindowId m_window = 0;
};

QTEST_GUILESS_MAIN(WindowManagerTest)
#include "window_manager_test.moc"
