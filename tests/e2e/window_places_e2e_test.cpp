// The program's own windows under a window manager (openbox), on a screen of
// the size that the run gives (NITEIRU_E2E_SCREEN, "1024x768" when unset) and
// in its language, the main window where it opens and in each corner of the
// screen. Each window, opened from the keyboard, stands wholly on the screen
// and over none of the settings; the second pinned view stands apart from
// the first wherever the screen has room for it in either of the shapes the
// two take; the main window's tool tips show while a pinned view is active,
// keep clear of the settings, and let the pointer on its way from a row to a
// box click the box; a click on the pass count's up arrow with the views open
// changes the pass count. All of it read from the screen.

#include "picture_expectations.h"
#include "processes.h"
#include "window_layout.h"
#include "x11_session.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace niteiru;
using namespace niteiru::e2e;
using namespace niteiru::expected;
using namespace niteiru::layout;

namespace {

// Where the main window's frame stands.
enum class Place { WhereItOpens, TopLeft, TopRight, BottomLeft, BottomRight };

// The screen of this run.
QSize screenOfTheRun() {
    const QStringList sides = qEnvironmentVariable("NITEIRU_E2E_SCREEN").split(QLatin1Char('x'));
    if (sides.size() == 2 && sides[0].toInt() > 0 && sides[1].toInt() > 0) {
        return {sides[0].toInt(), sides[1].toInt()};
    }
    return ScreenArea.size();
}

QString rectText(const QRect& rect) {
    return QStringLiteral("(%1, %2, %3 by %4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

bool coversAny(const QRect& rect, const std::vector<QRect>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&](const QRect& other) { return rect.intersects(other); });
}

// Whether a window of `size` has a place wholly on `screen` over none of
// `taken`, tried at every pixel.
bool hasRoom(QSize size, const QRect& screen, const std::vector<QRect>& taken) {
    for (int y = screen.top(); y + size.height() <= screen.bottom() + 1; ++y) {
        for (int x = screen.left(); x + size.width() <= screen.right() + 1; ++x) {
            const QRect place(QPoint(x, y), size);
            const auto blocking = std::find_if(taken.begin(), taken.end(), [&](const QRect& rect) {
                return place.intersects(rect);
            });
            if (blocking == taken.end()) {
                return true;
            }
            // Past the rectangle in the way along this row at once.
            x = std::max(x, blocking->right());
        }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Place)

class WindowPlacesE2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_session.setScreenSize(screenOfTheRun());
        QCOMPARE(m_session.start(/*withWindowManager=*/true), QString());
        QVERIFY2(waitFor(
                     [&] {
                         m_main = screen().managedWindowOf(m_session.program().processId());
                         return m_main != 0;
                     },
                     StartTimeoutMs),
                 "no window of the program is managed");
        QCOMPARE(m_session.awaitProgramActive(), QString());
    }

    void theWindowsStandClearOfTheSettings_data() {
        QTest::addColumn<Place>("place");
        QTest::newRow("the main window where it opens") << Place::WhereItOpens;
        QTest::newRow("in the top left corner") << Place::TopLeft;
        QTest::newRow("in the top right corner") << Place::TopRight;
        QTest::newRow("in the bottom left corner") << Place::BottomLeft;
        QTest::newRow("in the bottom right corner") << Place::BottomRight;
    }

