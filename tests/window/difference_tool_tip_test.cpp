// The row's tool tip: the template, the tile and their difference, each pixel
// a block, pixel for pixel against the core, with the numbers behind the score
// in the language the test runs in (NITEIRU_EXPECTED_LANGUAGE, "en" or "ja").

#include "form_driver.h"
#include "form_test_case.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "picture_tool_tip.h"
#include "qt_geometry.h"
#include "score.h"
#include "tiles.h"
#include "unit1.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLocale>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>

using namespace niteiru;
namespace ex = niteiru::expected;

namespace {

// What the user reads, in each language.
struct Texts {
    QString templ, tile, difference;
    QString result, sad, mean, under, over, joiner;
};

const Texts English{"Template",
                    "Tile %1",
                    "Difference",
                    "Result: %1",
                    "Sum of absolute differences (SAD): %1",
                    "Mean difference: %1 gray levels per pixel",
                    "%1 under the limit for “#” (%2)",
                    "%1 over the limit for “#” (%2)",
                    "; "};
const Texts Japanese{"テンプレート",
                     "タイル %1",
                     "差分",
                     "結果: %1",
                     "差の絶対値の総和 (SAD): %1",
                     "1 画素あたりの平均の差: %1 階調",
                     "「#」が付く上限 (%2) より %1 少ない",
                     "「#」が付く上限 (%2) より %1 多い",
                     "、"};

const Texts& expectedTexts() {
    return qgetenv("NITEIRU_EXPECTED_LANGUAGE") == "ja" ? Japanese : English;
}

// A tile gets "#" while its SAD is at most this.
constexpr std::int32_t MarkLimit = 40'800;

QStringList expectedLines(int row, const ex::Settings& settings, const QString& separator) {
    const Texts& texts = expectedTexts();
    const QLocale locale;
    const std::int32_t sad =
        sumOfAbsoluteDifferences(ex::tileFor(row, settings), ex::templateFor(settings));
    const QString mark =
        sad <= MarkLimit
            ? texts.under.arg(locale.toString(MarkLimit - sad), locale.toString(MarkLimit))
            : texts.over.arg(locale.toString(sad - MarkLimit), locale.toString(MarkLimit));
    return {texts.result.arg(ex::resultTextFor(row, settings, separator).trimmed()),
            texts.sad.arg(locale.toString(sad)),
            texts.mean.arg(locale.toString(sad / 1600.0, 'f', 2)), mark};
}

} // namespace

class DifferenceToolTipTest : public drive::FormTestCase {
    Q_OBJECT

private:
    PictureToolTip* toolTip() {
        return form().findChild<PictureToolTip*>(QStringLiteral("differenceToolTip"));
    }

    [[nodiscard]] QPoint rowCentre(int row) {
        return toQRect(form().ListBox1->ItemRect(row)).center();
    }

    // The pointer resting over `row`, as the window system reports it.
    void hover(int row) {
        QWidget* view = form().ListBox1->viewport();
        const QPoint at = rowCentre(row);
        QHelpEvent event(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &event);
    }

    // The three pictures of the tool tip against the core, and its texts.
    QString checkToolTip(int row, const ex::Settings& settings) {
        PictureToolTip* tip = toolTip();
        if (tip == nullptr || !tip->isVisible()) {
            return QStringLiteral("no tool tip shows");
        }
        // What assistive technology reads of it: the pictures by their
        // captions, the lines as its description.
        const Texts& texts = expectedTexts();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tip);
        QStringList captions;
        for (int i = 0; i < accessible->childCount(); ++i) {
            captions << accessible->child(i)->text(QAccessible::Name);
        }
        const QStringList wantedCaptions{texts.templ, texts.tile.arg(row), texts.difference};
        if (captions != wantedCaptions) {
            return QStringLiteral("captions ") + captions.join(" | ");
        }
        const QString lines =
            expectedLines(row, settings, ex::decimalSeparator()).join(texts.joiner);
        if (accessible->text(QAccessible::Description) != lines) {
            return QStringLiteral("lines %1, wanted %2")
                .arg(accessible->text(QAccessible::Description), lines);
        }
        const QImage shot = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int scale = qRound(shot.devicePixelRatio());
        const TBitmap templ = ex::templateFor(settings);
        const TBitmap tile = ex::tileFor(row, settings);
        const QImage wanted[] = {ex::shownGray(templ), ex::shownGray(tile),
                                 ex::differenceFor(tile, templ)};
        for (int i = 0; i < 3; ++i) {
            const QRect place = tip->pictureRect(i);
            if (place.size() != QSize(2 * TileSize, 2 * TileSize)) {
                return QStringLiteral("picture %1 is %2 x %3")
                    .arg(i)
                    .arg(place.width())
                    .arg(place.height());
            }
            const QString difference =
                ex::checkBlocks(shot, place.topLeft() * scale, 2 * scale, wanted[i]);
            if (!difference.isEmpty()) {
                return QStringLiteral("picture %1: ").arg(i) + difference;
            }
        }
        return {};
    }

