// Where a window opens beside the main window: wholly on the screen, over
// none of the settings where any place spares them, over none of the other
// windows where it can, and beside the main window where there is room; a
// window of several shapes takes the one that stands best.

#include "drawing/free_place.h"

#include <QTest>

using namespace niteiru;

Q_DECLARE_METATYPE(niteiru::PlacementRoom)
Q_DECLARE_METATYPE(std::size_t)
Q_DECLARE_METATYPE(std::vector<QSize>)

namespace {

// The main window as it opens, framed: 688 x 502 inside a frame of 4 pixels
// and a title bar of 24.
QRect ownerAt(QPoint topLeft) {
    return {topLeft, QSize(696, 530)};
}

// The settings column of the main window: the pass count and the two boxes.
std::vector<QRect> settingsOf(const QRect& owner) {
    const QPoint client = owner.topLeft() + QPoint(4, 24);
    return {QRect(client + QPoint(540, 370), QSize(80, 22)),
            QRect(client + QPoint(540, 400), QSize(140, 40))};
}

// The picture and the list.
std::vector<QRect> controlsOf(const QRect& owner) {
    const QPoint client = owner.topLeft() + QPoint(4, 24);
    return {QRect(client + QPoint(4, 18), QSize(360, 480)),
            QRect(client + QPoint(372, 18), QSize(161, 480))};
}

PlacementRoom roomOn(QSize screen, QPoint ownerPlace, std::vector<QRect> windows = {}) {
    const QRect owner = ownerAt(ownerPlace);
    return {QRect(QPoint(0, 0), screen), owner, settingsOf(owner), controlsOf(owner),
            std::move(windows)};
}

std::int64_t overlap(const QRect& window, const std::vector<QRect>& rects) {
    std::int64_t area = 0;
    for (const QRect& rect : rects) {
        const QRect shared = window.intersected(rect);
        area += shared.isEmpty() ? 0 : std::int64_t{shared.width()} * shared.height();
    }
    return area;
}

} // namespace

class FreePlaceTest : public QObject {
    Q_OBJECT

private slots:
    void aWindowGoesBesideTheMainWindowWhereThereIsRoom_data() {
        QTest::addColumn<PlacementRoom>("room");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("room on the right")
            << roomOn({1280, 800}, {100, 60}) << QSize(400, 300) << QPoint(804, 60);
        QTest::newRow("room on the left only")
            << roomOn({1280, 800}, {560, 60}) << QSize(400, 300) << QPoint(152, 60);
        QTest::newRow("room below only")
            << roomOn({1024, 900}, {160, 0}) << QSize(600, 300) << QPoint(424, 538);
    }

    void aWindowGoesBesideTheMainWindowWhereThereIsRoom() {
        QFETCH(PlacementRoom, room);
        QFETCH(QSize, frame);
        QFETCH(QPoint, expected);
        const QPoint wish(room.owner.right() + 9, room.owner.top());
        QCOMPARE(freePlace(frame, room, wish), expected);
    }

    void withoutRoomItSparesTheSettingsOnTheScreen_data() {
        QTest::addColumn<QPoint>("ownerPlace");
        QTest::addColumn<QSize>("frame");
        QTest::newRow("where the main window opens") << QPoint(192, 107) << QSize(520, 420);
        QTest::newRow("in the top left corner") << QPoint(0, 0) << QSize(520, 420);
        QTest::newRow("in the bottom right corner") << QPoint(328, 238) << QSize(520, 420);
        QTest::newRow("a wide window") << QPoint(192, 107) << QSize(1000, 200);
        QTest::newRow("a tall window") << QPoint(192, 107) << QSize(300, 760);
    }

    void withoutRoomItSparesTheSettingsOnTheScreen() {
        QFETCH(QPoint, ownerPlace);
        QFETCH(QSize, frame);
        const PlacementRoom room = roomOn({1024, 768}, ownerPlace);
        const QRect window(freePlace(frame, room, room.owner.topRight()), frame);
        QVERIFY2(room.screen.contains(window),
                 qPrintable(QStringLiteral("%1, %2").arg(window.x()).arg(window.y())));
        QCOMPARE(overlap(window, room.settings), 0);
    }

    void windowsOpenedOneAfterAnotherDoNotCoverEachOther() {
        PlacementRoom room = roomOn({1280, 1024}, {0, 0});
        const QSize frame(280, 300);
        for (int opened = 0; opened < 5; ++opened) {
            const QRect window(freePlace(frame, room, room.owner.topRight()), frame);
            QVERIFY(room.screen.contains(window));
            QCOMPARE(overlap(window, room.windows), 0);
            QCOMPARE(overlap(window, room.settings), 0);
            QCOMPARE(overlap(window, room.controls), 0);
            room.windows.push_back(window);
        }
    }

