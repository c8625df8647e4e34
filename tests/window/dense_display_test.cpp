#include "expectations.h"

#include "window/controls/application.h"
#include "window/unit1.h"

#include <QTest>

#include <memory>

using namespace niteiru;
namespace ex = niteiru::expected;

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
        const auto form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->devicePixelRatio(), 2.0);

        const QImage templ = form->Image2->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const ex::Settings settings = ex::settingsOf(*form);
        QCOMPARE(checkDoubled(templ, ex::shownGray(ex::templateFor(settings))), QString());

        const QImage row =
            form->ListBox1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(checkDoubled(row.copy(2 * 35, 2 * (44 + 2), 80, 80),
                              ex::shownGray(ex::tileFor(1, settings))),
                 QString());
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.Initialize();
    DenseDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dense_display_test.moc"
