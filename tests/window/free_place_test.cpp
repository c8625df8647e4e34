// Where a window opens beside the main window: wholly on the screen, over
// none of the settings where any place spares them, over none of the other
// windows where it can, and beside the main window where there is room.

#include "free_place.h"

#include <QTest>

using namespace niteiru;

Q_DECLARE_METATYPE(niteiru::PlacementRoom)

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

    void aWindowLargerThanTheScreenKeepsItsCornerOnIt() {
        const PlacementRoom room = roomOn({1024, 768}, {192, 107});
        QCOMPARE(freePlace({1100, 900}, room, {500, 300}), QPoint(0, 0));
    }
};

QTEST_APPLESS_MAIN(FreePlaceTest)
#include "free_place_test.moc"
