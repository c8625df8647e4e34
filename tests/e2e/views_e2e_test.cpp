// The built program under a window manager (openbox) in an X server of its
// own, its views read back from the screen: a row's tool tip, opened by the
// resting pointer and by Ctrl+F1, its four pictures found on the screen
// wherever it opened, each pixel of the core's bitmaps as a 2 x 2 block; and
// a row's view pinned by a click on its tool tip and probed by the pointer;
// the score map, toggled by Ctrl+M and by the pane's context menu; and the
// search of the whole picture over the pane, with its window, by Ctrl+F.

#include "gray_bitmaps.h"
#include "picture_expectations.h"
#include "processes.h"
#include "score.h"
#include "tiles.h"
#include "window_layout.h"
#include "x11_session.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

using namespace niteiru;
using namespace niteiru::e2e;
using namespace niteiru::expected;
using namespace niteiru::layout;

namespace {

// Every place where the screen shows `wanted` pixel for pixel, row by row.
std::vector<QPoint> findAll(const QImage& screen, const QImage& wanted) {
    const auto colour = [](const QImage& image, int x, int y) {
        return image.pixel(x, y) | 0xff000000u;
    };
    std::vector<QPoint> places;
    for (int y = 0; y + wanted.height() <= screen.height(); ++y) {
        for (int x = 0; x + wanted.width() <= screen.width(); ++x) {
            bool same = true;
            for (int dy = 0; same && dy < wanted.height(); ++dy) {
                for (int dx = 0; same && dx < wanted.width(); ++dx) {
                    same = colour(screen, x + dx, y + dy) == colour(wanted, dx, dy);
                }
            }
            if (same) {
                places.emplace_back(x, y);
            }
        }
    }
    return places;
}

std::optional<QPoint> find(const QImage& screen, const QImage& wanted) {
    const std::vector<QPoint> places = findAll(screen, wanted);
    return places.empty() ? std::nullopt : std::optional<QPoint>(places.front());
}

// The template, the tile of `row` and their difference, plain and stretched,
// as the tool tip shows them.
using Pictures = std::array<QImage, 4>;
Pictures toolTipPictures(int row, const Settings& settings) {
    const TBitmap templ = templateFor(settings);
    const TBitmap tile = tileFor(row, settings);
    return {enlarged(shownGray(templ), 2), enlarged(shownGray(tile), 2),
            enlarged(differenceFor(tile, templ), 2),
            enlarged(stretchedDifferenceFor(tile, templ), 2)};
}

// Where the pictures stand together on the screen.
QRect placeOf(const Pictures& pictures, const std::array<QPoint, 4>& places) {
    QRect all;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        all |= QRect(places[i], pictures[i].size());
    }
    return all;
}

} // namespace