    void theWindowsStandClearOfTheSettings() {
        QFETCH(Place, place);
        QCOMPARE(placeMainWindow(place), QString());
        // A click on the template's row, which it is already, gives the list
        // the focus and changes nothing.
        QCOMPARE(activateMain(), QString());
        QCOMPARE(m_session.click(origin() + rowCentre(0)), QString());

        // Two rows' views, the template's, every tile across the passes and
        // the search's window, each from the keyboard. With the first pinned
        // view active, a row's tool tip shows, clear of the settings; on its
        // way from the row to the tile box the pointer crosses whatever it
        // crosses, and its click ticks the box.
        QCOMPARE(checkKeyboardToolTip(), QString());
        const x11::WindowId firstRow =
            openWindow({QStringLiteral("ctrl+F1"), QStringLiteral("Down"), QStringLiteral("p")});
        QVERIFY(firstRow != 0);
        QCOMPARE(checkPlaced(firstRow), QString());
        QCOMPARE(activate(firstRow), QString());
        QCOMPARE(checkPointerToolTipAndTheWayToTheBox(), QString());
        const x11::WindowId secondRow =
            openWindow({QStringLiteral("ctrl+F1"), QStringLiteral("Down"), QStringLiteral("Down"),
                        QStringLiteral("p")});
        QVERIFY(secondRow != 0);
        QCOMPARE(checkPlaced(secondRow), QString());
        QCOMPARE(checkApart(firstRow, secondRow), QString());
        for (const QStringList& keys :
             {QStringList{QStringLiteral("ctrl+shift+F1"), QStringLiteral("p")},
              QStringList{QStringLiteral("ctrl+shift+F1"), QStringLiteral("a")},
              QStringList{QStringLiteral("ctrl+f")}}) {
            const x11::WindowId opened = openWindow(keys);
            QVERIFY2(opened != 0, qPrintable(keys.join(QLatin1Char(' '))));
            m_searchShown = m_searchShown || keys.contains(QStringLiteral("ctrl+f"));
            QCOMPARE(checkPlaced(opened), QString());
        }

        // The pass count's up arrow takes the click: the count changes on
        // the screen at once, and the template shows one pass more.
        const QImage before = grab(PassCountText);
        QCOMPARE(m_session.click(origin() + UpArrow), QString());
        QCOMPARE(awaiting(QStringLiteral("the pass count to change"), poll([&] {
                              return grab(PassCountText) != before
                                         ? QString()
                                         : QStringLiteral("it shows what it showed");
                          })),
                 QString());
        ++m_passes;
        QCOMPARE(closeTheViews(), QString());
        QCOMPARE(activateMain(), QString());
        const QImage templ = shownGray(templateFor(Settings{0, m_passes, true, true}))
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(awaiting(QStringLiteral("the template after %1 passes").arg(m_passes), poll([&] {
                              return grab(QRect(Image2TopLeft, templ.size())) == templ
                                         ? QString()
                                         : QStringLiteral("it shows another picture");
                          })),
                 QString());
    }

    // Whatever a case that failed left open is closed before the next.
    void cleanup() { QCOMPARE(closeTheViews(), QString()); }

private:
    x11::Screen& screen() { return m_session.screen(); }
    qint64 pid() { return m_session.program().processId(); }
    QString xdotool(const QStringList& arguments) { return m_session.xdotool(arguments); }
    QString poll(const std::function<QString()>& check) {
        return e2e::poll(check, PollTimeoutMs, &m_session.program());
    }

    // The main window's client area's top left corner on the screen.
    QPoint origin() { return screen().geometry(m_main).topLeft(); }

    // What the screen shows of `area` of the main window's client area.
    QImage grab(const QRect& area) {
        return screen().grab(area.translated(origin())).convertToFormat(QImage::Format_RGB32);
    }

    std::vector<QRect> settingsOnScreen() {
        std::vector<QRect> rects;
        for (const QRect& setting : SettingsParts) {
            rects.push_back(setting.translated(origin()));
        }
        return rects;
    }

    QString activateMain() {
        if (QString failed = activate(m_main); !failed.isEmpty()) {
            return failed;
        }
        return m_session.awaitProgramActive();
    }

    QString activate(x11::WindowId window) { return m_session.activate(window); }

    QString placeMainWindow(Place place) {
        const QRect area = m_session.screenArea();
        const QRect frame = screen().frameGeometry(m_main);
        const QRect client = screen().geometry(m_main);
        QPoint wanted(192, 107);
        if (place != Place::WhereItOpens) {
            const bool left = place == Place::TopLeft || place == Place::BottomLeft;
            const bool top = place == Place::TopLeft || place == Place::TopRight;
            wanted = QPoint(left ? area.left() : area.right() + 1 - frame.width(),
                            top ? area.top() : area.bottom() + 1 - frame.height());
        }
        screen().moveResize(m_main,
                            QRect(wanted + (client.topLeft() - frame.topLeft()), client.size()));
        return awaiting(QStringLiteral("the main window at %1, %2").arg(wanted.x()).arg(wanted.y()),
                        poll([&] {
                            const QRect shown = screen().frameGeometry(m_main);
                            return shown.topLeft() == wanted
                                       ? QString()
                                       : QStringLiteral("it stands at %1").arg(rectText(shown));
                        }));
    }

