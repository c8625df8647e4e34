// The built program under a window manager (openbox) in an X server of its
// own: a row's tool tip, opened by the resting pointer and by Ctrl+F1, read
// back from the screen. The three pictures are found on the screen wherever
// the tool tip opened, each pixel of the core's bitmaps as a 2 x 2 block.

#include "picture_expectations.h"
#include "processes.h"
#include "tiles.h"
#include "window_layout.h"
#include "x11_session.h"

#include <QImage>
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

// The template, the tile of `row` and their difference as the tool tip shows them.
std::array<QImage, 3> toolTipPictures(int row, const Settings& settings) {
    const TBitmap templ = templateFor(settings);
    const TBitmap tile = tileFor(row, settings);
    return {enlarged(shownGray(templ), 2), enlarged(shownGray(tile), 2),
            enlarged(differenceFor(tile, templ), 2)};
}

} // namespace

class ToolTipE2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(m_session.start(/*withWindowManager=*/true), QString());
        // The window is where Image2 shows the first template: right of the
        // list's first row, which shows the same tile.
        const QImage templ = shownGray(templateFor({}));
        const QString problem = poll(
            [&]() -> QString {
                const std::vector<QPoint> found =
                    findAll(m_session.screen().grab(ScreenArea), templ);
                if (found.size() < 2) {
                    return QStringLiteral("the template does not show");
                }
                const auto rightmost = std::max_element(
                    found.begin(), found.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
                m_origin = *rightmost - Image2TopLeft;
                return {};
            },
            StartTimeoutMs);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(m_session.windowManager().state() == QProcess::Running, "openbox does not run");
    }

    void thePointerRestingOnARowShowsItsPictures() {
        // Tool tips show in the active window: a click on the picture pane
        // makes it active and changes nothing.
        QCOMPARE(click(QPoint(10, 30)), QString());
        QCOMPARE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                          QString::number(m_origin.x() + rowCentre(5).x()),
                          QString::number(m_origin.y() + rowCentre(5).y())}),
                 QString());
        const std::array<QImage, 3> pictures = toolTipPictures(5, {});
        std::array<QPoint, 3> places;
        const QString problem = poll([&] { return findInALine(pictures, places); });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // The pointer leaving the list closes it.
        QCOMPARE(moveAway(), QString());
        QVERIFY2(poll([&] { return gone(pictures[2]); }).isEmpty(),
                 "the tool tip stays open without the pointer");
    }

    void ctrlF1ShowsTheCurrentRowBesideItAndEscapeClosesIt() {
        // The tiles unsmoothed and row 3 as the template: three different pictures.
        QCOMPARE(click(TileBoxTick), QString());
        QCOMPARE(click(rowCentre(3)), QString());
        const Settings settings{3, 2, false, true};
        const std::array<QImage, 3> pictures = toolTipPictures(3, settings);
        // The pointer goes away, and with it any tool tip it opened, so that
        // only the keyboard opens the next one.
        QCOMPARE(moveAway(), QString());
        QVERIFY2(poll([&] { return gone(pictures[2]); }).isEmpty(),
                 "the pointer's tool tip stays open");

        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+F1")}), QString());
        const int rowTop = m_origin.y() + ListViewTopLeft.y() + 3 * RowHeight;
        const QString problem = poll([&]() -> QString {
            std::array<QPoint, 3> places;
            if (QString missing = findInALine(pictures, places); !missing.isEmpty()) {
                return missing;
            }
            // Level with the row, and beside the list rather than over it.
            if (places[0].y() < rowTop || places[0].y() >= rowTop + RowHeight) {
                return QStringLiteral("pictures at y %1, the row at %2")
                    .arg(places[0].y())
                    .arg(rowTop);
            }
            if (places[0].x() <= m_origin.x() + List.left() + List.width() &&
                places[2].x() + pictures[2].width() >= m_origin.x() + List.left()) {
                return QStringLiteral("the tool tip covers the list");
            }
            return {};
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}), QString());
        QVERIFY2(poll([&] { return gone(pictures[2]); }).isEmpty(),
                 "Escape leaves the tool tip open");
    }

private:
    // Empty once the screen no longer shows `picture` anywhere.
    QString gone(const QImage& picture) {
        return find(m_session.screen().grab(ScreenArea), picture) ? QStringLiteral("still shows")
                                                                  : QString();
    }

    // Finds the three pictures on the screen, left to right on one line, into
    // `places`; says what is missing otherwise.
    QString findInALine(const std::array<QImage, 3>& pictures, std::array<QPoint, 3>& places) {
        const QImage screen = m_session.screen().grab(ScreenArea);
        if (screen.isNull()) {
            return QStringLiteral("the screen cannot be read");
        }
        static const std::array<const char*, 3> names{"template", "tile", "difference"};
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const std::optional<QPoint> found = find(screen, pictures[i]);
            if (!found) {
                return QStringLiteral("the %1 does not show").arg(QLatin1String(names[i]));
            }
            places[i] = *found;
        }
        if (places[0].y() != places[1].y() || places[1].y() != places[2].y() ||
            !(places[0].x() + pictures[0].width() <= places[1].x()) ||
            !(places[1].x() + pictures[1].width() <= places[2].x())) {
            return QStringLiteral("the pictures are not in a line: (%1, %2) (%3, %4) (%5, %6)")
                .arg(places[0].x())
                .arg(places[0].y())
                .arg(places[1].x())
                .arg(places[1].y())
                .arg(places[2].x())
                .arg(places[2].y());
        }
        return {};
    }

    // Calls `check` until it returns an empty string or the time is up.
    QString poll(const std::function<QString()>& check, int timeoutMs = PollTimeoutMs) {
        return e2e::poll(check, timeoutMs, &m_session.program());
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

QTEST_GUILESS_MAIN(ToolTipE2eTest)
#include "tool_tip_e2e_test.moc"