class ViewsE2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(m_session.start(/*withWindowManager=*/true), QString());
        QCOMPARE(findWindow(), QString());
        QVERIFY2(m_session.windowManager().state() == QProcess::Running, "openbox does not run");
    }

    void thePointerRestingOnARowShowsItsPictures() {
        // Tool tips show in the active window: a click on the picture pane
        // makes it active and changes nothing.
        QCOMPARE(click(QPoint(10, 30)), QString());
        QCOMPARE(m_session.awaitProgramActive(), QString());
        QCOMPARE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                          QString::number(m_origin.x() + rowCentre(5).x()),
                          QString::number(m_origin.y() + rowCentre(5).y())}),
                 QString());
        const Pictures pictures = toolTipPictures(5, {});
        std::array<QPoint, 4> places;
        QCOMPARE(awaiting(QStringLiteral("the row's tool tip"),
                          poll([&] { return findInALine(pictures, places); })),
                 QString());

        // The pointer leaving the list closes it.
        QCOMPARE(moveAway(), QString());
        QCOMPARE(awaiting(QStringLiteral("the tool tip to close without the pointer"),
                          poll([&] { return gone(pictures[2]); })),
                 QString());
    }

    void ctrlF1ShowsTheCurrentRowBesideItAndEscapeClosesIt() {
        // The tiles unsmoothed and row 3 as the template: three different pictures.
        QCOMPARE(click(TileBoxTick), QString());
        QCOMPARE(click(rowCentre(3)), QString());
        const Settings settings{3, 2, false, true};
        const Pictures pictures = toolTipPictures(3, settings);
        // The pointer goes away, and with it any tool tip it opened, so that
        // only the keyboard opens the next one.
        QCOMPARE(moveAway(), QString());
        QCOMPARE(awaiting(QStringLiteral("the pointer's tool tip to close"),
                          poll([&] { return gone(pictures[2]); })),
                 QString());

        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+F1")}), QString());
        const int rowTop = m_origin.y() + ListViewTopLeft.y() + 3 * RowHeight;
        const QString problem = poll([&]() -> QString {
            std::array<QPoint, 4> places;
            if (QString missing = findInALine(pictures, places); !missing.isEmpty()) {
                return missing;
            }
            // Level with the row, and beside the list rather than over it.
            if (places[0].y() < rowTop || places[0].y() >= rowTop + RowHeight) {
                return QStringLiteral("pictures at y %1, the row at %2")
                    .arg(places[0].y())
                    .arg(rowTop);
            }
            if (placeOf(pictures, places)
                    .intersects(QRect(m_origin + List.topLeft(), List.size()))) {
                return QStringLiteral("the tool tip covers the list");
            }
            return {};
        });
        QCOMPARE(awaiting(QStringLiteral("the tool tip beside the row after Ctrl+F1"), problem),
                 QString());

        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}), QString());
        QCOMPARE(awaiting(QStringLiteral("Escape to close the tool tip"),
                          poll([&] { return gone(pictures[2]); })),
                 QString());
    }

    // The pointer goes from a row onto its tool tip, across the rows below,
    // and a click pins it: a window of its own shows the same pictures, and
    // the pointer on a pixel outlines it in all four; Escape closes it.
    void aRowsViewIsPinnedByAClickAndProbedByThePointer() {
        // The settings that the test before left.
        const Settings settings{3, 2, false, true};
        // A row high in the list, whose tool tip has room to open below it.
        constexpr int Row = 1;
        const Pictures pictures = toolTipPictures(Row, settings);
        // Near the row's edge on the tool tip's side, so that the way to the
        // tool tip crosses the next row: the foot where it opens below, else
        // the top.
        const QPoint centre = m_origin + rowCentre(Row);
        QPoint from = centre + QPoint(0, RowHeight / 2 - 3);
        QCOMPARE(pointAt(from), QString());
        std::array<QPoint, 4> places;
        QCOMPARE(awaiting(QStringLiteral("the row's tool tip"),
                          poll([&] { return findInALine(pictures, places); })),
                 QString());
        if (places[0].y() < from.y()) {
            QCOMPARE(moveAway(), QString());
            QCOMPARE(awaiting(QStringLiteral("the tool tip to close"),
                              poll([&] { return gone(pictures[2]); })),
                     QString());
            from = centre - QPoint(0, RowHeight / 2 - 3);
            QCOMPARE(pointAt(from), QString());
            QCOMPARE(awaiting(QStringLiteral("the row's tool tip again"),
                              poll([&] { return findInALine(pictures, places); })),
                     QString());
        }
        const QPoint onTheToolTip = places[0] + QPoint(40, 40);
        // The whole way in one run of xdotool, each step as soon as the
        // pointer has made the one before: a pause on the next row would
        // rightly make the tool tip follow that row.
        constexpr int Steps = 12;
        QStringList way;
        for (int step = 1; step <= Steps; ++step) {
            const QPoint at = from + (onTheToolTip - from) * step / Steps;
            way << QStringLiteral("mousemove") << QStringLiteral("--sync")
                << QString::number(at.x()) << QString::number(at.y());
        }
        QCOMPARE(xdotool(way << QStringLiteral("click") << QStringLiteral("1")), QString());
        QCOMPARE(awaiting(QStringLiteral("a window with the pinned view of the tile"),
                          poll([&] { return pinnedViewShows(Row); })),
                 QString());
        QCOMPARE(awaiting(QStringLiteral("the row's pictures in the pinned view"),
                          poll([&] { return findInALine(pictures, places); })),
                 QString());

        const QPoint pixel(20, 28);
        QCOMPARE(pointAt(places[1] + pixel * 2 + QPoint(1, 1)), QString());
        const QString problem = poll([&]() -> QString {
            const QImage screen = m_session.screen().grab(ScreenArea);
            for (const QPoint place : places) {
                // A light frame round the pixel's block, a dark one round that.
                const QPoint block = place + pixel * 2;
                if ((screen.pixel(block - QPoint(1, 1)) | 0xff000000u) != 0xffffffffu ||
                    (screen.pixel(block - QPoint(2, 2)) | 0xff000000u) != 0xff000000u) {
                    return QStringLiteral("the pixel is not outlined in the picture at (%1, %2)")
                        .arg(place.x())
                        .arg(place.y());
                }
            }
            return {};
        });
        QCOMPARE(awaiting(QStringLiteral("the pixel under the pointer to be outlined"), problem),
                 QString());

        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}), QString());
        QCOMPARE(awaiting(QStringLiteral("Escape to close the pinned view"), poll([&] {
                              return pinnedViewShows(Row).isEmpty()
                                         ? QStringLiteral("the pinned view still shows")
                                         : QString();
                          })),
                 QString());
        QCOMPARE(moveAway(), QString());
    }

    // The window low on the screen and the list scrolled to its end: the last
    // row's view opens above the pointer, wholly on the screen.
    void theLastRowOpensWithTheWindowLowOnTheScreen() {
        // The settings that the test before left.
        const Settings settings{3, 2, false, true};
        const x11::WindowId window =
            m_session.screen().managedWindowOf(m_session.program().processId());
        QVERIFY(window != 0);
        QCOMPARE(
            xdotool({QStringLiteral("windowmove"), QString::number(window), QStringLiteral("120"),
                     QString::number(ScreenArea.bottom() - WindowSize.height() - 30)}),
            QString());
        // The window manager moves it in its own time.
        const QString low = poll([&] {
            const QString found = findWindow(settings);
            if (!found.isEmpty()) {
                return found;
            }
            return m_origin.y() + WindowSize.height() > ScreenArea.bottom() - 40
                       ? QString()
                       : QStringLiteral("the window is not low on the screen");
        });
        QCOMPARE(awaiting(QStringLiteral("the window low on the screen"), low), QString());
        // The wheel scrolls the list to its end without selecting.
        const QPoint lastRow = m_origin + rowCentre(WholeRowsInView - 1);
        QCOMPARE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                          QString::number(lastRow.x()), QString::number(lastRow.y()),
                          QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("40"),
                          QStringLiteral("5")}),
                 QString());
        // A small move, so that the pointer rests on the row it scrolled to.
        QCOMPARE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                          QString::number(lastRow.x() + 3), QString::number(lastRow.y())}),
                 QString());
        const Pictures pictures = toolTipPictures(TileCount - 1, settings);
        std::array<QPoint, 4> places;
        QCOMPARE(awaiting(QStringLiteral("the last row's tool tip"),
                          poll([&] { return findInALine(pictures, places); })),
                 QString());
        const QRect shown = placeOf(pictures, places);
        QVERIFY(ScreenArea.contains(shown));
        QVERIFY2(!shown.contains(lastRow), "the tool tip opened under the pointer");
        QVERIFY2(shown.bottom() < lastRow.y(), "the tool tip did not open above the pointer");
        QCOMPARE(moveAway(), QString());
    }

    void theScoreMapTogglesWithCtrlMAndTheContextMenu() {
        // The settings that the tests before left.
        const Settings settings{3, 2, false, true};
        QCOMPARE(poll([&] { return checkPane(settings, /*mapShown=*/false); }), QString());
        for (const char* how : {"Ctrl+M", "the context menu"}) {
            for (const bool shown : {true, false}) {
                if (QLatin1String(how) == QLatin1String("Ctrl+M")) {
                    QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+m")}), QString());
                } else {
                    // A point of its own each time: xdotool's --sync waits for a
                    // move, and a move to where the pointer is makes none.
                    const QPoint inPane = m_origin + PaneTopLeft + QPoint(shown ? 200 : 220, 200);
                    QCOMPARE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                      QString::number(inPane.x()), QString::number(inPane.y()),
                                      QStringLiteral("click"), QStringLiteral("3")}),
                             QString());
                    QCOMPARE(awaiting(QStringLiteral("the context menu"),
                                      poll([this] { return menuShows(); })),
                             QString());
                    QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Down"),
                                      QStringLiteral("Return")}),
                             QString());
                }
                QCOMPARE(awaiting(QStringLiteral("the map %1 by %2")
                                      .arg(shown ? "on" : "off", QLatin1String(how)),
                                  poll([&] { return checkPane(settings, shown); })),
                         QString());
            }
        }
    }

    void theSearchShowsOverThePaneWithItsWindow() {
        const Settings settings{3, 2, false, true};
        QCOMPARE(poll([&] { return checkPane(settings, /*mapShown=*/false); }), QString());
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")}), QString());
        QCOMPARE(poll([this] { return searchWindowShows(); }), QString());
        // On a small screen the search's window has no room but over the
        // picture; moved off it, as a user would, it leaves the tint in view.
        for (const x11::WindowId window : searchWindows()) {
            const QPoint besidePane = m_origin + PaneTopLeft + QPoint(PictureWidth + 12, 0);
            QCOMPARE(xdotool({QStringLiteral("windowmove"), QString::number(window),
                              QString::number(besidePane.x()), QStringLiteral("0")}),
                     QString());
        }
        // Every tile's middle, where an offset's score lies, tinted.
        QCOMPARE(poll([&] { return checkPaneTinted(settings); }), QString());
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")}), QString());
        QCOMPARE(poll([&] { return checkPane(settings, /*mapShown=*/false); }), QString());
    }

