// The results out of the window: the scores copied and saved, every view
// copied and saved as a picture, at its size and at twice that.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "bitmaps/gray_bitmaps.h"
#include "picture_tool_tip.h"
#include "qt_geometry.h"
#include "score.h"
#include "tiles.h"
#include "unit1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QTemporaryDir>

#include <functional>

namespace ex = niteiru::expected;
namespace drive = niteiru::drive;
using niteiru::PictureToolTip;
using niteiru::TBitmap;
using niteiru::TForm1;

namespace {

// Each tile's line as the test works it out: its number, its SAD, its score
// with `separator` and whether it is marked, joined by `between`.
QStringList tileLines(const ex::Settings& settings, const QString& separator,
                      const QString& between) {
    const TBitmap templ = ex::templateFor(settings);
    QStringList lines;
    for (int tile = 0; tile < niteiru::TileCount; ++tile) {
        const TBitmap shown = ex::tileFor(tile, settings);
        const double score = niteiru::similarityScore(shown, templ);
        lines << QStringList{QString::number(tile),
                             QString::number(niteiru::sumOfAbsoluteDifferences(shown, templ)),
                             QString::fromStdString(
                                 niteiru::formatScore(score, separator.toStdString())),
                             score >= 0.9 ? QStringLiteral("yes") : QStringLiteral("no")}
                     .join(between);
    }
    return lines;
}

// The view as its tool tip shows it, but for the tool tip's last line, which
// tells how to pin it and belongs to the tool tip alone: the same content in a
// tool tip of its own, drawn as the shown one is.
QImage withoutPinHint(const PictureToolTip& shown, const QString& hint) {
    PictureToolTip::Content content = shown.content();
    if (content.lines.isEmpty() || content.lines.last() != hint) {
        return {};
    }
    content.lines.removeLast();
    PictureToolTip view;
    view.setFont(shown.font());
    view.setPalette(shown.palette());
    view.setContent(std::move(content));
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage clipboardImage() {
    return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
}

// Every pixel of `picture` inside each tile, away from its outline and its
// number, as a block of `scale` pixels in `shot` of the pane.
QString checkTileInsides(const QImage& shot, int scale, const TBitmap& picture) {
    for (int tile = 0; tile < niteiru::TileCount; ++tile) {
        const int left = niteiru::TileSize * (tile % niteiru::TileColumns);
        const int top = niteiru::TileSize * (tile / niteiru::TileColumns);
        // The top left corner of the tile, clear of the outline and the number.
        QImage corner(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < corner.height(); ++y) {
            for (int x = 0; x < corner.width(); ++x) {
                const auto colour = niteiru::test::colorAt(picture, left + 2 + x, top + 2 + y);
                corner.setPixel(x, y, qRgb(colour.red, colour.green, colour.blue));
            }
        }
        const QString difference =
            ex::checkBlocks(shot, QPoint(left + 2, top + 2) * scale, scale, corner);
        if (!difference.isEmpty()) {
            return QStringLiteral("tile %1: ").arg(tile) + difference;
        }
    }
    return {};
}

// The four pictures of a row's tool tip, each pixel a block of `block`
// pixels where `layout` places them.
QString checkRowViewPictures(const QImage& shot, const PictureToolTip& layout, int scale, int row,
                             const ex::Settings& settings) {
    const std::array<QImage, 4> wanted = ex::rowViewPicturesFor(row, settings);
    for (int i = 0; i < 4; ++i) {
        const QString difference = ex::checkBlocks(shot, layout.pictureRect(i).topLeft() * scale,
                                                   PictureToolTip::PictureScale * scale, wanted[i]);
        if (!difference.isEmpty()) {
            return QStringLiteral("picture %1: ").arg(i) + difference;
        }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(niteiru::expected::Settings)

class ResultsOutTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QImage paneShown() {
        return form()
            .grab(form().PaintBox1->geometry())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    PictureToolTip* toolTip(const char* name) {
        return form().findChild<PictureToolTip*>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    void init() {
        QVERIFY(openForm());
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { closeForm(); }

    void theScoresAreCopiedAsTabSeparatedText_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("at start, Ctrl+C") << ex::Settings{} << true;
        QTest::newRow("a cell of the grid, the menu") << ex::Settings{12, 0, true, true} << false;
        QTest::newRow("template only smoothed, Ctrl+C") << ex::Settings{61, 9, false, true} << true;
    }

    void theScoresAreCopiedAsTabSeparatedText() {
        QFETCH(ex::Settings, settings);
        QFETCH(bool, byKey);
        drive::applySettings(form(), settings);
        if (byKey) {
            form().ListBox1->setFocus();
            QTest::keyClick(form().ListBox1, Qt::Key_C, Qt::ControlModifier);
        } else {
            drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), QPoint(60, 30),
                                         QStringLiteral("copyScores"));
        }
        const QStringList wanted =
            QStringList{QStringLiteral("tile\tSAD\tscore\tmarked")} +
            tileLines(settings, ex::decimalSeparator(), QStringLiteral("\t"));
        QCOMPARE(QGuiApplication::clipboard()->text(), wanted.join(QLatin1Char('\n')) + "\n");
        // Copying changed nothing in the window.
        QCOMPARE(ex::settingsOf(form()), settings);
    }

    void theScoresAreSavedAsCsv() {
        const ex::Settings settings{17, 3, false, true};
        drive::applySettings(form(), settings);
        const QString path = m_folder.filePath(QStringLiteral("scores"));
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), QPoint(60, 30),
                                     QStringLiteral("saveScores"));
        drive::acceptInFileDialog(path);
        QFile saved(path + QStringLiteral(".csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList wanted =
            QStringList{QStringLiteral("picture,built-in picture,,"),
                        QStringLiteral("template,17,,"), QStringLiteral("passes,3,,"),
                        QStringLiteral("smoothed,template,,"),
                        QStringLiteral("tile,SAD,score,marked")} +
            tileLines(settings, QStringLiteral("."), QStringLiteral(","));
        QCOMPARE(QString::fromUtf8(saved.readAll()), wanted.join(QStringLiteral("\r\n")) + "\r\n");
    }

    void thePaneIsCopiedAndSavedAsShown_data() {
        QTest::addColumn<bool>("withMap");
        QTest::newRow("the picture") << false;
        QTest::newRow("with the score map") << true;
    }

    void thePaneIsCopiedAndSavedAsShown() {
        QFETCH(bool, withMap);
        drive::applySettings(form(), ex::Settings{12, 2, true, true});
        if (withMap) {
            drive::scoreMapToggle(form())->trigger();
        }
        const QImage shown = paneShown();
        drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(100, 100),
                                     QStringLiteral("copyPicture"));
        QCOMPARE(ex::firstDifference(clipboardImage(), shown), QString());

        drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(100, 100),
                                     QStringLiteral("savePictureTwiceTheSize"));
        const QString path =
            m_folder.filePath(withMap ? QStringLiteral("map.png") : QStringLiteral("pane.png"));
        drive::acceptInFileDialog(path);
        const QImage twice = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(twice.size(), shown.size() * 2);
        if (!withMap) {
            QCOMPARE(checkTileInsides(twice, 2, ex::sourcePicture()), QString());
        }
    }

    void aRowsViewIsCopiedAndSaved() {
        const ex::Settings settings{20, 4, true, true};
        drive::applySettings(form(), settings);
        // The view as its tool tip shows it, browsed to from the keyboard.
        const int row = settings.selectedRow + 2;
        form().ListBox1->setFocus();
        QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier);
        QTest::keyClick(form().ListBox1, Qt::Key_Down);
        QTest::keyClick(form().ListBox1, Qt::Key_Down);
        PictureToolTip* tip = toolTip("differenceToolTip");
        QVERIFY(tip != nullptr);
        QTRY_VERIFY(tip->isVisible());
        QVERIFY(tip->accessibleName().startsWith(QStringLiteral("Tile %1,").arg(row)));
        const QImage shown = withoutPinHint(*tip, QStringLiteral("Press P to pin this view."));
        QTest::keyClick(form().ListBox1, Qt::Key_Escape);

        const QPoint rowCentre = QRect(niteiru::toQRect(form().ListBox1->ItemRect(row))).center();
        const QString submenu = QStringLiteral("View of tile %1").arg(row);
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), rowCentre,
                                     QStringLiteral("copyPicture"), submenu);
        QCOMPARE(ex::firstDifference(clipboardImage(), shown), QString());

        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), rowCentre,
                                     QStringLiteral("copyPictureTwiceTheSize"), submenu);
        const QImage twice = clipboardImage();
        QCOMPARE(twice.size(), shown.size() * 2);
        QCOMPARE(checkRowViewPictures(twice, *tip, 2, row, settings), QString());

        const QString path = m_folder.filePath(QStringLiteral("row.png"));
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), rowCentre,
                                     QStringLiteral("savePicture"), submenu);
        drive::acceptInFileDialog(path);
        QCOMPARE(ex::firstDifference(QImage(path).convertToFormat(QImage::Format_RGB32), shown),
                 QString());
    }

    void theTemplatesViewIsCopied() {
        drive::applySettings(form(), ex::Settings{40, 6, false, true});
        QTest::keyClick(form().ListBox1, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        PictureToolTip* tip = toolTip("templateToolTip");
        QVERIFY(tip != nullptr);
        QTRY_VERIFY(tip->isVisible());
        const QImage shown = withoutPinHint(
            *tip,
            QStringLiteral("Press P to pin this view, or A to see every tile across the passes."));
        QTest::keyClick(form().ListBox1, Qt::Key_Escape);

        drive::chooseFromContextMenu(form(), *form().Image2, QPoint(10, 10),
                                     QStringLiteral("copyPicture"));
        QCOMPARE(ex::firstDifference(clipboardImage(), shown), QString());
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), QPoint(60, 30),
                                     QStringLiteral("copyPictureTwiceTheSize"),
                                     QStringLiteral("View of the template"));
        QCOMPARE(clipboardImage().size(), shown.size() * 2);
    }

    void aFileThatCannotBeWrittenIsSaid() {
        // Not even the superuser can make a file there; the dialog is not
        // sent browsing there, the name is what it hands on.
        const QString path = QStringLiteral("/proc/scores.csv");
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), QPoint(60, 30),
                                     QStringLiteral("saveScores"));
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) !=
                    nullptr);
        emit dialog->fileSelected(path);
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_COMPARE(boxes().shown().size(), 1);
        QVERIFY2(boxes().shown().front().contains(QStringLiteral("\"scores.csv\" cannot be saved")),
                 qPrintable(boxes().shown().front()));
        boxes().clear();
        QVERIFY(!QFile::exists(path));
    }
};

NITEIRU_WINDOW_TEST_MAIN(ResultsOutTest)
#include "results_out_test.moc"
