// The search of the whole picture: off at start, the pane tinted by every
// offset's score against a computation of the test's own, the best offsets
// listed, the pointer's offset told, and a change during a slow search.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "bitmaps/gray_bitmaps.h"
#include "gray_work_bitmap.h"
#include "picture_tool_tip.h"
#include "pinned_view.h"
#include "score.h"
#include "smoothing.h"
#include "tiles.h"
#include "unit1.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace ex = niteiru::expected;
namespace drive = niteiru::drive;
using niteiru::PictureToolTip;
using niteiru::TBitmap;
using niteiru::TForm1;

namespace {

constexpr int Width = 360;
constexpr int Height = 480;
constexpr int Side = niteiru::TileSize;
constexpr int OffsetsWide = Width - Side + 1;
constexpr int OffsetsHigh = Height - Side + 1;

// The picture's stored values, 255 - gray, smoothed as one bitmap by the
// passes when the tiles' box is ticked.
TBitmap workPicture(const ex::Settings& settings) {
    TBitmap picture;
    niteiru::makeGrayWorkBitmap(picture, Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            picture.ScanLine(y)[x] = static_cast<std::uint8_t>(
                255 - niteiru::test::colorAt(ex::sourcePicture(), x, y).red);
        }
    }
    if (settings.smoothTiles) {
        niteiru::runSmoothingPasses(picture, settings.passes);
    }
    return picture;
}

// The sum of absolute differences of the template at every offset, row by row.
struct Surface {
    std::vector<std::uint32_t> sads;
    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return sads[static_cast<std::size_t>(y * OffsetsWide + x)];
    }
    [[nodiscard]] double score(int x, int y) const {
        return niteiru::similarityScore(static_cast<std::int32_t>(at(x, y)), Side, Side);
    }
};

// Plain arithmetic on the test's own thread, left out of ThreadSanitizer's
// view: instrumented, it would take most of the test's time there.
#if defined(__has_attribute)
#if __has_attribute(no_sanitize)
__attribute__((no_sanitize("thread")))
#endif
#endif
Surface
surfaceFor(const ex::Settings& settings) {
    const TBitmap picture = workPicture(settings);
    const TBitmap templ = ex::templateFor(settings);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Width * Height));
    for (int y = 0; y < Height; ++y) {
        std::copy_n(picture.constScanLine(y), Width, pixels.begin() + y * Width);
    }
    std::vector<std::uint8_t> values(static_cast<std::size_t>(Side * Side));
    for (int y = 0; y < Side; ++y) {
        std::copy_n(templ.constScanLine(y), Side, values.begin() + y * Side);
    }
    Surface surface;
    surface.sads.reserve(static_cast<std::size_t>(OffsetsWide * OffsetsHigh));
    for (int y = 0; y < OffsetsHigh; ++y) {
        for (int x = 0; x < OffsetsWide; ++x) {
            std::uint32_t sum = 0;
            for (int row = 0; row < Side; ++row) {
                const std::uint8_t* patch = pixels.data() + (y + row) * Width + x;
                const std::uint8_t* model = values.data() + row * Side;
                for (int column = 0; column < Side; ++column) {
                    sum += static_cast<std::uint32_t>(std::abs(patch[column] - model[column]));
                }
            }
            surface.sads.push_back(sum);
        }
    }
    return surface;
}

// The ten best offsets by their sum, then y, then x.
std::vector<QPoint> bestOffsets(const Surface& surface) {
    std::vector<QPoint> all;
    for (int y = 0; y < OffsetsHigh; ++y) {
        for (int x = 0; x < OffsetsWide; ++x) {
            all.emplace_back(x, y);
        }
    }
    std::partial_sort(all.begin(), all.begin() + 10, all.end(), [&](QPoint a, QPoint b) {
        const auto key = [&](QPoint p) {
            return std::tuple(surface.at(p.x(), p.y()), p.y(), p.x());
        };
        return key(a) < key(b);
    });
    all.resize(10);
    return all;
}

QString scoreText(double score) {
    return QString::fromStdString(
        niteiru::formatScore(score, ex::decimalSeparator().toStdString()));
}

} // namespace

Q_DECLARE_METATYPE(niteiru::expected::Settings)

class SearchViewTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QAction* toggle() {
        for (QAction* action : form().actions()) {
            if (action->objectName() == QLatin1String("searchTheWholePicture")) {
                return action;
            }
        }
        return nullptr;
    }
    QWidget* panel() { return form().findChild<QWidget*>(QStringLiteral("searchPanel")); }
    QTableWidget* bestTable() {
        return form().findChild<QTableWidget*>(QStringLiteral("bestOffsets"));
    }

    QImage paneShown() {
        return form()
            .grab(form().PaintBox1->geometry())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The best offsets by the sum of absolute differences as the search's
    // window lists them: "x, y, score".
    QStringList listedBest() {
        QStringList cells;
        QTableWidget* table = bestTable();
        for (int row = 0; table != nullptr && row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, 0);
            cells << (item != nullptr ? item->text() : QString());
        }
        return cells;
    }

    static QStringList wantedBest(const Surface& surface) {
        QStringList cells;
        for (const QPoint offset : bestOffsets(surface)) {
            cells << QStringLiteral("%1, %2, %3")
                         .arg(offset.x())
                         .arg(offset.y())
                         .arg(scoreText(surface.score(offset.x(), offset.y())));
        }
        return cells;
    }

    // The pane tinted at every offset's middle, away from the template's
    // frame and the best offsets' rings, every fifth offset each way.
    QString checkTint(const ex::Settings& settings, const Surface& surface) {
        std::vector<double> scores;
        for (int y = 0; y < OffsetsHigh; ++y) {
            for (int x = 0; x < OffsetsWide; ++x) {
                scores.push_back(surface.score(x, y));
            }
        }
        const ex::ScaleRange range = ex::scaleRangeFor(scores);
        const QImage shown = paneShown();
        const QImage plain = ex::paneFor(form().PaintBox1->font());
        const std::vector<QPoint> best = bestOffsets(surface);
        const QRect ownTile(Side * (settings.selectedRow % niteiru::TileColumns),
                            Side * (settings.selectedRow / niteiru::TileColumns), Side, Side);
        for (int y = 0; y < OffsetsHigh; y += 5) {
            for (int x = 0; x < OffsetsWide; x += 5) {
                const QPoint middle(x + Side / 2, y + Side / 2);
                if (ownTile.adjusted(-1, -1, 1, 1).contains(middle) &&
                    !ownTile.adjusted(4, 4, -4, -4).contains(middle)) {
                    continue;
                }
                if (std::any_of(best.begin(), best.end(), [&](QPoint b) {
                        return (b + QPoint(Side / 2, Side / 2) - middle).manhattanLength() <= 10;
                    })) {
                    continue;
                }
                QImage wanted(1, 1, QImage::Format_RGB32);
                wanted.setPixel(0, 0, plain.pixel(middle));
                QColor tint = ex::scaleColour(surface.score(x, y), range);
                tint.setAlpha(140);
                QPainter(&wanted).fillRect(wanted.rect(), tint);
                const QRgb a = shown.pixel(middle);
                const QRgb b = wanted.pixel(0, 0);
                if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                    std::abs(qBlue(a) - qBlue(b)) > 1) {
                    return QStringLiteral("offset (%1, %2) shows %3, not %4")
                        .arg(x)
                        .arg(y)
                        .arg(a, 8, 16)
                        .arg(b, 8, 16);
                }
            }
        }
        return {};
    }

