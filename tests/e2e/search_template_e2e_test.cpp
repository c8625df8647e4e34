// The built program under a window manager (openbox) in an X server of its
// own, the search's own template made from outside and read back from the
// screen: a rectangle dragged on the pane with the real pointer, and one made
// from it with the pane's keys alone, each framed where it lies and boxed at
// every place where the picture repeats it, as worked out here pixel by
// pixel; "Use the selected tile", reached by Tab in the template's window,
// brings the tile's frame back.

#include "picture_expectations.h"
#include "processes.h"
#include "window_layout.h"
#include "x11_session.h"

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

using namespace niteiru;
using namespace niteiru::e2e;
using namespace niteiru::expected;
using namespace niteiru::layout;

namespace {

// The picture, as the pane shows it pixel for pixel.
constexpr QSize PictureSize(360, 480);
// A match's least score and the most two kept matches overlap, as the
// template's window starts.
constexpr double Threshold = 0.95;
constexpr double MostOverlap = 0.30;

QString rectText(const QRect& rect) {
    return QStringLiteral("(%1, %2, %3 by %4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QString pointText(QPoint point) {
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

// The intersection over the union of two boxes of one size.
double overlap(QPoint a, QPoint b, QSize size) {
    const double shared = std::max(0, size.width() - std::abs(a.x() - b.x())) *
                          std::max(0, size.height() - std::abs(a.y() - b.y()));
    return shared / (2.0 * size.width() * size.height() - shared);
}

// How many of the best offsets by SAD are ringed, and how far from the
// pixel at a ringed offset's middle its ring, antialiased, may reach.
constexpr std::size_t RingedOffsets = 10;
constexpr int RingReach = 8;

// A search and what it draws: the template's rectangle on the picture, the
// top left corners of its matches' boxes, and the middles of its rings.
struct Search {
    QRect region;
    std::vector<QPoint> matches;
    std::vector<QPoint> rings;

    // Whether a ring may cover `point`.
    [[nodiscard]] bool ringed(QPoint point) const {
        return std::any_of(rings.begin(), rings.end(), [&](QPoint middle) {
            const QPoint apart = point - middle;
            return apart.x() * apart.x() + apart.y() * apart.y() <= RingReach * RingReach;
        });
    }
};

// The search for the template cut from the picture at `region`, worked out
// here. The best offsets come by their sum, then by row, then by column, and
// each is ringed at the pixel where the template's middle then lies (half its
// width right of the offset and half its height below, rounded down). The
// places where the picture repeats the template pixel for pixel, by row, then
// by column, are its matches when they share no pixel and every other offset
// that reaches the threshold overlaps one of them by more than the most
// overlap, whatever order the rest come in; `problem` says where not.
Search searchFor(const QRect& region, QString& problem) {
    static const QImage gray = grayImageOf(sourcePicture());
    const int w = region.width();
    const int h = region.height();
    const double most = static_cast<double>(w) * h * 255.0;
    // Above this sum no offset reaches the threshold.
    const auto limit = static_cast<long long>(most * (1.0 - Threshold)) + 1;
    Search search{region, {}, {}};
    std::vector<QPoint> near;
    // The best sums so far, lowest first, and their offsets.
    std::vector<std::pair<long long, QPoint>> best;
    for (int y = 0; y + h <= PictureSize.height(); ++y) {
        for (int x = 0; x + w <= PictureSize.width(); ++x) {
            // Past both bounds the sum no longer matters.
            const long long bound = best.size() < RingedOffsets
                                        ? std::numeric_limits<long long>::max()
                                        : std::max(limit, best.back().first);
            long long sum = 0;
            for (int row = 0; row < h && sum <= bound; ++row) {
                const uchar* templ = gray.constScanLine(region.y() + row) + region.x();
                const uchar* patch = gray.constScanLine(y + row) + x;
                for (int column = 0; column < w; ++column) {
                    sum += std::abs(int{templ[column]} - int{patch[column]});
                }
            }
            // An offset later in the scan loses a tie.
            if (best.size() < RingedOffsets || sum < best.back().first) {
                const auto place = std::upper_bound(
                    best.begin(), best.end(), sum,
                    [](long long value, const auto& entry) { return value < entry.first; });
                best.insert(place, {sum, QPoint(x, y)});
                if (best.size() > RingedOffsets) {
                    best.pop_back();
                }
            }
            if (sum == 0) {
                search.matches.emplace_back(x, y);
            } else if (1.0 - static_cast<double>(sum) / most >= Threshold) {
                near.emplace_back(x, y);
            }
        }
    }
    for (const auto& [sum, offset] : best) {
        search.rings.push_back(offset + QPoint(w / 2, h / 2));
    }
    const std::vector<QPoint>& repeats = search.matches;
    for (std::size_t i = 0; i < repeats.size(); ++i) {
        for (std::size_t j = i + 1; j < repeats.size(); ++j) {
            if (overlap(repeats[i], repeats[j], region.size()) > 0.0) {
                problem = QStringLiteral("the repeats at %1 and %2 share pixels")
                              .arg(pointText(repeats[i]), pointText(repeats[j]));
            }
        }
    }
    for (const QPoint candidate : near) {
        if (std::none_of(repeats.begin(), repeats.end(), [&](QPoint place) {
                return overlap(candidate, place, region.size()) > MostOverlap;
            })) {
            problem = QStringLiteral("the offset %1 reaches the threshold apart from every repeat")
                          .arg(pointText(candidate));
        }
    }
    // Each match's rank is written in its box's top left corner: the own
    // place's must be a single digit to stand clear of the frame's innermost
    // line.
    const auto own = std::find(repeats.begin(), repeats.end(), region.topLeft());
    if (own == repeats.end() || own - repeats.begin() >= 9) {
        problem = QStringLiteral("the own place of %1 is not among the first nine matches")
                      .arg(rectText(region));
    }
    return search;
}

} // namespace

class SearchTemplateE2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Room beside the main window for the search's two windows.
        m_session.setScreenSize(QSize(1600, 1000));
        QCOMPARE(m_session.start(/*withWindowManager=*/true), QString());
        QVERIFY2(m_session.windowManager().state() == QProcess::Running, "openbox does not run");
        QVERIFY2(waitFor(
                     [&] {
                         m_main = screen().managedWindowOf(pid());
                         return m_main != 0;
                     },
                     StartTimeoutMs),
                 "no window of the program is managed");
        QCOMPARE(activate(m_main), QString());

        // Nothing smoothed, so that the search holds the picture's own
        // pixels against each other.
        for (const QPoint tick : {TileBoxTick, TemplateBoxTick}) {
            const QRect indicator(tick - QPoint(8, 8), QSize(16, 16));
            const QImage before = grab(indicator.translated(origin()));
            QCOMPARE(m_session.click(origin() + tick), QString());
            QCOMPARE(awaiting(QStringLiteral("the box at %1 to be unticked").arg(pointText(tick)),
                              poll([&] {
                                  return grab(indicator.translated(origin())) != before
                                             ? QString()
                                             : QStringLiteral("it shows what it showed");
                              })),
                     QString());
        }

        // The search, and its second window from the button at the foot of
        // its first, on the left; both then moved off the picture.
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")}), QString());
        x11::WindowId search = 0;
        QCOMPARE(awaitWindowNamed(QStringLiteral("Search the whole picture"), search), QString());
        const QRect searchArea = screen().geometry(search);
        QCOMPARE(m_session.click(searchArea.bottomLeft() + QPoint(60, -17)), QString());
        x11::WindowId matches = 0;
        QCOMPARE(awaitWindowNamed(QStringLiteral("The template and its matches"), matches),
                 QString());
        m_matches = matches;
        const int besidePane = pane().right() + 12;
        for (const x11::WindowId window : {search, matches}) {
            QCOMPARE(xdotool({QStringLiteral("windowmove"), QString::number(window),
                              QString::number(besidePane), QStringLiteral("0")}),
                     QString());
        }
        QCOMPARE(awaiting(QStringLiteral("the search's windows off the picture"), poll([&] {
                              for (const x11::WindowId window : {search, matches}) {
                                  const QRect frame = screen().frameGeometry(window);
                                  if (frame.intersects(pane())) {
                                      return QStringLiteral("\"%1\" stands at %2")
                                          .arg(screen().title(window), rectText(frame));
                                  }
                              }
                              return QString();
                          })),
                 QString());

        // The list's tile, the first, framed. Its own place, the best and the
        // first, is sure to be a match; its others score below 1, and which
        // of them are kept depends on the order they are taken in.
        QString ignored;
        m_tile = searchFor(Tile, ignored);
        m_tile.matches = {Tile.topLeft()};
        QCOMPARE(awaiting(QStringLiteral("the search for the tile"),
                          poll([&] { return checkSearch(m_tile); })),
                 QString());
    }

