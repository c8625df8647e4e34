#include "form_driver.h"
#include "window_expectations.h"
#include "window_layout.h"
#include "window_test_main.h"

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

private:
    // Every layout pixel of `wanted` as a 2 x 2 block of `actual`.
    static QString checkDoubled(const QImage& actual, const QImage& wanted) {
        if (actual.size() != wanted.size() * 2) {
            return QStringLiteral("device size %1x%2").arg(actual.width()).arg(actual.height());
        }
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                if (actual.pixel(x, y) != wanted.pixel(x / 2, y / 2)) {
                    return QStringLiteral("device pixel (%1, %2)").arg(x).arg(y);
                }
            }
        }
        return {};
    }

private slots:
    void picturesAreScaledByNearestNeighbour() {
        const auto form = drive::openActiveForm();
        QVERIFY(form != nullptr);
        QCOMPARE(form->devicePixelRatio(), 2.0);

        const QImage templ = ex::grabWidget(*form->Image2);
        const ex::Settings settings = ex::settingsOf(*form);
        QCOMPARE(checkDoubled(templ, ex::shownGray(ex::templateFor(settings))), QString());

        const QImage row = ex::grabListView(*form);
        const QPoint tileTopLeft = layout::TileInRow + QPoint(0, layout::RowHeight);
        QCOMPARE(checkDoubled(row.copy(QRect(2 * tileTopLeft, QSize(80, 80))),
                              ex::shownGray(ex::tileFor(1, settings))),
                 QString());
    }
};

NITEIRU_WINDOW_TEST_MAIN(DenseDisplayTest)
#include "dense_display_test.moc"