    // Sends `keys` to the main window and waits for a new window of the
    // program, managed and at rest; 0 when none comes.
    x11::WindowId openWindow(const QStringList& keys) {
        const std::vector<x11::WindowId> before = screen().managedWindowsOf(pid());
        QString failed = activateMain();
        if (failed.isEmpty()) {
            failed = xdotool(QStringList{QStringLiteral("key")} << keys);
        }
        if (!failed.isEmpty()) {
            qWarning("before %s: %s", qPrintable(keys.join(QLatin1Char(' '))), qPrintable(failed));
            return 0;
        }
        QString problem;
        const x11::WindowId opened = m_session.awaitNewWindow(before, problem);
        if (opened == 0) {
            qWarning("after %s: %s", qPrintable(keys.join(QLatin1Char(' '))), qPrintable(problem));
        }
        return opened;
    }

    // The window wholly on the screen and over none of the settings.
    QString checkPlaced(x11::WindowId window) {
        const QRect frame = screen().frameGeometry(window);
        const QString name = screen().title(window);
        if (!m_session.screenArea().contains(frame)) {
            return QStringLiteral("\"%1\" at %2 leaves the screen").arg(name, rectText(frame));
        }
        for (const QRect& setting : settingsOnScreen()) {
            if (frame.intersects(setting)) {
                return QStringLiteral("\"%1\" at %2 covers the setting at %3")
                    .arg(name, rectText(frame), rectText(setting));
            }
        }
        return {};
    }

    // The second pinned view over none of the first, where the screen has a
    // place off the first and off the settings for it in its shape or in the
    // first's.
    QString checkApart(x11::WindowId first, x11::WindowId second) {
        const QRect one = screen().frameGeometry(first);
        const QRect other = screen().frameGeometry(second);
        if (!one.intersects(other)) {
            qInfo("the pinned views stand at %s and %s", qPrintable(rectText(one)),
                  qPrintable(rectText(other)));
            return {};
        }
        std::vector<QRect> taken = settingsOnScreen();
        taken.push_back(one);
        if (!hasRoom(other.size(), m_session.screenArea(), taken) &&
            !hasRoom(one.size(), m_session.screenArea(), taken)) {
            qInfo("no place for the second pinned view, %s, apart from the first, %s",
                  qPrintable(rectText(other)), qPrintable(rectText(one)));
            return {};
        }
        return QStringLiteral("the pinned views at %1 and %2 meet, though there is room apart")
            .arg(rectText(one), rectText(other));
    }

    // Ctrl+F1's tool tip in the list: over none of the settings.
    QString checkKeyboardToolTip() {
        if (QString failed = xdotool({QStringLiteral("key"), QStringLiteral("ctrl+F1")});
            !failed.isEmpty()) {
            return failed;
        }
        QString problem = awaiting(QStringLiteral("Ctrl+F1's tool tip"),
                                   poll([&] { return checkToolTipClear(); }));
        if (QString failed = xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            !failed.isEmpty()) {
            return failed;
        }
        return problem.isEmpty() ? awaitNoToolTip() : problem;
    }

    // Empty while a tool tip of the program shows over none of the settings.
    QString checkToolTipClear() {
        const x11::WindowId tip = screen().findToolTipOf(pid());
        if (tip == 0) {
            return QStringLiteral("no tool tip shows");
        }
        const QRect shown = screen().geometry(tip);
        return coversAny(shown, settingsOnScreen())
                   ? QStringLiteral("the tool tip at %1 covers the settings").arg(rectText(shown))
                   : QString();
    }

    QString awaitNoToolTip() {
        return awaiting(QStringLiteral("the tool tip to close"), poll([&] {
                            return screen().findToolTipOf(pid()) == 0
                                       ? QString()
                                       : QStringLiteral("it still shows");
                        }));
    }

    // The lowest row in view that none of the program's other windows covers,
    // or -1.
    int uncoveredRow() {
        std::vector<QRect> others;
        for (const x11::WindowId window : screen().managedWindowsOf(pid())) {
            if (window != m_main) {
                others.push_back(screen().frameGeometry(window));
            }
        }
        for (int row = WholeRowsInView - 1; row >= 0; --row) {
            const QRect rowArea(origin() + ListViewTopLeft + QPoint(0, row * RowHeight),
                                QSize(150, RowHeight));
            if (!coversAny(rowArea, others)) {
                return row;
            }
        }
        return -1;
    }