    void aRectangleDraggedOnThePaneBecomesTheTemplate() {
        QString problem;
        const Search dragged = searchFor(Dragged, problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QCOMPARE(activate(m_main), QString());
        // From the rectangle's top left pixel to its bottom right one, both
        // inside it.
        QCOMPARE(m_session.drag(pane().topLeft() + Dragged.topLeft(),
                                pane().topLeft() + Dragged.bottomRight()),
                 QString());
        QCOMPARE(moveAway(), QString());
        QCOMPARE(
            awaiting(
                QStringLiteral("the search for the dragged rectangle %1").arg(rectText(Dragged)),
                poll([&] { return checkSearch(dragged, &m_tile); })),
            QString());
    }

    void thePanesKeysAloneMakeAnotherTemplate() {
        QString problem;
        const Search dragged = searchFor(Dragged, problem);
        const Search keyed = searchFor(Keyed, problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // The pane kept the focus from the drag: Tab takes it to the list and
        // Shift+Tab brings it back, the rectangle in use dashed while it has it.
        QCOMPARE(activate(m_main), QString());
        QCOMPARE(awaiting(QStringLiteral("the pane to have the focus"),
                          poll([&] { return checkDashed(Dragged, true); })),
                 QString());
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}), QString());
        QCOMPARE(awaiting(QStringLiteral("Tab to take the focus off the pane"),
                          poll([&] { return checkDashed(Dragged, false); })),
                 QString());
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab")}), QString());
        QCOMPARE(awaiting(QStringLiteral("Shift+Tab to give the pane the focus"),
                          poll([&] { return checkDashed(Dragged, true); })),
                 QString());

