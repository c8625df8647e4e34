#include "form_test_case.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "qt_geometry.h"
#include "unit1.h"

#include <QTest>

#include <cmath>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

// The device pixels [first, last) that the logical pixels [start, end) cover
// on a display scaled by `ratio`: each edge lands on the nearest device pixel
// boundary, as every rectangle of the row does.
std::pair<int, int> deviceSpan(int start, int end, double ratio) {
    return {static_cast<int>(std::lround(start * ratio)),
            static_cast<int>(std::lround(end * ratio))};
}

// Whether the focus frame of a width x height row has a dot on logical pixel
// (x, y): every other pixel along its edge, starting at the top-left corner,
// the top and bottom edges counted along x and the sides along y.
bool dotAt(int x, int y, int width, int height) {
    const bool topOrBottom = y == 0 || y == height - 1;
    const bool side = x == 0 || x == width - 1;
    if (topOrBottom) {
        return x % 2 == 0;
    }
    return side && y % 2 == 0;
}

// Compares the view with the focused row against the same view without the
// focus: inside `row` every device pixel under a dot, scaled like a logical
// pixel, is inverted, and every other pixel of the view is unchanged.
QString checkFocusFrame(const QImage& focused, const QImage& plain, const QRect& row,
                        double ratio) {
    if (focused.size() != plain.size()) {
        return QStringLiteral("view sizes differ");
    }
    QImage inverted(plain.size(), QImage::Format_Mono);
    inverted.fill(0);
    for (int y = 0; y < row.height(); ++y) {
        for (int x = 0; x < row.width(); ++x) {
            if (!dotAt(x, y, row.width(), row.height())) {
                continue;
            }
            const auto [left, right] = deviceSpan(row.x() + x, row.x() + x + 1, ratio);
            const auto [top, bottom] = deviceSpan(row.y() + y, row.y() + y + 1, ratio);
            for (int dy = top; dy < bottom; ++dy) {
                for (int dx = left; dx < right; ++dx) {
                    inverted.setPixel(dx, dy, 1);
                }
            }
        }
    }
    for (int dy = 0; dy < plain.height(); ++dy) {
        for (int dx = 0; dx < plain.width(); ++dx) {
            const QRgb wanted = inverted.pixelIndex(dx, dy) != 0 ? plain.pixel(dx, dy) ^ 0x00ffffffu
                                                                 : plain.pixel(dx, dy);
            if (focused.pixel(dx, dy) != wanted) {
                return QStringLiteral("device pixel (%1, %2) is %3, not %4")
                    .arg(dx)
                    .arg(dy)
                    .arg(focused.pixel(dx, dy), 8, 16)
                    .arg(wanted, 8, 16);
            }
        }
    }
    return {};
}

} // namespace

// Runs on a display scaled by 175 %: the focus frame must scale with its row,
// dots and pen alike, rather than stay one device pixel thin.
class FocusFrameScaleTest : public drive::FormTestCase {
    Q_OBJECT

private slots:
    void theFocusFrameScalesWithTheRow() {
        QVERIFY(openForm());
        const double ratio = form().devicePixelRatio();
        QCOMPARE(ratio, 1.75);
        TListBox& list = *form().ListBox1;

        for (const int selected : {0, 4}) {
            drive::selectRow(form(), selected);
            form().CheckBox1->setFocus();
            QTRY_VERIFY(!list.hasFocus());
            const QImage plain = ex::grabListView(form());
            list.setFocus();
            QTRY_VERIFY(list.hasFocus());
            const QImage focused = ex::grabListView(form());
            QCOMPARE(focused.size(), (QSizeF(list.viewport()->size()) * ratio).toSize());
            QCOMPARE(checkFocusFrame(focused, plain, toQRect(list.ItemRect(selected)), ratio),
                     QString());
        }
    }
};

NITEIRU_WINDOW_TEST_MAIN(FocusFrameScaleTest)

#include "focus_frame_scale_test.moc"
