// The results out of the window: the scores and the search's best offsets
// copied and saved, each CSV read back with its first line as the header;
// every view copied and saved as a picture, at its size and at twice that,
// the pane with its tint's legend, against the screen.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "search_expectations.h"
#include "search_listing.h"
#include "search_waiting.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "application.h"
#include "bitmaps/gray_bitmaps.h"
#include "drawing/picture_panel.h"
#include "drawing/score_scale.h"
#include "picture_commands.h"
#include "qt_geometry.h"
#include "score.h"
#include "score_map/score_map_legend.h"
#include "tiles.h"
#include "unit1.h"
#include "visible_file_name.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace ex = niteiru::expected;
namespace drive = niteiru::drive;
using niteiru::PictureCommands;
using niteiru::PicturePanel;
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

// One measure's ten best offsets as the test works them out over every
// offset: the best first, then by y, then by x, each with its rank, 1 + how
// many offsets are better, and its score.
struct Listed {
    QPoint at;
    int rank = 1;
    double score = 0.0;
};
// `goodness` orders the offsets, the higher the better.
std::vector<Listed> tenBest(const std::function<std::int64_t(QPoint)>& goodness,
                            const std::function<double(QPoint)>& score) {
    std::vector<std::int64_t> keys;
    std::vector<QPoint> offsets;
    for (int y = 0; y < ex::SearchOffsetsHigh; ++y) {
        for (int x = 0; x < ex::SearchOffsetsWide; ++x) {
            offsets.push_back(QPoint(x, y));
            keys.push_back(goodness(QPoint(x, y)));
        }
    }
    std::vector<std::size_t> order(offsets.size());
    std::iota(order.begin(), order.end(), 0);
    std::partial_sort(order.begin(), order.begin() + 10, order.end(),
                      [&](std::size_t a, std::size_t b) {
                          return std::tuple(keys[b], offsets[a].y(), offsets[a].x()) <
                                 std::tuple(keys[a], offsets[b].y(), offsets[b].x());
                      });
    std::vector<Listed> best;
    for (std::size_t i = 0; i < 10; ++i) {
        const std::int64_t key = keys[order[i]];
        const auto better = std::count_if(keys.begin(), keys.end(),
                                          [key](std::int64_t other) { return other > key; });
        best.push_back({offsets[order[i]], 1 + static_cast<int>(better), score(offsets[order[i]])});
    }
    return best;
}

// The ten best of each measure: the sums of absolute and of squared
// differences, the lower the better, and the correlation, the higher the
// better, which the test works out in double and tells apart from a
// trillionth up.
using BestOfEachMeasure = std::array<std::vector<Listed>, 3>;
BestOfEachMeasure bestOfEachMeasure(const ex::SearchReference& reference) {
    return {tenBest([&](QPoint at) { return -static_cast<std::int64_t>(reference.sad(at)); },
                    [&](QPoint at) { return reference.sadScore(at); }),
            tenBest([&](QPoint at) { return -static_cast<std::int64_t>(reference.ssd(at)); },
                    [&](QPoint at) { return reference.ssdScore(at); }),
            tenBest([&](QPoint at) { return std::llround(reference.zncc(at) * 1e12); },
                    [&](QPoint at) { return reference.zncc(at); })};
}

// The search window's table whole, as the test works it out: a line for
// each of the ten best, with each measure's rank, x, y and score written
// with `separator`. The correlation, worked out here in double, may round
// the other way where it lies at a half hundredth; there the table's own
// cell is taken.
QList<QStringList> bestOffsetLines(const BestOfEachMeasure& best, const QTableWidget& table,
                                   const QString& separator) {
    QList<QStringList> lines;
    for (int row = 0; row < 10; ++row) {
        QStringList fields;
        for (int measure = 0; measure < 3; ++measure) {
            const Listed& listed =
                best[static_cast<std::size_t>(measure)][static_cast<std::size_t>(row)];
            QString score =
                QString::fromStdString(niteiru::formatScore(listed.score, separator.toStdString()));
            const QTableWidgetItem* cell = table.item(row, measure);
            if (measure == 2 && cell != nullptr) {
                const QString shown = cell->text().section(QStringLiteral(", "), 2);
                QString read = shown;
                if (std::abs(read.replace(separator, QStringLiteral(".")).toDouble() -
                             listed.score) <= 0.005 + 1e-9) {
                    score = shown;
                }
            }
            fields << QString::number(listed.rank) << QString::number(listed.at.x())
                   << QString::number(listed.at.y()) << score;
        }
        lines << fields;
    }
    return lines;
}