        // From x 80, y 20, 20 by 20: ten wider and higher, 60 right by ten
        // at a time, one lower, ten narrower, and eleven less high by one at
        // a time.
        QStringList keys{QStringLiteral("key"), QStringLiteral("shift+ctrl+Right"),
                         QStringLiteral("shift+ctrl+Down")};
        for (int step = 0; step < 6; ++step) {
            keys << QStringLiteral("ctrl+Right");
        }
        keys << QStringLiteral("Down") << QStringLiteral("shift+ctrl+Left");
        for (int step = 0; step < 11; ++step) {
            keys << QStringLiteral("shift+Up");
        }
        QCOMPARE(xdotool(keys), QString());
        QCOMPARE(awaiting(QStringLiteral("the search for the rectangle %1 made by the keys")
                              .arg(rectText(Keyed)),
                          poll([&] { return checkSearch(keyed, &dragged); })),
                 QString());
    }

    void useTheSelectedTileBringsTheTileBack() {
        QString problem;
        const Search keyed = searchFor(Keyed, problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The template's window opened with the focus in its x, untouched
        // since: Tab walks on to y, the width, the height and the button.
        QCOMPARE(activate(m_matches), QString());
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                          QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}),
                 QString());
        QCOMPARE(awaiting(QStringLiteral("the search for the tile again"),
                          poll([&] { return checkSearch(m_tile, &keyed); })),
                 QString());
    }