private:
    QString menuShows() {
        return m_session.screen().findPopupOf(m_session.program().processId()) != 0
                   ? QString()
                   : QStringLiteral("no menu of the program shows");
    }

    std::vector<x11::WindowId> searchWindows() {
        std::vector<x11::WindowId> found;
        for (const x11::WindowId window :
             m_session.screen().managedWindowsOf(m_session.program().processId())) {
            if (m_session.screen().title(window) == QLatin1String("Search the whole picture")) {
                found.push_back(window);
            }
        }
        return found;
    }

    QString searchWindowShows() {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QStringLiteral("^Search the whole picture$")})
                       .isEmpty()
                   ? QString()
                   : QStringLiteral("the search's window does not show");
    }

    // The pane as the screen shows it while the search is on: the picture
    // under a tint at each tile's middle, away from the template's frame,
    // where the search's own window leaves it in view.
    QString checkPaneTinted(const Settings& settings) {
        const QImage screen = m_session.screen().grab(ScreenArea);
        if (screen.isNull()) {
            return QStringLiteral("the screen cannot be read");
        }
        const QPoint pane = m_origin + PaneTopLeft;
        std::vector<QRect> others;
        for (const x11::WindowId window : searchWindows()) {
            others.push_back(m_session.screen().frameGeometry(window));
        }
        const auto covered = [&](QPoint point) {
            return std::any_of(others.begin(), others.end(),
                               [&](const QRect& frame) { return frame.contains(point); });
        };
        int seen = 0;
        for (int tile = 0; tile < TileCount; ++tile) {
            const QPoint inside(TileSize * (tile % TileColumns) + 6,
                                TileSize * (tile / TileColumns) + 30);
            if (tile == settings.selectedRow || inside.x() < 20 || inside.y() < 20 ||
                inside.x() >= 340 || inside.y() >= 460 || covered(pane + inside)) {
                continue;
            }
            const TRgb gray = test::colorAt(sourcePicture(), inside.x(), inside.y());
            const QRgb plain = qRgb(gray.red, gray.green, gray.blue);
            const QRgb shown = screen.pixel(pane + inside) | 0xff000000u;
            if (shown == plain) {
                return QStringLiteral("tile %1 shows no tint").arg(tile);
            }
            ++seen;
        }
        // Enough of the picture in view to tell a tint from none.
        constexpr int LeastTilesSeen = 12;
        return seen >= LeastTilesSeen
                   ? QString()
                   : QStringLiteral("only %1 tiles are in view beside the search's window")
                         .arg(seen);
    }

    // The pane as the screen shows it: in each tile, a point away from its
    // number, its corner and its frame in the picture's colour, tinted by the
    // tile's score while the map is shown; the template's frame and the
    // marks black then.
    QString checkPane(const Settings& settings, bool mapShown) {
        const QImage screen = m_session.screen().grab(ScreenArea);
        if (screen.isNull()) {
            return QStringLiteral("the screen cannot be read");
        }
        const QPoint pane = m_origin + PaneTopLeft;
        const std::vector<double> scores = scoresOfAllTiles(settings);
        const ScaleRange range = scaleRangeFor(scores);
        for (int tile = 0; tile < TileCount; ++tile) {
            const QPoint corner(TileSize * (tile % TileColumns), TileSize * (tile / TileColumns));
            const QPoint inside = corner + QPoint(6, 30);
            const double score = scores[static_cast<std::size_t>(tile)];
            const TRgb gray = test::colorAt(sourcePicture(), inside.x(), inside.y());
            QImage wanted(1, 1, QImage::Format_RGB32);
            wanted.fill(QColor(gray.red, gray.green, gray.blue));
            if (mapShown) {
                QColor tint = scaleColour(score, range);
                tint.setAlpha(140);
                QPainter(&wanted).fillRect(wanted.rect(), tint);
            }
            const auto at = [&](QPoint place) { return screen.pixel(pane + place) | 0xff000000u; };
            if (at(inside) != (wanted.pixel(0, 0) | 0xff000000u)) {
                return QStringLiteral("tile %1 shows %2 at (%3, %4), not %5")
                    .arg(tile)
                    .arg(at(inside), 8, 16)
                    .arg(inside.x())
                    .arg(inside.y())
                    .arg(wanted.pixel(0, 0), 8, 16);
            }
            if (!mapShown) {
                continue;
            }
            // Under the tint nothing is pure black but the frame and the marks.
            if ((at(corner + QPoint(2, 20)) == 0xff000000u) != (tile == settings.selectedRow)) {
                return QStringLiteral("tile %1's frame is wrong").arg(tile);
            }
            if ((at(corner + QPoint(38, 2)) == 0xff000000u) != (scoreMarker(score) == '#')) {
                return QStringLiteral("tile %1's mark is wrong").arg(tile);
            }
        }
        return {};
    }

    // Finds the window by Image2, which shows the first template right of
    // the list's first row, which shows the same tile; sets m_origin.
    QString findWindow(const Settings& settings = {}) {
        const QImage templ = shownGray(templateFor(settings));
        return poll(
            [&]() -> QString {
                const std::vector<QPoint> found =
                    findAll(m_session.screen().grab(ScreenArea), templ);
                if (found.empty()) {
                    const x11::WindowId window =
                        m_session.screen().managedWindowOf(m_session.program().processId());
                    if (window == 0) {
                        return QStringLiteral("the program shows no managed window");
                    }
                    const QRect shown = m_session.screen().geometry(window);
                    return QStringLiteral("the template does not show in the window at (%1, %2)")
                        .arg(shown.x())
                        .arg(shown.y());
                }
                const auto rightmost = std::max_element(
                    found.begin(), found.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
                m_origin = *rightmost - Image2TopLeft;
                return {};
            },
            StartTimeoutMs);
    }

    // Empty once the screen no longer shows `picture` anywhere.
    QString gone(const QImage& picture) {
        return find(m_session.screen().grab(ScreenArea), picture) ? QStringLiteral("still shows")
                                                                  : QString();
    }

    // Finds the three pictures on the screen, left to right on one line, into
    // `places`; says what is missing otherwise.
    QString findInALine(const Pictures& pictures, std::array<QPoint, 4>& places) {
        const QImage screen = m_session.screen().grab(ScreenArea);
        if (screen.isNull()) {
            return QStringLiteral("the screen cannot be read");
        }
        static const std::array<const char*, 4> names{"template", "tile", "difference",
                                                      "stretched difference"};
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Two pictures may be alike: each is looked for right of the one before.
            const std::vector<QPoint> found = findAll(screen, pictures[i]);
            const auto next = std::find_if(found.begin(), found.end(), [&](QPoint place) {
                return i == 0 || place.x() > places[i - 1].x();
            });
            if (next == found.end()) {
                return QStringLiteral("the %1 does not show").arg(QLatin1String(names[i]));
            }
            places[i] = *next;
        }
        for (std::size_t i = 1; i < pictures.size(); ++i) {
            if (places[i].y() != places[0].y() ||
                places[i - 1].x() + pictures[i - 1].width() > places[i].x()) {
                return QStringLiteral("the %1 is not right of the %2 in a line: (%3, %4), (%5, %6)")
                    .arg(QLatin1String(names[i]), QLatin1String(names[i - 1]))
                    .arg(places[i].x())
                    .arg(places[i].y())
                    .arg(places[i - 1].x())
                    .arg(places[i - 1].y());
            }
        }
        return {};
    }

    // Calls `check` until it returns an empty string or the time is up.
    QString poll(const std::function<QString()>& check, int timeoutMs = PollTimeoutMs) {
        return e2e::poll(check, timeoutMs, &m_session.program());
    }

    // Empty while a window shows the pinned view of tile `row`.
    QString pinnedViewShows(int row) {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QStringLiteral("^Tile %1, ").arg(row)})
                       .isEmpty()
                   ? QString()
                   : QStringLiteral("no window shows it");
    }

    QString pointAt(QPoint place) {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                        QString::number(place.x()), QString::number(place.y())});
    }

    // The pointer to a corner of the screen, away from the window.
    QString moveAway() {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                        QString::number(ScreenArea.right() - 10),
                        QString::number(ScreenArea.bottom() - 10)});
    }

    QString click(QPoint place) { return m_session.click(place + m_origin); }

    QString xdotool(const QStringList& arguments) { return m_session.xdotool(arguments); }

    X11Session m_session;
    // The window's client area's top-left corner on the screen.
    QPoint m_origin;
};

QTEST_GUILESS_MAIN(ViewsE2eTest)
#include "views_e2e_test.moc"