    void aWindowOfSeveralShapesTakesTheOneThatStandsBest_data() {
        QTest::addColumn<PlacementRoom>("room");
        QTest::addColumn<std::size_t>("expected");
        // A wide, low shape and a narrow, tall one of about the same area.
        // Beside the window on the right there is room for the narrow one
        // alone; over the top of the screen, for the wide one alone.
        QTest::newRow("the narrow one, beside the window")
            << roomOn({1280, 800}, {0, 0}) << std::size_t{1};
        QTest::newRow("the wide one, over the top of the window")
            << roomOn({1024, 768}, {0, 238}, {QRect(QPoint(0, 0), QSize(500, 230))})
            << std::size_t{0};
        QTest::newRow("the first, where both stand as well")
            << roomOn({2560, 1440}, {0, 0}) << std::size_t{0};
    }

    void aWindowOfSeveralShapesTakesTheOneThatStandsBest() {
        QFETCH(PlacementRoom, room);
        QFETCH(std::size_t, expected);
        const std::vector<QSize> shapes{QSize(760, 220), QSize(480, 640)};
        const ShapedPlace chosen = freePlaceAmong(shapes, room, room.owner.topRight());
        QCOMPARE(chosen.frame, expected);
        const QRect window(chosen.place, shapes[chosen.frame]);
        QVERIFY(room.screen.contains(window));
        QCOMPARE(overlap(window, room.settings), 0);
        QCOMPARE(overlap(window, room.windows), 0);
        QCOMPARE(chosen.place, freePlace(shapes[chosen.frame], room, room.owner.topRight()));
    }

    // A window whose shapes run from the most wished for to the least takes
    // the first that stands clear of the settings, even where a later one
    // would cover less of the main window.
    void aWindowTakesTheFirstShapeThatStandsClear_data() {
        QTest::addColumn<PlacementRoom>("room");
        QTest::addColumn<std::vector<QSize>>("shapes");
        QTest::addColumn<std::size_t>("expected");
        // On the main window's left part, above its settings (394 down from
        // its top): 390 high stands clear, as 300 does.
        QTest::newRow("the first, clear above the settings")
            << roomOn({1280, 800}, {0, 0}) << std::vector<QSize>{{760, 390}, {760, 300}}
            << std::size_t{0};
        // Too wide to stand beside the settings, too high for above or below
        // them, but for the last.
        QTest::newRow("the last, the only one clear")
            << roomOn({1024, 768}, {0, 0}) << std::vector<QSize>{{760, 600}, {760, 500}, {760, 380}}
            << std::size_t{2};
    }

    void aWindowTakesTheFirstShapeThatStandsClear() {
        QFETCH(PlacementRoom, room);
        QFETCH(std::vector<QSize>, shapes);
        QFETCH(std::size_t, expected);
        const ShapedPlace chosen = firstClearPlaceAmong(shapes, room, room.owner.topRight());
        QCOMPARE(chosen.frame, expected);
        const QRect window(chosen.place, shapes[chosen.frame]);
        QVERIFY(room.screen.contains(window));
        QCOMPARE(overlap(window, room.settings), 0);
    }

    // Where the only place that spares the settings and the gap round them
    // lies right between two of them, off the screen's edges and the finer
    // steps, the window stands there.
    void aWindowStandsRightBetweenTheSettingsWhereItMust_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        for (const int left : {403, 405, 410}) {
            for (const int width : {455, 461}) {
                QTest::addRow("at %d, %d wide", left, width) << left << width;
            }
        }
    }

    void aWindowStandsRightBetweenTheSettingsWhereItMust() {
        QFETCH(int, left);
        QFETCH(int, width);
        // Too tall to pass above or below them; too wide for the room left
        // of the first or right of the second.
        PlacementRoom room;
        room.screen = QRect(0, 0, 1000, 768);
        room.owner = QRect(0, 0, 20, 20);
        constexpr int Gap = 8;
        room.settings = {QRect(300, 394, left - Gap - 300, 80),
                         QRect(left + width + Gap, 394, 60, 80)};
        const QSize frame(width, 700);
        const QPoint place = freePlace(frame, room, {0, 0});
        QCOMPARE(place.x(), left);
        QCOMPARE(overlap(QRect(place, frame), room.settings), 0);
    }

    void aWindowLargerThanTheScreenKeepsItsCornerOnIt() {
        const PlacementRoom room = roomOn({1024, 768}, {192, 107});
        QCOMPARE(freePlace({1100, 900}, room, {500, 300}), QPoint(0, 0));
    }
};

QTEST_APPLESS_MAIN(FreePlaceTest)
#include "free_place_test.moc"