private slots:
    void init() { QVERIFY(openForm()); }

    void cleanup() { closeForm(); }

    void hoveringShowsTheRowAgainstTheTemplate_data() {
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<int>("passes");
        QTest::addColumn<bool>("smoothTiles");
        QTest::addColumn<bool>("smoothTemplate");
        QTest::addColumn<int>("row");
        QTest::newRow("at start, the template's own row") << 0 << 2 << true << true << 0;
        QTest::newRow("no passes") << 17 << 0 << true << true << 53;
        QTest::newRow("no passes, last row") << 17 << 0 << false << false << 107;
        QTest::newRow("20 passes on both") << 40 << 20 << true << true << 41;
        QTest::newRow("20 passes on both, own row") << 40 << 20 << true << true << 40;
        QTest::newRow("20 passes on the tiles only") << 62 << 20 << true << false << 62;
        QTest::newRow("20 passes on the template only") << 62 << 20 << false << true << 5;
        QTest::newRow("neither ticked") << 99 << 20 << false << false << 98;
    }

    void hoveringShowsTheRowAgainstTheTemplate() {
        QFETCH(int, selectedRow);
        QFETCH(int, passes);
        QFETCH(bool, smoothTiles);
        QFETCH(bool, smoothTemplate);
        QFETCH(int, row);
        const ex::Settings settings{selectedRow, passes, smoothTiles, smoothTemplate};
        drive::applySettings(form(), settings);
        QCOMPARE(ex::settingsOf(form()).selectedRow, selectedRow);
        form().ListBox1->setTopIndex(row);
        hover(row);
        QCOMPARE(checkToolTip(row, settings), QString());

        // The row's description for assistive technology says the same.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form().ListBox1);
        QCOMPARE(list->child(row)->text(QAccessible::Description),
                 expectedLines(row, settings, ex::decimalSeparator()).join(expectedTexts().joiner));
    }

    void theToolTipFollowsThePointerAndTheScrolling() {
        const ex::Settings settings = ex::settingsOf(form());
        form().ListBox1->setTopIndex(0);
        hover(2);
        QCOMPARE(checkToolTip(2, settings), QString());

        QTest::mouseMove(form().ListBox1->viewport(), rowCentre(4));
        QTRY_COMPARE(checkToolTip(4, settings), QString());

        // The pointer stays where it is as the list scrolls under it.
        form().ListBox1->verticalScrollBar()->setValue(3);
        QCOMPARE(checkToolTip(7, settings), QString());

        // A click closes it.
        QTest::mouseClick(form().ListBox1->viewport(), Qt::LeftButton, {}, rowCentre(7));
        QVERIFY(!toolTip()->isVisible());
    }

    void ctrlF1OpensTheCurrentRowBesideItAndEscapeClosesIt() {
        TListBox& list = *form().ListBox1;
        list.setFocus();
        QTRY_VERIFY(list.hasFocus());
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(&list, Qt::Key_Down);
        }
        const ex::Settings settings = ex::settingsOf(form());
        QCOMPARE(settings.selectedRow, 9);
        QTest::keyClick(&list, Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(checkToolTip(9, settings), QString());

        // Beside the list, left or right of it as the screen has room, level
        // with the row.
        const QRect listOnScreen(list.mapToGlobal(QPoint(0, 0)), list.size());
        const QRect tip = toolTip()->geometry();
        QVERIFY2(tip.left() > listOnScreen.right() || tip.right() < listOnScreen.left(),
                 "the tool tip covers the list");
        QCOMPARE(tip.top(), list.viewport()->mapToGlobal(toQRect(list.ItemRect(9)).topLeft()).y());

        QTest::keyClick(&list, Qt::Key_Escape);
        QVERIFY(!toolTip()->isVisible());
        // The selection stays where it was.
        QCOMPARE(list.ItemIndex(), 9);
    }
};

NITEIRU_WINDOW_TEST_MAIN(DifferenceToolTipTest)

#include "difference_tool_tip_test.moc"