private slots:
    void init() { QVERIFY(openForm()); }
    void cleanup() { closeForm(); }

    void offAtStartAndOneTintAtATime() {
        QVERIFY(toggle() != nullptr);
        QVERIFY(!toggle()->isChecked());
        QVERIFY(panel() != nullptr && !panel()->isVisible());
        QCOMPARE(ex::firstDifference(paneShown(), ex::paneFor(form().PaintBox1->font())),
                 QString());

        drive::scoreMapToggle(form())->trigger();
        QTest::keyClick(form().ListBox1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(toggle()->isChecked());
        QVERIFY(!drive::scoreMapToggle(form())->isChecked());
        QVERIFY(panel()->isVisible());
        drive::scoreMapToggle(form())->trigger();
        QVERIFY(!toggle()->isChecked());
        QVERIFY(!panel()->isVisible());
        drive::scoreMapToggle(form())->trigger();
        QCOMPARE(ex::firstDifference(paneShown(), ex::paneFor(form().PaintBox1->font())),
                 QString());
    }

    void itsWindowStaysOnTheScreenWhereverTheWindowIs() {
        const QRect free = form().screen()->availableGeometry();
        for (const QPoint corner : {free.topLeft(), free.topRight(), free.bottomRight()}) {
            const QSize size = form().frameGeometry().size();
            form().move(std::clamp(corner.x() - (corner == free.topLeft() ? 0 : size.width()),
                                   free.left(), free.right()),
                        std::clamp(corner.y() - (corner == free.bottomRight() ? size.height() : 0),
                                   free.top(), free.bottom()));
            toggle()->trigger();
            QVERIFY(panel()->isVisible());
            QVERIFY2(free.contains(panel()->frameGeometry()),
                     qPrintable(QStringLiteral("at %1, %2").arg(corner.x()).arg(corner.y())));
            toggle()->trigger();
        }
    }

    void theSearchShowsEveryOffset_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::newRow("at start") << ex::Settings{};
        QTest::newRow("a cell of the grid, no pass") << ex::Settings{12, 0, false, false};
        QTest::newRow("the picture smoothed alone") << ex::Settings{40, 3, true, false};
    }

    void theSearchShowsEveryOffset() {
        QFETCH(ex::Settings, settings);
        drive::applySettings(form(), settings);
        toggle()->trigger();
        const Surface surface = surfaceFor(settings);
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(surface), 10000);
        QCOMPARE(checkTint(settings, surface), QString());

        // The search follows the rows: another template.
        ex::Settings next = settings;
        next.selectedRow = 61;
        drive::selectRow(form(), next.selectedRow);
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(surfaceFor(next)), 10000);

        toggle()->trigger();
        QCOMPARE(ex::firstDifference(paneShown(), ex::paneFor(form().PaintBox1->font())),
                 QString());
    }

    void thePointerTellsItsOffset() {
        const ex::Settings settings{12, 0, false, false};
        drive::applySettings(form(), settings);
        toggle()->trigger();
        const Surface surface = surfaceFor(settings);
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(surface), 10000);

        // The template's middle at (60, 70) of the pane: offset (40, 50).
        drive::restPointer(*form().PaintBox1, QPoint(60, 70));
        auto* tip = form().findChild<PictureToolTip*>(QStringLiteral("searchToolTip"));
        QVERIFY(tip != nullptr);
        QTRY_VERIFY(tip->isVisible());
        const double score = surface.score(40, 50);
        QCOMPARE(tip->accessibleName(),
                 QStringLiteral("Offset x 40, y 50, %1%2.")
                     .arg(scoreText(score), score >= 0.9 ? QStringLiteral(", marked") : QString()));
        QVERIFY2(tip->accessibleDescription().contains(QString::number(surface.at(40, 50))),
                 qPrintable(tip->accessibleDescription()));

        const TBitmap templ = ex::templateFor(settings);
        const TBitmap picture = workPicture(settings);
        TBitmap patch;
        niteiru::makeGrayWorkBitmap(patch, Side, Side);
        for (int row = 0; row < Side; ++row) {
            std::copy_n(picture.constScanLine(50 + row) + 40, Side, patch.ScanLine(row));
        }
        const QImage shot = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage wanted[] = {ex::shownGray(templ), ex::shownGray(patch),
                                 ex::differenceFor(patch, templ)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ex::checkBlocks(shot, tip->pictureRect(i).topLeft(),
                                     PictureToolTip::PictureScale, wanted[i]),
                     QString());
        }

        // Pinned from the pane's menu, the offset's view stays and follows
        // the next search.
        const QString shownName = tip->accessibleName();
        drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(60, 70),
                                     QStringLiteral("pinSearchView"));
        niteiru::PinnedView* pinned = nullptr;
        QTRY_VERIFY((pinned = form().findChild<niteiru::PinnedView*>()) != nullptr);
        const auto pinnedName = [&] {
            return pinned->findChild<PictureToolTip*>(QStringLiteral("pinnedPictures"))
                ->content()
                .name;
        };
        QCOMPARE(pinnedName(), shownName);
        const ex::Settings smoothed{12, 3, true, true};
        drive::applySettings(form(), smoothed);
        const double smoothedScore = surfaceFor(smoothed).score(40, 50);
        QTRY_COMPARE_WITH_TIMEOUT(
            pinnedName(),
            QStringLiteral("Offset x 40, y 50, %1%2.")
                .arg(scoreText(smoothedScore),
                     smoothedScore >= 0.9 ? QStringLiteral(", marked") : QString()),
            10000);
        delete pinned;
    }

    void theProfileSaysHowSmoothingWidensThePeak() {
        const ex::Settings settings{12, 4, true, true};
        drive::applySettings(form(), settings);
        toggle()->trigger();
        const Surface surface = surfaceFor(settings);
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(surface), 10000);
        const Surface unsmoothed = surfaceFor({12, 0, true, true});
        const QPoint best = bestOffsets(surface).front();
        // The mean score five offsets to either side, where they lie on the surface.
        const auto beside = [&](const Surface& on, bool alongRow) {
            double sum = 0;
            int count = 0;
            for (const int step : {-5, 5}) {
                const QPoint at = best + (alongRow ? QPoint(step, 0) : QPoint(0, step));
                if (at.x() >= 0 && at.y() >= 0 && at.x() < OffsetsWide && at.y() < OffsetsHigh) {
                    sum += on.score(at.x(), at.y());
                    ++count;
                }
            }
            return scoreText(sum / count);
        };
        const QString wanted =
            QStringLiteral("Through the best offset, x %1, y %2. Along the row, 5 pixels to either "
                           "side the score is %3 with no pass and %4 with 4 passes. Along the "
                           "column, 5 pixels to either side the score is %5 with no pass and %6 "
                           "with 4 passes.")
                .arg(best.x())
                .arg(best.y())
                .arg(beside(unsmoothed, true), beside(surface, true), beside(unsmoothed, false),
                     beside(surface, false));
        auto* profile = form().findChild<QWidget*>(QStringLiteral("searchProfile"));
        QVERIFY(profile != nullptr);
        QCOMPARE(QAccessible::queryAccessibleInterface(profile)->text(QAccessible::Description),
                 wanted);

        // Everything the search says is for a voice: no symbol read aloud.
        QStringList said{QAccessible::queryAccessibleInterface(form().PaintBox1)
                             ->text(QAccessible::Description)};
        for (const char* name : {"searchTies", "searchOwnPlace"}) {
            said << form().findChild<QLabel*>(QString::fromLatin1(name))->text();
        }
        for (int column = 0; column < 3; ++column) {
            said << bestTable()->item(0, column)->text();
        }
        drive::restPointer(*form().PaintBox1, QPoint(100, 100));
        auto* tip = form().findChild<PictureToolTip*>(QStringLiteral("searchToolTip"));
        QTRY_VERIFY(tip->isVisible());
        said << tip->accessibleName() << tip->accessibleDescription();
        for (const QString& text : said) {
            QCOMPARE(ex::symbolSpokenAsAWord(text), QString());
        }
        // The pane says where the best offsets are.
        QStringList places;
        for (const QPoint offset : bestOffsets(surface)) {
            if (surface.at(offset.x(), offset.y()) == surface.at(best.x(), best.y())) {
                places << QStringLiteral("x %1, y %2").arg(offset.x()).arg(offset.y());
            }
        }
        const QString last = places.takeLast();
        const QString where =
            places.isEmpty() ? last
                             : places.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        QVERIFY2(
            said.front().endsWith(QStringLiteral("Best at %1, scoring %2.")
                                      .arg(where, scoreText(surface.score(best.x(), best.y())))),
            qPrintable(said.front()));
    }

    void aChangeDuringASlowSearchLeavesTheLastOneShown() {
        toggle()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(surfaceFor({})), 10000);
        // Noise makes the search slower than a frame; the pass count changes
        // while it runs, and the window answers all the while.
        auto* noise = form().findChild<QSpinBox*>(QStringLiteral("pictureNoise"));
        QVERIFY(noise != nullptr);
        noise->setValue(40);
        drive::setPassesWithArrows(form(), 5);
        noise->setValue(0);
        QCOMPARE(ex::settingsOf(form()).passes, 5);
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wantedBest(surfaceFor({0, 5, true, true})), 10000);
        // Nothing older comes after it.
        QTest::qWait(300);
        QCOMPARE(listedBest(), wantedBest(surfaceFor({0, 5, true, true})));
    }
};

NITEIRU_WINDOW_TEST_MAIN(SearchViewTest)
#include "search_view_test.moc"
