// The results out of the window: the scores copied and saved, every view
// copied and saved as a picture, at its size and at twice that.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "bitmaps/gray_bitmaps.h"
#include "picture_commands.h"
#include "picture_tool_tip.h"
#include "qt_geometry.h"
#include "score.h"
#include "tiles.h"
#include "unit1.h"
#include "visible_file_name.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <functional>

namespace ex = niteiru::expected;
namespace drive = niteiru::drive;
using niteiru::PictureCommands;
using niteiru::PictureToolTip;
using niteiru::TBitmap;
using niteiru::TForm1;

namespace {

// Each tile's line as the test works it out: its number, its SAD, its score
// with `separator` and whether it is marked, a SAD of at most 40,800, joined
// by `between`; the tiles cut from `picture`.
QStringList tileLines(const ex::Settings& settings, const QString& separator,
                      const QString& between, const TBitmap& picture = ex::sourcePicture()) {
    const TBitmap templ = ex::templateFor(settings, picture);
    QStringList lines;
    for (int tile = 0; tile < niteiru::TileCount; ++tile) {
        const TBitmap shown = ex::tileFor(tile, settings, picture);
        const std::int32_t sad = niteiru::sumOfAbsoluteDifferences(shown, templ);
        const QString score = QString::fromStdString(
            niteiru::formatScore(niteiru::similarityScore(shown, templ), separator.toStdString()));
        lines << QStringList{QString::number(tile), QString::number(sad), score,
                             sad <= 40'800 ? QStringLiteral("yes") : QStringLiteral("no")}
                     .join(between);
    }
    return lines;
}

// The built-in picture but for tile 1, which differs from tile 0 by 25 gray
// levels at half its pixels and by 26 at the other half: a SAD of exactly
// 40,800 between them with no passes, the most that is still marked.
QImage pictureWithAPairAtTheLimit() {
    QImage gray = ex::grayImageOf(ex::sourcePicture());
    for (int y = 0; y < niteiru::TileSize; ++y) {
        for (int x = 0; x < niteiru::TileSize; ++x) {
            const int level = gray.pixelColor(x, y).red();
            const int difference = (x + y) % 2 == 0 ? 25 : 26;
            gray.scanLine(y)[niteiru::TileSize + x] =
                static_cast<uchar>(level >= difference ? level - difference : level + difference);
        }
    }
    return gray;
}

// The records of `csv` read as RFC 4180 writes them: fields apart at commas,
// a field in double quotes holding commas, line breaks and doubled quotes as
// its text, every record ended by CR LF. At the first fault, what it is.
QList<QStringList> csvRecords(const QString& csv, QString* fault) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    const auto failed = [&](const QString& what) {
        *fault = QStringLiteral("%1 at character %2").arg(what).arg(i);
        return QList<QStringList>{};
    };
    while (i < csv.size()) {
        if (csv[i] == QLatin1Char('"')) {
            if (!field.isEmpty()) {
                return failed(QStringLiteral("a quote inside a field"));
            }
            for (++i;; ++i) {
                if (i == csv.size()) {
                    return failed(QStringLiteral("a quoted field without its end"));
                }
                if (csv[i] == QLatin1Char('"')) {
                    if (i + 1 < csv.size() && csv[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += csv[i];
            }
            if (i < csv.size() && csv[i] != QLatin1Char(',') && csv[i] != QLatin1Char('\r')) {
                return failed(QStringLiteral("text after a quoted field"));
            }
            continue;
        }
        if (csv[i] == QLatin1Char(',')) {
            record << field;
            field.clear();
            ++i;
        } else if (csv[i] == QLatin1Char('\r')) {
            if (i + 1 == csv.size() || csv[i + 1] != QLatin1Char('\n')) {
                return failed(QStringLiteral("a CR without LF"));
            }
            record << field;
            field.clear();
            records << record;
            record.clear();
            i += 2;
        } else if (csv[i] == QLatin1Char('\n')) {
            return failed(QStringLiteral("a line break outside quotes"));
        } else {
            field += csv[i];
            ++i;
        }
    }
    if (!record.isEmpty() || !field.isEmpty()) {
        return failed(QStringLiteral("a last record without CR LF"));
    }
    return records;
}

// The records of a CSV file read as a spreadsheet or a data frame reads
// them: the first one names the columns, each later one a row of fields by
// those names. At the first fault, what it is.
QList<QMap<QString, QString>> csvRows(const QList<QStringList>& records, QString* fault) {
    if (records.isEmpty()) {
        *fault = QStringLiteral("no header line");
        return {};
    }
    const QStringList& header = records.front();
    QList<QMap<QString, QString>> rows;
    for (qsizetype i = 1; i < records.size(); ++i) {
        if (records[i].size() != header.size()) {
            *fault = QStringLiteral("line %1 has %2 fields, the header %3")
                         .arg(i + 1)
                         .arg(records[i].size())
                         .arg(header.size());
            return {};
        }
        QMap<QString, QString> row;
        for (qsizetype column = 0; column < header.size(); ++column) {
            row.insert(header[column], records[i][column]);
        }
        rows << row;
    }
    return rows;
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
        QTest::addColumn<QString>("locale");
        QTest::newRow("at start, Ctrl+C") << ex::Settings{} << true << "";
        QTest::newRow("a cell of the grid, the menu")
            << ex::Settings{12, 0, true, true} << false << "";
        QTest::newRow("template only smoothed, Ctrl+C")
            << ex::Settings{61, 9, false, true} << true << "";
        QTest::newRow("a decimal comma, 20 passes on the tiles, the menu")
            << ex::Settings{107, 20, true, false} << false << "de_DE";
        QTest::newRow("a decimal comma, neither smoothed, Ctrl+C")
            << ex::Settings{33, 4, false, false} << true << "fr_FR";
    }

    // The scores as the rows show them, with the rows' decimal separator.
    void theScoresAreCopiedAsTabSeparatedText() {
        QFETCH(ex::Settings, settings);
        QFETCH(bool, byKey);
        QFETCH(QString, locale);
        const drive::ChangedLocale inLocale(form(), locale);
        drive::applySettings(form(), settings);
        if (byKey) {
            form().ListBox1->setFocus();
            QTest::keyClick(form().ListBox1, Qt::Key_C, Qt::ControlModifier);
        } else {
            drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), QPoint(60, 30),
                                         QStringLiteral("copyScores"));
        }
        const QString separator = locale.isEmpty() ? ex::decimalSeparator() : ",";
        const QStringList wanted = QStringList{QStringLiteral("tile\tSAD\tscore\tmarked")} +
                                   tileLines(settings, separator, QStringLiteral("\t"));
        QCOMPARE(QGuiApplication::clipboard()->text(), wanted.join(QLatin1Char('\n')) + "\n");
        // Copying changed nothing in the window.
        QCOMPARE(ex::settingsOf(form()), settings);
    }

    void theScoresAreSavedAsCsv_data() {
        QTest::addColumn<QString>("pictureName");
        QTest::addColumn<QByteArray>("pictureField");
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<QString>("smoothed");
        QTest::addColumn<QString>("locale");
        // The name's field as RFC 4180 writes it: in double quotes where it
        // holds a comma, a double quote or a line break, its own quotes
        // doubled; the bytes of UTF-8.
        QTest::newRow("a comma, the pair at the limit, no passes")
            << QStringLiteral("beach, 2024.png") << QByteArray("\"beach, 2024.png\"")
            << ex::Settings{0, 0, true, true} << "both"
            << "";
        QTest::newRow("double quotes, 20 passes on the tiles")
            << QStringLiteral("say \"cheese\".png") << QByteArray("\"say \"\"cheese\"\".png\"")
            << ex::Settings{107, 20, true, false} << "tiles"
            << "";
        // A line break in a name is written out as the title shows it.
        QTest::newRow("a line break, the template smoothed")
            << QStringLiteral("two\nlines.png") << QByteArray("two\\nlines.png")
            << ex::Settings{17, 3, false, true} << "template"
            << "";
        QTest::newRow("beyond ASCII, neither smoothed")
            << QStringLiteral("浜辺の写真 été.png")
            << QByteArray("\xe6\xb5\x9c\xe8\xbe\xba\xe3\x81\xae\xe5\x86\x99\xe7\x9c\x9f "
                          "\xc3\xa9t\xc3\xa9.png")
            << ex::Settings{1, 20, false, false} << "none"
            << "";
        QTest::newRow("a decimal comma, both smoothed")
            << QStringLiteral("plain.png") << QByteArray("plain.png")
            << ex::Settings{0, 2, true, true} << "both"
            << "de_DE";
        QTest::newRow("a decimal comma in the name and the locale")
            << QStringLiteral("0,5 gain.png") << QByteArray("\"0,5 gain.png\"")
            << ex::Settings{60, 0, false, true} << "template"
            << "fr_FR";
    }

    // The saved file starts with its header line, so that a spreadsheet or
    // a CSV reader takes it as it is; every tile's line follows, with the
    // picture and the settings in columns of their own: every line eight
    // fields, whatever the name holds, and the scores with a full stop in
    // every locale.
    void theScoresAreSavedAsCsv() {
        QFETCH(QString, pictureName);
        QFETCH(QByteArray, pictureField);
        QFETCH(ex::Settings, settings);
        QFETCH(QString, smoothed);
        QFETCH(QString, locale);
        const drive::ChangedLocale inLocale(form(), locale);
        const QImage gray = pictureWithAPairAtTheLimit();
        const QString picturePath = m_folder.filePath(pictureName);
        QVERIFY(gray.save(picturePath, "PNG"));
        drive::applySettings(form(), settings);
        niteiru::TApplication::invokeHandler(
            [&] { PictureCommands::of(form())->openFile(picturePath); });
        const QString shownName = niteiru::visibleFileName(QFile::encodeName(pictureName));
        QVERIFY2(form().windowTitle().endsWith(shownName), qPrintable(form().windowTitle()));

        const QString path =
            m_folder.filePath(QStringLiteral("scores %1").arg(QTest::currentDataTag()));
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), QPoint(60, 30),
                                     QStringLiteral("saveScores"));
        drive::acceptInFileDialog(path);
        QFile saved(path + QStringLiteral(".csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        const QByteArray header("tile,SAD,score,marked,picture,template,passes,smoothed\r\n");
        QCOMPARE(bytes.left(header.size()), header);
        const QByteArray tile0 =
            bytes.mid(header.size(), bytes.indexOf('\n', header.size()) + 1 - header.size());
        const QByteArray tile0End =
            ',' + pictureField + ',' + QByteArray::number(settings.selectedRow) + ',' +
            QByteArray::number(settings.passes) + ',' + smoothed.toLatin1() + "\r\n";
        QVERIFY2(tile0.endsWith(tile0End), tile0.constData());
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        QVERIFY2(!utf8.hasError(), "the file is not UTF-8");

        QString fault;
        const QList<QMap<QString, QString>> rows = csvRows(csvRecords(text, &fault), &fault);
        QCOMPARE(fault, QString());
        QList<QMap<QString, QString>> wanted;
        for (const QString& line : tileLines(settings, QStringLiteral("."), QStringLiteral(","),
                                             ex::sourcePictureOf(gray))) {
            const QStringList fields = line.split(QLatin1Char(','));
            wanted << QMap<QString, QString>{{"tile", fields[0]},
                                             {"SAD", fields[1]},
                                             {"score", fields[2]},
                                             {"marked", fields[3]},
                                             {"picture", shownName},
                                             {"template", QString::number(settings.selectedRow)},
                                             {"passes", QString::number(settings.passes)},
                                             {"smoothed", smoothed}};
        }
        QCOMPARE(rows, wanted);
        if (settings.selectedRow == 0 && settings.passes == 0) {
            // Tile 1 against template 0 at the limit: "0.90" and marked.
            QCOMPARE(rows[1].value("SAD"), QStringLiteral("40800"));
            QCOMPARE(rows[1].value("score"), QStringLiteral("0.90"));
            QCOMPARE(rows[1].value("marked"), QStringLiteral("yes"));
        }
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
