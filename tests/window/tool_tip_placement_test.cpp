// Where a tool tip opens near the pointer or beside an area: as tool tips
// open, and, where that would cover a control the pointer may be on its way
// to, on another side of the pointer or of the area that covers none; where
// none does, as near as can be, over as little of them as can be, never
// over the pointer.

#include "drawing/tool_tip_placement.h"

#include <QTest>

#include <vector>

using namespace niteiru;

using Rects = std::vector<QRect>;
Q_DECLARE_METATYPE(Rects)

namespace {

const QRect Screen(0, 0, 1280, 800);
const QSize ToolTip(460, 400);

bool coversAny(const QRect& place, const Rects& rects) {
    for (const QRect& rect : rects) {
        if (place.intersects(rect)) {
            return true;
        }
    }
    return false;
}

} // namespace

class ToolTipPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void nearThePointerItKeepsClearOfTheControls_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<Rects>("keepClear");
        QTest::addColumn<QPoint>("topLeft");
        // The settings column of a window right of the pointer: the tool tip
        // opens left of the pointer, still below it; the settings under it
        // and to the right: above and left.
        const QRect settings(730, 480, 150, 110);
        QTest::newRow("nothing in the way")
            << QPoint(640, 200) << Rects{QRect(1200, 700, 20, 20)} << QPoint(642, 216);
        QTest::newRow("the settings below right")
            << QPoint(640, 200) << Rects{settings} << QPoint(176, 216);
        // Left of the pointer it would cover another control: above the
        // pointer, kept on the screen, on the right.
        QTest::newRow("controls below, left and right")
            << QPoint(640, 200) << Rects{settings, QRect(100, 480, 150, 110)} << QPoint(642, 0);
        // Two bars from top to bottom, 870 apart, leave room for it on no
        // side of the pointer: it moves left, as little as clears the bar
        // on the right, and stays below the pointer.
        QTest::newRow("no side clear")
            << QPoint(640, 300) << Rects{QRect(1050, 0, 10, 800), QRect(170, 0, 10, 800)}
            << QPoint(590, 316);
    }

    void nearThePointerItKeepsClearOfTheControls() {
        QFETCH(QPoint, pointer);
        QFETCH(Rects, keepClear);
        QFETCH(QPoint, topLeft);
        const QRect place = toolTipNearPointer(ToolTip, pointer, Screen, keepClear);
        QCOMPARE(place.topLeft(), topLeft);
        QCOMPARE(place.size(), ToolTip);
        QVERIFY(Screen.contains(place));
        QVERIFY(!place.contains(pointer));
        QVERIFY(!coversAny(place, keepClear));
    }

    // The list in the middle, the settings right of it: a tool tip beside
    // the list goes to its left; with no room there, to its right, above
    // the settings, as near to the list's top as that allows.
    void besideAnAreaItKeepsClearOfTheControls_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<Rects>("keepClear");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("nothing in the way")
            << QRect(565, 127, 161, 480) << Rects{QRect(1200, 0, 20, 20)} << QPoint(734, 127);
        QTest::newRow("the settings on the right")
            << QRect(565, 127, 161, 480) << Rects{QRect(733, 483, 140, 105)} << QPoint(97, 127);
        QTest::newRow("no room on the left")
            << QRect(100, 127, 161, 480) << Rects{QRect(400, 483, 140, 105)} << QPoint(269, 83);
    }

    void besideAnAreaItKeepsClearOfTheControls() {
        QFETCH(QRect, area);
        QFETCH(Rects, keepClear);
        QFETCH(QPoint, topLeft);
        const QRect place = toolTipBeside(ToolTip, area, Screen, keepClear);
        QCOMPARE(place.topLeft(), topLeft);
        QVERIFY(Screen.contains(place));
        QVERIFY(!place.intersects(area));
        QVERIFY(!coversAny(place, keepClear));
    }

    // With nothing to keep clear, both open as they always have.
    void withNothingToKeepClearTheyOpenAsBefore() {
        for (const QPoint pointer : {QPoint(10, 10), QPoint(1270, 790), QPoint(600, 780)}) {
            QCOMPARE(toolTipNearPointer(ToolTip, pointer, Screen, {}),
                     toolTipNearPointer(ToolTip, pointer, Screen));
        }
        QCOMPARE(toolTipNearPointer(ToolTip, {10, 10}, Screen).topLeft(), QPoint(12, 26));
        QCOMPARE(toolTipBeside(ToolTip, QRect(900, 100, 161, 480), Screen).topLeft(),
                 QPoint(432, 100));
    }
};

QTEST_APPLESS_MAIN(ToolTipPlacementTest)
#include "tool_tip_placement_test.moc"