    // With a pinned view active. Leaves the focus in the list and the
    // template's row chosen, as they were.
    QString checkPointerToolTipAndTheWayToTheBox() {
        const int row = uncoveredRow();
        if (row < 0) {
            qInfo("every row in view is covered; the pointer's tool tip is not tried here");
            return {};
        }
        const QPoint onRow = origin() + rowCentre(row);
        // From the gap left of the list onto the row, as a hand moves, so
        // that the pointer enters the list wherever it stood before.
        const QPoint besideList =
            origin() + QPoint(ListViewTopLeft.x() - 6, onRow.y() - origin().y());
        if (QString failed =
                xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                         QString::number(besideList.x()), QString::number(besideList.y()),
                         QStringLiteral("mousemove"), QStringLiteral("--sync"),
                         QString::number(onRow.x() - 6), QString::number(onRow.y()),
                         QStringLiteral("mousemove"), QStringLiteral("--sync"),
                         QString::number(onRow.x()), QString::number(onRow.y())});
            !failed.isEmpty()) {
            return failed;
        }
        if (QString problem =
                awaiting(QStringLiteral("row %1's tool tip with a pinned view active").arg(row),
                         poll([&] { return checkToolTipClear(); }));
            !problem.isEmpty()) {
            return problem;
        }
        // The whole way in one run, each step as soon as the one before is
        // made, and the click at its end.
        const QImage tickBefore = grab(TileBoxIndicator);
        const std::vector<x11::WindowId> before = screen().managedWindowsOf(pid());
        const QPoint box = origin() + TileBoxTick;
        constexpr int Steps = 12;
        QStringList way;
        for (int step = 1; step <= Steps; ++step) {
            const QPoint at = onRow + (box - onRow) * step / Steps;
            way << QStringLiteral("mousemove") << QStringLiteral("--sync")
                << QString::number(at.x()) << QString::number(at.y());
        }
        if (QString failed = xdotool(way << QStringLiteral("click") << QStringLiteral("1"));
            !failed.isEmpty()) {
            return failed;
        }
        if (QString problem = awaiting(QStringLiteral("the tile box to change"), poll([&] {
                                           return grab(TileBoxIndicator) != tickBefore
                                                      ? QString()
                                                      : QStringLiteral("its tick is as it was");
                                       }));
            !problem.isEmpty()) {
            return problem;
        }
        if (screen().managedWindowsOf(pid()) != before) {
            return QStringLiteral("the click opened or closed a window");
        }
        // Back as it was.
        if (QString failed = m_session.click(box); !failed.isEmpty()) {
            return failed;
        }
        if (QString problem = awaiting(QStringLiteral("the tile box ticked again"), poll([&] {
                                           return grab(TileBoxIndicator) == tickBefore
                                                      ? QString()
                                                      : QStringLiteral("its tick differs");
                                       }));
            !problem.isEmpty()) {
            return problem;
        }
        // The focus back in the list by a click on the row, and the
        // template's row, the first, chosen again from the keyboard; the
        // pointer then off the list, so that no row's tool tip opens.
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                        QString::number(onRow.x()), QString::number(onRow.y()),
                        QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"),
                        QStringLiteral("Home"), QStringLiteral("mousemove"),
                        QStringLiteral("--sync"), QString::number(besideList.x()),
                        QString::number(besideList.y())});
    }

    // Turns the search off and closes every other window but the main one.
    QString closeTheViews() {
        const auto others = [&] {
            std::vector<x11::WindowId> windows = screen().managedWindowsOf(pid());
            windows.erase(std::remove(windows.begin(), windows.end(), m_main), windows.end());
            return windows;
        };
        if (m_searchShown) {
            // The search's window goes with the search.
            const std::size_t before = others().size();
            if (QString failed = activateMain(); !failed.isEmpty()) {
                return failed;
            }
            if (QString failed = xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")});
                !failed.isEmpty()) {
                return failed;
            }
            if (QString problem =
                    awaiting(QStringLiteral("the search's window to close"), poll([&] {
                                 return others().size() < before ? QString()
                                                                 : QStringLiteral("it still shows");
                             }));
                !problem.isEmpty()) {
                return problem;
            }
            m_searchShown = false;
        }
        for (const x11::WindowId window : others()) {
            screen().sendDeleteWindow(window);
        }
        return awaiting(QStringLiteral("the views to close"), poll([&] {
                            return others().empty()
                                       ? QString()
                                       : QStringLiteral("%1 still show").arg(others().size());
                        }));
    }

    X11Session m_session;
    x11::WindowId m_main = 0;
    // The pass count now: 2 at start, one more after each case.
    int m_passes = 2;
    bool m_searchShown = false;
};

QTEST_GUILESS_MAIN(WindowPlacesE2eTest)
#include "window_places_e2e_test.moc"
