/*
 * Checks the template picture and one list row of the opened form against the core's gray tiles;
 * an empty string from the block check means a match.
 */
#include "form_driver.h"
#include "window_expectations.h"
#include "window_layout.h"
#include "window_test_main.h"

#include "tiles.h"
#include "unit1.h"

#include <QTest>

#include <memory>

using namespace niteiru;
namespace ex = niteiru::expected;
namespace drive = niteiru::drive;

// Runs with two device pixels per layout pixel: the pictures must grow by
// repeating pixels, never by blending them.
class DenseDisplayTest : public QObject {
    Q_OBJECT

private slots:
    // The ratio is checked first because the factor 2 in every size and position below is fixed.
    void picturesAreScaledByNearestNeighbour() {
        const auto form = drive::openActiveForm();
        QVERIFY(form != nullptr);
        QCOMPARE(form->devicePixelRatio(), 2.0);

        const QImage templ = ex::grabWidget(*form->Image2);
        const ex::Settings settings = ex::settingsOf(*form);
        QCOMPARE(templ.size(), QSize(2 * TileSize, 2 * TileSize));
        QCOMPARE(ex::checkBlocks(templ, {0, 0}, 2, ex::shownGray(ex::templateFor(settings))),
                 QString());

        // Tile 1 lies one RowHeight below tile 0 while the list is at its top. The offset is in
        // layout pixels, so it is doubled to find the tile in the grab.
        const QImage row = ex::grabListView(*form);
        const QPoint tileTopLeft = layout::TileInRow + QPoint(0, layout::RowHeight);
        QCOMPARE(ex::checkBlocks(row, 2 * tileTopLeft, 2, ex::shownGray(ex::tileFor(1, settings))),
                 QString());
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not a header.
NITEIRU_WINDOW_TEST_MAIN(DenseDisplayTest)
#include "dense_display_test.moc"