private:
    // The list's first tile, the template at start.
    static constexpr QRect Tile{0, 0, 40, 40};
    // A cell of the picture's grid, which repeats every 20 pixels across it.
    static constexpr QRect Dragged{80, 20, 20, 20};
    // Where the keys take it: a cell but its top line, which repeats as well.
    static constexpr QRect Keyed{140, 21, 20, 19};

    x11::Screen& screen() { return m_session.screen(); }
    qint64 pid() { return m_session.program().processId(); }
    QString xdotool(const QStringList& arguments) { return m_session.xdotool(arguments); }
    QString poll(const std::function<QString()>& check) {
        return e2e::poll(check, PollTimeoutMs, &m_session.program());
    }

    // The main window's client area's top left corner on the screen.
    QPoint origin() { return screen().geometry(m_main).topLeft(); }
    // Where the picture lies on the screen.
    QRect pane() { return {origin() + PaneTopLeft, PictureSize}; }

    QImage grab(const QRect& area) {
        return screen().grab(area).convertToFormat(QImage::Format_RGB32);
    }

    QString activate(x11::WindowId window) { return m_session.activate(window); }

    QString awaitWindowNamed(const QString& title, x11::WindowId& found) {
        return awaiting(QStringLiteral("a window named \"%1\"").arg(title), poll([&] {
                            for (const x11::WindowId window : screen().managedWindowsOf(pid())) {
                                if (screen().title(window) == title) {
                                    found = window;
                                    return QString();
                                }
                            }
                            return QStringLiteral("none shows");
                        }));
    }

    // The pointer to a corner of the screen, away from the picture, so that
    // no tool tip of the pane covers it.
    QString moveAway() {
        const QRect area = m_session.screenArea();
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                        QString::number(area.right() - 10), QString::number(area.bottom() - 10)});
    }

    // Empty when the rectangle's top line is dashed, as it is while the pane
    // has the focus, or, with `dashed` false, when it is black throughout,
    // as the match's box at the template's own place draws it.
    QString checkDashed(const QRect& region, bool dashed) {
        const QImage shot = grab(pane());
        if (shot.isNull()) {
            return QStringLiteral("the screen cannot be read");
        }
        int white = 0;
        for (int x = region.left(); x <= region.right(); ++x) {
            white += (shot.pixel(x, region.top()) | 0xff000000u) == 0xffffffffu ? 1 : 0;
        }
        if (dashed == (white > 0)) {
            return {};
        }
        return dashed ? QStringLiteral("the top of %1 shows no dashes").arg(rectText(region))
                      : QStringLiteral("the top of %1 is still dashed").arg(rectText(region));
    }

    // The pane as the screen shows it with the search for `now`: its frame,
    // three pixels wide, along the rectangle's inside, whose innermost line
    // is black wherever no ring crosses it; each of its matches boxed, black
    // outside white, along its top and its foot (its rank and its
    // neighbours' write into its sides); and of the search `before`, if any,
    // no frame and no box left where the search now draws none.
    QString checkSearch(const Search& now, const Search* before = nullptr) {
        const QImage shot = grab(pane());
        if (shot.isNull()) {
            return QStringLiteral("the screen cannot be read");
        }
        constexpr QRgb Black = 0xff000000u;
        constexpr QRgb White = 0xffffffffu;
        const auto at = [&](int x, int y) { return shot.pixel(x, y) | 0xff000000u; };
        const auto shows = [&](int x, int y, QRgb wanted, const QString& what) -> QString {
            if (at(x, y) == wanted) {
                return {};
            }
            return QStringLiteral("%1: %2 shows #%3")
                .arg(what, pointText(QPoint(x, y)))
                .arg(at(x, y), 8, 16, QLatin1Char('0'));
        };
        const auto innermostLine = [](const QRect& rect) {
            std::vector<QPoint> line;
            const QRect inner = rect.adjusted(2, 2, -2, -2);
            for (int x = inner.left(); x <= inner.right(); ++x) {
                line.emplace_back(x, inner.top());
                line.emplace_back(x, inner.bottom());
            }
            for (int y = inner.top(); y <= inner.bottom(); ++y) {
                line.emplace_back(inner.left(), y);
                line.emplace_back(inner.right(), y);
            }
            return line;
        };

        const QString frame = QStringLiteral("the frame of %1").arg(rectText(now.region));
        for (const QPoint point : innermostLine(now.region)) {
            if (now.ringed(point)) {
                continue;
            }
            if (QString wrong = shows(point.x(), point.y(), Black, frame); !wrong.isEmpty()) {
                return wrong;
            }
        }
        const int w = now.region.width();
        const int h = now.region.height();
        for (const QPoint place : now.matches) {
            const QString box = QStringLiteral("the box of the match at %1").arg(pointText(place));
            // The rectangle in use is dashed over its own box's outside
            // while the pane has the focus.
            const bool own = place == now.region.topLeft();
            for (const int y : {place.y() + 1, place.y() + h - 2}) {
                for (int x = place.x(); x < place.x() + w; ++x) {
                    const bool side = x == place.x() || x == place.x() + w - 1;
                    if (side && own) {
                        continue;
                    }
                    if (QString wrong = shows(x, y, side ? Black : White, box); !wrong.isEmpty()) {
                        return wrong;
                    }
                }
            }
            if (own) {
                continue;
            }
            for (const int y : {place.y(), place.y() + h - 1}) {
                for (int x = place.x(); x < place.x() + w; ++x) {
                    if (QString wrong = shows(x, y, Black, box); !wrong.isEmpty()) {
                        return wrong;
                    }
                }
            }
        }

        if (before == nullptr) {
            return {};
        }
        const std::vector<QPoint> line = innermostLine(before->region);
        if (std::all_of(line.begin(), line.end(), [&](QPoint point) {
                return now.ringed(point) || at(point.x(), point.y()) == Black;
            })) {
            return QStringLiteral("the frame still shows at %1").arg(rectText(before->region));
        }
        for (const QPoint place : before->matches) {
            if (std::find(now.matches.begin(), now.matches.end(), place) != now.matches.end()) {
                continue;
            }
            // The inside of the box's top and foot white no more.
            const QRect box(place, before->region.size());
            bool white = true;
            for (const int y : {box.top() + 1, box.bottom() - 1}) {
                for (int x = box.left() + 1; white && x < box.right(); ++x) {
                    white = at(x, y) == White;
                }
            }
            if (white) {
                return QStringLiteral("the earlier match at %1 is still boxed")
                    .arg(pointText(place));
            }
        }
        return {};
    }

    X11Session m_session;
    x11::WindowId m_main = 0;
    x11::WindowId m_matches = 0;
    Search m_tile;
};

QTEST_GUILESS_MAIN(SearchTemplateE2eTest)
#include "search_template_e2e_test.moc"