// The cells of the table's first column for `lines`: "x, y, score".
QStringList sadCells(const QList<QStringList>& lines) {
    QStringList cells;
    for (const QStringList& fields : lines) {
        cells << fields.mid(1, 3).join(QStringLiteral(", "));
    }
    return cells;
}

const QStringList BestOffsetColumns{"SAD rank",      "SAD x",         "SAD y",
                                    "SAD score",     "SSD rank",      "SSD x",
                                    "SSD y",         "SSD score",     "correlation rank",
                                    "correlation x", "correlation y", "correlation"};

// The view as its tool tip shows it, but for the tool tip's last line, which
// tells how to pin it and belongs to the tool tip alone: the same content in a
// tool tip of its own, drawn as the shown one is.
QImage withoutPinHint(const PicturePanel& shown, const QString& hint) {
    PicturePanel::Content content = shown.content();
    if (content.lines.isEmpty() || content.lines.last() != hint) {
        return {};
    }
    content.lines.removeLast();
    PicturePanel view;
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

// The tinted pane at twice its size in `twice` as blocks of the pane at its
// size in `once`: each tile's top left corner, clear of its number and of
// the mark in its top right corner, and the template's whole frame with the
// grid's line beside it, but for the middle of its foot where `scoresWritten`
// (the score's box, whose text is drawn anew at each size); away from the
// search's rings round `rings`, which are drawn smooth at either size.
QString checkTintAsBlocks(const QImage& twice, const QImage& once, int templateTile,
                          bool scoresWritten, const std::vector<QPoint>& rings) {
    const auto nearARing = [&](const QRect& part) {
        return std::any_of(rings.begin(), rings.end(), [&](QPoint middle) {
            return part.adjusted(-8, -8, 8, 8).contains(middle);
        });
    };
    QList<QRect> parts;
    for (int tile = 0; tile < niteiru::TileCount; ++tile) {
        const QPoint corner(niteiru::TileSize * (tile % niteiru::TileColumns),
                            niteiru::TileSize * (tile / niteiru::TileColumns));
        parts << QRect(corner + QPoint(1, 1), QSize(8, 8));
        if (tile == templateTile) {
            const QRect frame(corner, QSize(niteiru::TileSize, niteiru::TileSize));
            parts << QRect(frame.topLeft(), QSize(frame.width(), 4))
                  << QRect(frame.topLeft(), QSize(4, frame.height()))
                  << QRect(frame.right() - 3, frame.top(), 4, frame.height());
            if (scoresWritten) {
                parts << QRect(frame.left(), frame.bottom() - 3, 5, 4)
                      << QRect(frame.right() - 4, frame.bottom() - 3, 5, 4);
            } else {
                parts << QRect(frame.left(), frame.bottom() - 3, frame.width(), 4);
            }
        }
    }
    for (const QRect& part : parts) {
        if (nearARing(part)) {
            continue;
        }
        const QString difference = ex::checkBlocks(twice, part.topLeft() * 2, 2, once.copy(part));
        if (!difference.isEmpty()) {
            return QStringLiteral("at (%1, %2): ").arg(part.x()).arg(part.y()) + difference;
        }
    }
    return {};
}

// The frame one pixel wide along the inside of `frame` in `once`, as blocks
// of `twice`, which shows the same at twice the size: solid on the same
// pixels, not a thinner line beside them.
QString checkFrameAsBlocks(const QImage& twice, const QImage& once, const QRect& frame) {
    for (const QRect& side : {QRect(frame.topLeft(), QSize(frame.width(), 1)),
                              QRect(frame.left(), frame.bottom(), frame.width(), 1),
                              QRect(frame.topLeft(), QSize(1, frame.height())),
                              QRect(frame.right(), frame.top(), 1, frame.height())}) {
        const QString difference = ex::checkBlocks(twice, side.topLeft() * 2, 2, once.copy(side));
        if (!difference.isEmpty()) {
            return QStringLiteral("the side at (%1, %2): ").arg(side.x()).arg(side.y()) +
                   difference;
        }
    }
    return {};
}

// The four pictures of a row's tool tip, each pixel a block of `block`
// pixels where `layout` places them.
QString checkRowViewPictures(const QImage& shot, const PicturePanel& layout, int scale, int row,
                             const ex::Settings& settings) {
    const std::array<QImage, 4> wanted = ex::rowViewPicturesFor(row, settings);
    for (int i = 0; i < 4; ++i) {
        const QString difference = ex::checkBlocks(shot, layout.pictureRect(i).topLeft() * scale,
                                                   PicturePanel::PictureScale * scale, wanted[i]);
        if (!difference.isEmpty()) {
            return QStringLiteral("picture %1: ").arg(i) + difference;
        }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(niteiru::expected::Settings)
Q_DECLARE_METATYPE(niteiru::expected::SearchAsked)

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

    QAction* searchToggle() {
        for (QAction* action : form().actions()) {
            if (action->objectName() == QLatin1String("searchTheWholePicture")) {
                return action;
            }
        }
        return nullptr;
    }
    QTableWidget* bestTable() {
        return form().findChild<QTableWidget*>(QStringLiteral("bestOffsets"));
    }

    // The search shown for `asked`, its table with the focus in its active
    // window: the ten best of each measure as the test works them out, once
    // the table lists them.
    std::optional<BestOfEachMeasure> searchShown(const ex::SearchAsked& asked) {
        drive::applySettings(form(), asked.settings);
        if (searchToggle() == nullptr || bestTable() == nullptr) {
            return std::nullopt;
        }
        searchToggle()->trigger();
        auto* panel = form().findChild<QWidget*>(QStringLiteral("searchPanel"));
        panel->findChild<QSpinBox*>(QStringLiteral("templateBrightness"))
            ->setValue(asked.brightness);
        panel->findChild<QSpinBox*>(QStringLiteral("pictureNoise"))->setValue(asked.noise);
        BestOfEachMeasure best = bestOfEachMeasure(ex::SearchReference(asked));
        const QString listed =
            waitForListed(sadCells(bestOffsetLines(best, *bestTable(), ex::decimalSeparator())));
        if (!listed.isEmpty()) {
            qWarning("%s", qPrintable(listed));
            return std::nullopt;
        }
        panel->activateWindow();
        if (!QTest::qWaitForWindowActive(panel)) {
            return std::nullopt;
        }
        bestTable()->setFocus();
        // A cell other than the first: a copy of the current cell alone
        // would tell.
        bestTable()->setCurrentCell(4, 1);
        return best;
    }

    // The entry `entry` of the context menu open now, taken from the
    // keyboard: the first entry is highlighted, Down moves on to `entry`,
    // Return takes it. Whether all went so.
    static bool takeFromTheKeyboard(const QString& entry) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || menu->actions().isEmpty() ||
            menu->activeAction() != menu->actions().front()) {
            return false;
        }
        for (qsizetype step = 0;
             step < menu->actions().size() && menu->activeAction()->objectName() != entry; ++step) {
            QTest::keyClick(menu, Qt::Key_Down);
        }
        if (menu->activeAction()->objectName() != entry) {
            return false;
        }
        QTest::keyClick(menu, Qt::Key_Return);
        return true;
    }

    // The entry `entry` of the table's context menu, opened by `way`.
    bool chooseInTablesMenu(const QString& way, const QString& entry) {
        QTableWidget& table = *bestTable();
        if (way == QLatin1String("the right button")) {
            const QPoint at = table.visualRect(table.model()->index(7, 2)).center();
            QTest::mouseClick(table.window()->windowHandle(), Qt::RightButton, {},
                              table.viewport()->mapTo(table.window(), at));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return false;
            }
            for (QAction* action : menu->actions()) {
                if (action->objectName() == entry) {
                    menu->close();
                    action->trigger();
                    return true;
                }
            }
            return false;
        }
        if (way == QLatin1String("Shift+F10")) {
            QTest::keyClick(&table, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // Of the Menu key the window system makes a context menu event
            // for the widget with the focus; the offscreen platform makes none.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(&table, &menuKey);
        }
        return takeFromTheKeyboard(entry);
    }

    // What the window shows at `part`.
    QImage windowPart(const QRect& part) {
        return form().grab(part).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Waits until the search's window lists `wanted` by the sum of absolute
    // differences.
    QString waitForListed(const QStringList& wanted) {
        return drive::waitUntilRight([&] {
            auto* table = form().findChild<QTableWidget*>(QStringLiteral("bestOffsets"));
            if (table == nullptr) {
                return QStringLiteral("no table of the best offsets");
            }
            QStringList listed;
            for (int row = 0; row < table->rowCount(); ++row) {
                listed << (table->item(row, 0) != nullptr ? table->item(row, 0)->text()
                                                          : QString());
            }
            return listed == wanted
                       ? QString()
                       : QStringLiteral("the table lists %1, not %2")
                             .arg(listed.join(QLatin1Char('/')), wanted.join(QLatin1Char('/')));
        });
    }

    // `picture` as the pane `pane` with the legend `legend` under it, at
    // its left edge, and nothing but the window's background beside and
    // between them.
    QString checkPaneWithLegend(const QImage& picture, const QImage& pane, const QImage& legend) {
        if (picture.width() != std::max(pane.width(), legend.width()) ||
            picture.height() <= pane.height() + legend.height()) {
            return QStringLiteral("%1 x %2 pixels for a pane of %3 x %4 and a legend of %5 x %6")
                .arg(picture.width())
                .arg(picture.height())
                .arg(pane.width())
                .arg(pane.height())
                .arg(legend.width())
                .arg(legend.height());
        }
        if (const QString difference =
                ex::firstDifference(picture.copy(QRect(QPoint(0, 0), pane.size())), pane);
            !difference.isEmpty()) {
            return QStringLiteral("the pane: ") + difference;
        }
        const int legendTop = picture.height() - legend.height();
        if (const QString difference = ex::firstDifference(
                picture.copy(QRect(QPoint(0, legendTop), legend.size())), legend);
            !difference.isEmpty()) {
            return QStringLiteral("the legend: ") + difference;
        }
        const QRgb background = form().palette().color(QPalette::Window).rgb();
        for (int y = pane.height(); y < picture.height(); ++y) {
            for (int x = y < legendTop ? 0 : legend.width(); x < picture.width(); ++x) {
                if (picture.pixel(x, y) != background) {
                    return QStringLiteral("(%1, %2) is %3 beside the legend, not the window's %4")
                        .arg(x)
                        .arg(y)
                        .arg(picture.pixel(x, y), 8, 16)
                        .arg(background, 8, 16);
                }
            }
        }
        return {};
    }

    PicturePanel* toolTip(const char* name) {
        return form().findChild<PicturePanel*>(QString::fromLatin1(name));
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

    void theBestOffsetsAreCopiedWhole_data() {
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("locale");
        QTest::newRow("at start, Ctrl+C") << ex::Settings{} << "Ctrl+C"
                                          << "";
        // 227 offsets share the best sums and the best correlation.
        QTest::newRow("a cell of the grid, no pass, the right button")
            << ex::Settings{12, 0, false, false} << "the right button"
            << "";
        QTest::newRow("a decimal comma, Shift+F10")
            << ex::Settings{40, 3, true, true} << "Shift+F10"
            << "de_DE";
        QTest::newRow("20 passes on the picture, the Menu key")
            << ex::Settings{61, 20, true, false} << "the Menu key"
            << "";
    }

    // The whole table on the clipboard as tab-separated text: a header line,
    // then a line for each of the ten rows with each measure's rank, x, y
    // and score, the scores with the rows' decimal separator; the menu's
    // first entry highlighted from the keyboard, so that Return copies.
    void theBestOffsetsAreCopiedWhole() {
        QFETCH(ex::Settings, settings);
        QFETCH(QString, way);
        QFETCH(QString, locale);
        const drive::ChangedLocale inLocale(form(), locale);
        const std::optional<BestOfEachMeasure> best = searchShown({settings});
        QVERIFY(best.has_value());
        if (way == QLatin1String("Ctrl+C")) {
            QTest::keyClick(bestTable(), Qt::Key_C, Qt::ControlModifier);
        } else {
            QVERIFY(chooseInTablesMenu(way, QStringLiteral("copyBestOffsets")));
        }
        QStringList wanted{BestOffsetColumns.join(QLatin1Char('\t'))};
        for (const QStringList& fields :
             bestOffsetLines(*best, *bestTable(), ex::decimalSeparator())) {
            wanted << fields.join(QLatin1Char('\t'));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), wanted.join(QLatin1Char('\n')) + "\n");
        if (settings.selectedRow == 12 && settings.passes == 0) {
            QCOMPARE(wanted[10].section(QLatin1Char('\t'), 0, 3),
                     QStringLiteral("1\t200\t20\t%1")
                         .arg(ex::decimalSeparator() == "," ? "1,00" : "1.00"));
        }
        if (!locale.isEmpty()) {
            QVERIFY2(wanted[1].section(QLatin1Char('\t'), 3, 3).contains(QLatin1Char(',')),
                     qPrintable(wanted[1]));
        }
    }

    void theBestOffsetsAreSavedAsCsv_data() {
        QTest::addColumn<ex::SearchAsked>("asked");
        QTest::addColumn<QString>("smoothed");
        QTest::addColumn<QString>("locale");
        QTest::newRow("the template lighter, the picture smoothed")
            << ex::SearchAsked{{61, 1, true, false}, 20, 0} << "tiles"
            << "";
        QTest::newRow("noise and a darker template, a decimal comma")
            << ex::SearchAsked{{30, 2, true, true}, -12, 6} << "both"
            << "fr_FR";
    }

    // The saved table starts with its header line; each line has the same
    // fields, the table's and what the search was made with, and the scores
    // a full stop in every locale.
    void theBestOffsetsAreSavedAsCsv() {
        QFETCH(ex::SearchAsked, asked);
        QFETCH(QString, smoothed);
        QFETCH(QString, locale);
        const drive::ChangedLocale inLocale(form(), locale);
        const std::optional<BestOfEachMeasure> best = searchShown(asked);
        QVERIFY(best.has_value());
        QVERIFY(chooseInTablesMenu(QStringLiteral("Shift+F10"), QStringLiteral("saveBestOffsets")));
        const QString path =
            m_folder.filePath(QStringLiteral("best %1").arg(QTest::currentDataTag()));
        drive::acceptInFileDialog(path);
        QFile saved(path + QStringLiteral(".csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        QVERIFY2(!utf8.hasError(), "the file is not UTF-8");
        QString fault;
        const QList<QStringList> records = csvRecords(text, &fault);
        QCOMPARE(fault, QString());
        const QStringList settingColumns{"template", "passes", "smoothed", "brightness", "noise"};
        QCOMPARE(records.value(0), BestOffsetColumns + settingColumns);
        const QList<QMap<QString, QString>> rows = csvRows(records, &fault);
        QCOMPARE(fault, QString());
        QList<QMap<QString, QString>> wanted;
        for (const QStringList& fields :
             bestOffsetLines(*best, *bestTable(), QStringLiteral("."))) {
            QMap<QString, QString> row;
            for (qsizetype i = 0; i < fields.size(); ++i) {
                row.insert(BestOffsetColumns[i], fields[i]);
            }
            row.insert("template", QString::number(asked.settings.selectedRow));
            row.insert("passes", QString::number(asked.settings.passes));
            row.insert("smoothed", smoothed);
            row.insert("brightness", QString::number(asked.brightness));
            row.insert("noise", QString::number(asked.noise));
            wanted << row;
        }
        QCOMPARE(rows, wanted);
    }

    void thePaneIsCopiedAndSavedAsShown_data() {
        QTest::addColumn<QString>("tint");
        QTest::addColumn<ex::Settings>("settings");
        QTest::newRow("the picture") << "" << ex::Settings{12, 2, true, true};
        QTest::newRow("with the score map") << "scoreMap" << ex::Settings{12, 2, true, true};
        QTest::newRow("with the scores written in the tiles")
            << "scoresWritten" << ex::Settings{40, 0, true, true};
        QTest::newRow("with the search") << "search" << ex::Settings{0, 2, true, true};
        QTest::newRow("with the search, the last tile")
            << "search" << ex::Settings{107, 5, false, true};
    }

    // The pane as it shows, and with a tint the tint's legend under it as
    // the window shows it; at twice the size every pixel of the picture, the
    // tint, the marks, the template's frame and the legend's colour bar a
    // block of four, solid as on the screen.
    void thePaneIsCopiedAndSavedAsShown() {
        QFETCH(QString, tint);
        QFETCH(ex::Settings, settings);
        drive::applySettings(form(), settings);
        QWidget* legend = nullptr;
        std::vector<QPoint> rings;
        if (tint == QLatin1String("search")) {
            QVERIFY(searchToggle() != nullptr);
            searchToggle()->trigger();
            QCOMPARE(waitForListed(ex::listedBestFor({settings, 0}, ex::decimalSeparator())),
                     QString());
            legend = form().findChild<QWidget*>(QStringLiteral("searchLegend"));
            for (const QPoint offset : ex::SearchReference({settings}).bestBySad(10)) {
                rings.push_back(offset + QPoint(niteiru::TileSize / 2, niteiru::TileSize / 2));
            }
        } else if (!tint.isEmpty()) {
            drive::scoreMapToggle(form())->trigger();
            if (tint == QLatin1String("scoresWritten")) {
                drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(100, 100),
                                             QStringLiteral("writeScoresInTheTiles"));
            }
            legend = form().findChild<QWidget*>(QStringLiteral("scoreMapLegend"));
        }
        const QImage pane = paneShown();
        drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(100, 100),
                                     QStringLiteral("copyPicture"));
        const QImage copied = clipboardImage();
        if (legend == nullptr) {
            QCOMPARE(ex::firstDifference(copied, pane), QString());
        } else {
            QVERIFY(legend->isVisible());
            QCOMPARE(checkPaneWithLegend(copied, pane, windowPart(legend->geometry())), QString());
        }

        drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(100, 100),
                                     QStringLiteral("savePictureTwiceTheSize"));
        const QString path =
            m_folder.filePath(QStringLiteral("pane %1.png").arg(QTest::currentDataTag()));
        drive::acceptInFileDialog(path);
        const QImage twice = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(twice.size(), copied.size() * 2);
        if (legend == nullptr) {
            QCOMPARE(checkTileInsides(twice, 2, ex::sourcePicture()), QString());
            return;
        }
        QCOMPARE(checkTintAsBlocks(twice, copied, settings.selectedRow,
                                   tint == QLatin1String("scoresWritten"), rings),
                 QString());
        const QRect bar = niteiru::ScoreMapLegend::layout(legend->font(), legend->size(),
                                                          niteiru::ScoreScale{}, ".")
                              .bar.translated(0, copied.height() - legend->height());
        QCOMPARE(ex::checkBlocks(twice, bar.topLeft() * 2, 2, copied.copy(bar)), QString());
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
        PicturePanel* tip = toolTip("differenceToolTip");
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
        QCOMPARE(checkFrameAsBlocks(twice, shown, shown.rect()), QString());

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
        PicturePanel* tip = toolTip("templateToolTip");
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
        const QImage twice = clipboardImage();
        QCOMPARE(twice.size(), shown.size() * 2);
        // The view's frame, and the outline round the smoothed template.
        QCOMPARE(checkFrameAsBlocks(twice, shown, shown.rect()), QString());
        QCOMPARE(checkFrameAsBlocks(twice, shown, tip->pictureRect(1).adjusted(-1, -1, 1, 1)),
                 QString());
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
