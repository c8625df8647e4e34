// The command line for scripts: the built program run as a script runs it,
// with no display. Its score table and its search's best offsets against the
// core for a table of settings, of the built-in picture and of picture files;
// the help and the version; every kind of bad argument named on standard
// error with status 2, and every kind of picture file that cannot be read
// with status 1, nothing on standard output.

#include "picture_expectations.h"
#include "picture_files.h"

#include "picture_file.h"
#include "picture_fitting.h"
#include "score.h"
#include "score_table.h"
#include "search/best_offsets.h"
#include "search/match_detection.h"
#include "search/offset_search.h"
#include "search/tolerance_sweep.h"
#include "tiles.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>

using namespace niteiru;
namespace ex = niteiru::expected;

// addColumn and QFETCH carry these types through QVariant, which needs them known as metatypes;
// the macro has to stand outside any namespace, hence the full names.
Q_DECLARE_METATYPE(niteiru::expected::Settings)
Q_DECLARE_METATYPE(niteiru::PictureFileProblem)
Q_DECLARE_METATYPE(niteiru::SearchMeasure)
Q_DECLARE_METATYPE(niteiru::SearchSettings)
Q_DECLARE_METATYPE(niteiru::ToleranceSweep)

namespace {

// One finished run. The status stays -1 when there is no exit code to give: the program did not
// start, took too long or crashed. The statuses expected here are 0, 1 and 2, so -1 matches none
// of them.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The program with `arguments`, in an environment with no display at all;
// its standard output goes to `output` when one is named.
Run run(const QStringList& arguments, const QString& output = {}) {
    QProcess process;
    if (!output.isEmpty()) {
        // Set before start(), which opens the file. `out` then comes back empty, as the output no
        // longer passes through the pipe.
        process.setStandardOutputFile(output);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Any of the three, left over from the machine that runs the tests, could give the window
    // somewhere to show, and the runs that expect no display would then fail or wait until the
    // time limit. The rest of the environment is kept.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NITEIRU_PROGRAM), arguments);
    // Generous: a search of every offset takes long with sanitizers on a
    // busy machine.
    if (!process.waitForFinished(180000)) {
        // Reached after the time limit, and also when the program could not be started. The killed
        // process is waited for before `process` is destroyed, and the empty Run reports status
        // -1.
        process.kill();
        process.waitForFinished();
        return {};
    }
    // exitCode() means something only after a normal exit; a crash could otherwise pass for a
    // status of the program's own.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// The table that the rows show under `settings`, from the core.
QByteArray tableFor(const ex::Settings& settings) {
    // The template is prepared once, as it is the same for each row, and the tiles one by one. A
    // line is the tile's number, its sum of absolute differences and its result text with a point
    // as decimal separator, split by tabs. The program has to print this byte for byte, the last
    // newline included.
    const TBitmap templ = ex::templateFor(settings);
    QByteArray table;
    for (int tile = 0; tile < TileCount; ++tile) {
        const TBitmap shown = ex::tileFor(tile, settings);
        const double score = similarityScore(shown, templ);
        table += QByteArray::number(tile) + '\t' +
                 QByteArray::number(sumOfAbsoluteDifferences(shown, templ)) + '\t' +
                 QByteArray::fromStdString(resultText(score, ".")) + '\n';
    }
    return table;
}

// The picture that the file at `path` becomes: Qt's gray of it, fitted to
// the source picture.
TBitmap fittedPicture(const QString& path, PictureFit fit = PictureFit::cover) {
    // `gray` is a named local because fitPicture gets only a view of its pixels. QImage pads each
    // line to a multiple of four bytes, so the line's length is passed beside the width: a gray
    // image 357 pixels wide has lines of 360 bytes, and reading it by its width would slant the
    // picture.
    const QImage gray = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    return fitPicture({gray.width(), gray.height(), static_cast<std::size_t>(gray.bytesPerLine()),
                       std::span(gray.constBits(), static_cast<std::size_t>(gray.sizeInBytes()))},
                      fit);
}

ComparisonSettings comparisonFor(const ex::Settings& settings) {
    return {.templateRow = settings.selectedRow,
            .passes = settings.passes,
            .smoothTiles = settings.smoothTiles,
            .smoothTemplate = settings.smoothTemplate};
}

// Gives `search` the template, the passes and the smoothing of `settings`,
// as a search of the rows has them, and leaves the rest as it is.
void takeRowSettings(SearchSettings& search, const ex::Settings& settings) {
    // Goes through the core's own conversion, so the template, passes and smoothing are what a
    // search of the rows would use. Copying four fields rather than the whole struct keeps a
    // measure, region or disturbance that the caller set before.
    const SearchSettings rows = searchSettingsFor(comparisonFor(settings));
    search.templateRow = rows.templateRow;
    search.passes = rows.passes;
    search.smoothPicture = rows.smoothPicture;
    search.smoothTemplate = rows.smoothTemplate;
}

// The core's table for the picture that the file at `path` becomes.
QByteArray coreTableFor(const QString& path, const ex::Settings& settings,
                        PictureFit fit = PictureFit::cover) {
    QByteArray table;
    for (const ScoreRow& row : scoreTable(fittedPicture(path, fit), comparisonFor(settings), ".")) {
        table += QByteArray::number(row.tile) + '\t' + QByteArray::number(row.sad) + '\t' +
                 QByteArray::fromStdString(row.resultText) + '\n';
    }
    return table;
}

// The core's `count` best offsets of the template on `picture`, one line
// each: x, y, then the sum and its result text, or the correlation with six
// decimals and never a minus sign on zero.
QByteArray coreSearchFor(const TBitmap& picture, const SearchSettings& search, int count) {
    const SearchMeasure measure = search.measure;
    const SearchSurface surface = searchPicture(picture, search);
    QByteArray lines;
    for (const RankedOffset& ranked : bestOffsets(surface, count)) {
        QByteArrayList fields{QByteArray::number(ranked.offset.x),
                              QByteArray::number(ranked.offset.y)};
        // A correlation has no sum beside it, so its lines have three fields and the others four.
        // A tiny negative value such as -0.0000003 prints as "-0.000000"; mid(1) drops the minus
        // and leaves "0.000000".
        if (measure == SearchMeasure::zncc) {
            const QByteArray correlation = QByteArray::number(ranked.value, 'f', 6);
            fields << (correlation == "-0.000000" ? correlation.mid(1) : correlation);
        } else {
            // The cast prints the sum as a whole number. Given the double itself, number() would
            // keep six digits and write 1234567 as 1.23457e+06.
            fields << QByteArray::number(static_cast<qint64>(ranked.value))
                   << QByteArray::fromStdString(surface.resultText(ranked.offset, "."));
        }
        lines += fields.join('\t') + '\n';
    }
    return lines;
}

QByteArray coreSearchFor(const TBitmap& picture, const ex::Settings& settings,
                         SearchMeasure measure, int count) {
    SearchSettings search;
    takeRowSettings(search, settings);
    search.measure = measure;
    return coreSearchFor(picture, search, count);
}

// The settings of a search of the built-in picture with nothing smoothed, as
// the rows below vary them.
SearchSettings unsmoothed(SearchMeasure measure = SearchMeasure::sad) {
    // Matches the arguments "--smooth none --passes 0" with tile 0 as the template. A row that
    // needs other smoothing calls takeRowSettings on the result, which leaves the measure and a
    // region alone.
    SearchSettings settings;
    takeRowSettings(settings, {0, 0, false, false});
    settings.measure = measure;
    return settings;
}

// Takes the settings by value, so the caller's stay as they were: several rows of the detection
// test start from one shared `start`.
SearchSettings withRegion(SearchSettings settings, TemplateRegion region) {
    settings.region = region;
    return settings;
}

// The printed listing's lines, each split at its tabs.
QList<QByteArrayList> linesOf(const QByteArray& listing) {
    // The newline after the last line leaves an empty last piece, which is skipped so that there
    // is one entry for each result: a listing of two lines splits into three pieces and gives two
    // entries.
    QList<QByteArrayList> lines;
    for (const QByteArray& line : listing.split('\n')) {
        if (!line.isEmpty()) {
            lines << line.split('\t');
        }
    }
    return lines;
}

// Whether `printed`, read back, is `value` written with `decimals` decimals.
bool printedAs(const QByteArray& printed, double value, int decimals) {
    // Compares by value rather than by text, so a tie rounded either way is accepted, while the
    // number of decimals has to be exact. "0.123457" has 8 characters with the point at index 1,
    // so 8 - 1 - 1 = 6 decimals, and may be off by half of 0.000001; the 1e-12 leaves room for
    // floating-point error. Text that is no number, or has no point, fails.
    bool ok = false;
    const double read = printed.toDouble(&ok);
    const qsizetype dot = printed.indexOf('.');
    return ok && dot >= 0 && printed.size() - dot - 1 == decimals &&
           std::abs(read - value) <= 0.5 * std::pow(10.0, -decimals) + 1e-12;
}

// Smooth shapes with a little noise, in colour, so that tiles differ in
// likeness and some are marked.
QImage photograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Blocks of 37 by 53 pixels alternate between 60 and 190 in red, and the grain adds 0
            // to 22, so red peaks at 212 and does not overflow its byte. Green and blue rise
            // across and down to 254 at most: at x = 499 of 500, 499 * 255 / 500 = 254. The pixels
            // depend only on the size, so each test run makes the same pictures.
            const int wave = (x / 37 + y / 53) % 2 == 0 ? 60 : 190;
            const int grain = (x * 131 + y * 71) % 23;
            image.setPixel(x, y, qRgb(wave + grain, (x * 255) / width, (y * 255) / height));
        }
    }
    return image;
}

} // namespace

// Qt Test runs initTestCase first, then the other private slots; a slot with a twin ending in
// _data runs once for each row that the twin adds. Most rows pair command line arguments with the
// settings they should mean. The slot runs the program with the arguments, asks the core for the
// answer under the settings and compares the two, so a difference points to how arguments are read
// or results printed.
class CommandLineTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    // A failure here keeps Qt Test from running the other slots, which need these files. save()
    // picks the format by the suffix. The three shapes give the fitting its cases against the 360
    // by 480 source picture: 500 by 300 is much wider, 720 by 1000 is a little taller (0.72
    // against 0.75), and 360 by 480 is the exact size.
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY(photograph(500, 300).save(m_folder.filePath(QStringLiteral("wide.png"))));
        QVERIFY(photograph(720, 1000).save(m_folder.filePath(QStringLiteral("photo.jpg"))));
        QVERIFY(photograph(360, 480)
                    .convertToFormat(QImage::Format_Grayscale8)
                    .save(m_folder.filePath(QStringLiteral("exact.pgm"))));
    }

    // The expected settings are the template's row, the passes, whether the tiles are smoothed and
    // whether the template is. What the arguments leave out takes the program's default: the row
    // that smooths only the template gives no passes and expects 2. The rows also vary the order
    // of the options and the two forms "--passes 5" and "--passes=20".
    void theTableIsTheRowsOne_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ex::Settings>("settings");
        QTest::newRow("the window's settings at start")
            << QStringList{"--scores"} << ex::Settings{};
        QTest::newRow("template 12, 5 passes, both")
            << QStringList{"--scores", "--template", "12", "--passes", "5"}
            << ex::Settings{12, 5, true, true};
        QTest::newRow("the tiles only, in one argument each")
            << QStringList{"--scores", "--template=61", "--passes=20", "--smooth=tiles"}
            << ex::Settings{61, 20, true, false};
        QTest::newRow("the template only")
            << QStringList{"--smooth", "template", "--scores", "--template", "107"}
            << ex::Settings{107, 2, false, true};
        QTest::newRow("neither, no passes")
            << QStringList{"--scores", "--smooth", "none", "--passes", "0"}
            << ex::Settings{0, 0, false, false};
    }

    void theTableIsTheRowsOne() {
        QFETCH(QStringList, arguments);
        QFETCH(ex::Settings, settings);
        const Run result = run(arguments);
        // Standard error is compared first, here and in the slots below, because QCOMPARE leaves
        // the slot at the first difference: a program that failed then shows its message rather
        // than a bare status.
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, tableFor(settings));
    }

    // "PICTURE" in the arguments stands for the picture file's path.
    void theTableOfAPictureFileIsTheCoresOfItsFittedPicture_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<ex::Settings>("settings");
        QTest::newRow("a wide PNG at the window's settings")
            << QStringList{"--scores", "PICTURE"} << "wide.png" << ex::Settings{};
        QTest::newRow("a JPEG, template 40, 7 passes, the tiles only")
            << QStringList{"--scores", "--template=40", "--passes", "7",
                           "--smooth", "tiles",         "PICTURE"}
            << "photo.jpg" << ex::Settings{40, 7, true, false};
        QTest::newRow("the exact size, the template only")
            << QStringList{"--smooth", "template", "--template", "107", "--scores", "PICTURE"}
            << "exact.pgm" << ex::Settings{107, 2, false, true};
        QTest::newRow("the picture before the options, nothing smoothed")
            << QStringList{"PICTURE", "--scores", "--passes", "0", "--smooth", "none"} << "wide.png"
            << ex::Settings{0, 0, false, false};
        // Only the template is given, so 2, true, true are the defaults for passes and smoothing.
        // Scaled whole into 360 by 480, a 500 by 300 picture is 360 by 216 and leaves much of the
        // height over, so the choice of fit weighs heavily on this table.
        QTest::newRow("a wide PNG fitted inside")
            << QStringList{"--scores", "--fit", "contain", "--template", "50", "PICTURE"}
            << "wide.png" << ex::Settings{50, 2, true, true};
        QTest::newRow("a tall JPEG fitted inside, in one argument")
            << QStringList{"--scores", "--fit=contain", "PICTURE"} << "photo.jpg" << ex::Settings{};
        QTest::newRow("the exact size fitted inside is taken pixel for pixel")
            << QStringList{"--scores", "--fit", "contain", "PICTURE"} << "exact.pgm"
            << ex::Settings{};
    }

    void theTableOfAPictureFileIsTheCoresOfItsFittedPicture() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, picture);
        QFETCH(ex::Settings, settings);
        const QString path = m_folder.filePath(picture);
        // Read off the arguments while "PICTURE" still stands in them: once the path is in, a
        // folder with "contain" in its name would choose the fit. The filter looks for a part of
        // each string, so it finds both "contain" and "--fit=contain".
        const PictureFit fit = arguments.filter(QStringLiteral("contain")).isEmpty()
                                   ? PictureFit::cover
                                   : PictureFit::contain;
        arguments.replaceInStrings(QStringLiteral("PICTURE"), path);
        const Run result = run(arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        // The expectation decodes the saved file again, so what the JPEG lost in saving is missing
        // on both sides alike.
        QCOMPARE(result.out, coreTableFor(path, settings, fit));
    }

    // "PICTURE" in the arguments stands for the picture file's path; without
    // one the built-in picture is searched.
    void theSearchIsTheCoresBestOffsets_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<ex::Settings>("settings");
        QTest::addColumn<SearchMeasure>("measure");
        QTest::addColumn<int>("best");
        QTest::newRow("the window's settings at start, SAD, 10 offsets")
            << QStringList{"--search"} << QString() << ex::Settings{} << SearchMeasure::sad << 10;
        QTest::newRow("SSD, template 12, 5 passes, 25 offsets")
            << QStringList{"--search", "--measure", "ssd",    "--template", "12",
                           "--passes", "5",         "--best", "25"}
            << QString() << ex::Settings{12, 5, true, true} << SearchMeasure::ssd << 25;
        QTest::newRow("ZNCC, the picture only, 7 passes, in one argument each")
            << QStringList{"--search", "--measure=zncc", "--smooth=tiles", "--passes=7",
                           "--best=40"}
            << QString() << ex::Settings{0, 7, true, false} << SearchMeasure::zncc << 40;
        QTest::newRow("ZNCC, nothing smoothed, the best alone")
            << QStringList{"--smooth", "none", "--measure", "zncc", "--search", "--best", "1"}
            << QString() << ex::Settings{0, 2, false, false} << SearchMeasure::zncc << 1;
        // This is each offset there is: a 40 by 40 tile has 360 - 40 + 1 = 321 places across and
        // 480 - 40 + 1 = 441 down, and 321 * 441 = 141561. One more, 141562, is among the bad
        // arguments below. Comparing the full list also checks the order of equal sums down to the
        // last place.
        QTest::newRow("SAD, the template only, tile 107, every offset")
            << QStringList{"--search", "--smooth", "template", "--template",
                           "107",      "--best",   "141561"}
            << QString() << ex::Settings{107, 2, false, true} << SearchMeasure::sad << 141561;
        QTest::newRow("a JPEG, ZNCC, template 40, 20 passes")
            << QStringList{"--search", "--measure", "zncc", "--template",
                           "40",       "--passes",  "20",   "PICTURE"}
            << "photo.jpg" << ex::Settings{40, 20, true, true} << SearchMeasure::zncc << 10;
        QTest::newRow("the picture first, SSD, no passes, 100 offsets")
            << QStringList{"PICTURE",  "--search", "--measure", "ssd",
                           "--passes", "0",        "--best",    "100"}
            << "wide.png" << ex::Settings{0, 0, true, true} << SearchMeasure::ssd << 100;
    }

    void theSearchIsTheCoresBestOffsets() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, picture);
        QFETCH(ex::Settings, settings);
        QFETCH(SearchMeasure, measure);
        QFETCH(int, best);
        // With no picture named, `path` goes unused: no argument holds "PICTURE", and the
        // expectation takes the built-in picture.
        const QString path = m_folder.filePath(picture);
        arguments.replaceInStrings(QStringLiteral("PICTURE"), path);
        const Run result = run(arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        // Counted first, so that a listing of the wrong length is told apart from one with wrong
        // content.
        QCOMPARE(result.out.count('\n'), best);
        QCOMPARE(result.out,
                 coreSearchFor(picture.isEmpty() ? ex::sourcePicture() : fittedPicture(path),
                               settings, measure, best));
    }

    // Tile 12's cells repeat every 20 pixels: it lies whole first where no
    // tile begins.
    void aTileIsFoundWholeOffTheTileGrid() {
        // The expected lines are written out by hand rather than taken from the core, so a mistake
        // that program and core share would show too. Nothing is smoothed, so a repeat of the tile
        // differs by exactly 0. The three offsets tie and come in reading order, left to right
        // along y = 20.
        const Run result = run(
            {"--search", "--template", "12", "--passes", "0", "--smooth", "none", "--best", "3"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray("20\t20\t0\t1.00#\n"
                                        "40\t20\t0\t1.00#\n"
                                        "60\t20\t0\t1.00#\n"));
    }

    void aRegionOrADisturbedSearchIsTheCoresBestOffsets_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<SearchSettings>("settings");
        QTest::addColumn<int>("best");
        QTest::newRow("a region of 30 x 20, SAD, nothing smoothed")
            << QStringList{"--search", "--region", "50,60,30,20", "--smooth",
                           "none",     "--passes", "0",           "--best=5"}
            << withRegion(unsmoothed(), {50, 60, 30, 20}) << 5;
        // Stands at two limits at once: 8 is the narrowest region accepted and 200 the tallest, as
        // widths of 7 and heights of 201 are refused among the bad arguments below.
        // takeRowSettings then brings in three passes on both sides and keeps the region and SSD.
        SearchSettings tall = withRegion(unsmoothed(SearchMeasure::ssd), {100, 200, 8, 200});
        takeRowSettings(tall, {0, 3, true, true});
        QTest::newRow("a tall region, SSD, both smoothed 3 times")
            << QStringList{"--search", "--measure", "ssd",    "--region=100,200,8,200",
                           "--passes", "3",         "--best", "6"}
            << tall << 6;
        // "-20" is passed as an argument of its own, so this row also checks that a value with a
        // leading minus is not taken for an option.
        SearchSettings lighter;
        takeRowSettings(lighter, {12, 2, true, true});
        lighter.brightness = -20;
        lighter.noise = 7.5;
        QTest::newRow("tile 12 darker on a noisy picture")
            << QStringList{"--search", "--template", "12", "--brightness", "-20", "--noise",
                           "7.5",      "--best",     "4"}
            << lighter << 4;
        // Three disturbances at once, each from its own option: --contrast sets contrastGain,
        // --rotation turnDegrees and --scale the scale. The arguments say nothing of passes or
        // smoothing, so takeRowSettings puts back the defaults, two passes on both sides, that
        // unsmoothed had taken away.
        SearchSettings turned = withRegion(unsmoothed(SearchMeasure::zncc), {40, 40, 64, 48});
        takeRowSettings(turned, {0, 2, true, true});
        turned.contrastGain = 1.5;
        turned.turnDegrees = -30;
        turned.scale = 1.25;
        QTest::newRow("a region stretched, turned and magnified, ZNCC")
            << QStringList{"--search",   "--measure", "zncc",       "--region", "40,40,64,48",
                           "--contrast", "1.5",       "--rotation", "-30",      "--scale",
                           "1.25",       "--best",    "3"}
            << turned << 3;
    }

    void aRegionOrADisturbedSearchIsTheCoresBestOffsets() {
        QFETCH(QStringList, arguments);
        QFETCH(SearchSettings, settings);
        QFETCH(int, best);
        const Run result = run(arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.count('\n'), best);
        QCOMPARE(result.out, coreSearchFor(ex::sourcePicture(), settings, best));
    }

    void theMatchesAreTheCoresDetection_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<SearchSettings>("settings");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("overlap");
        SearchSettings start;
        takeRowSettings(start, {});
        // The default threshold depends on the measure: with no --threshold, this SAD row expects
        // 0.9 and the SSD row after it 0.99. The overlap defaults to 0.5 for both.
        QTest::newRow("the window's settings at start, SAD")
            << QStringList{"--detect"} << start << 0.9 << 0.5;
        SearchSettings tile12 = unsmoothed(SearchMeasure::ssd);
        tile12.templateRow = 12;
        QTest::newRow("SSD, tile 12, nothing smoothed")
            << QStringList{"--detect", "--measure", "ssd",      "--template", "12",
                           "--smooth", "none",      "--passes", "0"}
            << tile12 << 0.99 << 0.5;
        SearchSettings region = withRegion(start, {120, 80, 24, 24});
        region.measure = SearchMeasure::zncc;
        QTest::newRow("ZNCC, a region, a lower threshold, no overlap at all")
            << QStringList{"--detect", "--measure=zncc", "--region", "120,80,24,24", "--threshold",
                           "0.6",      "--overlap",      "0"}
            << region << 0.6 << 0.0;
        SearchSettings disturbed = start;
        disturbed.brightness = 12;
        disturbed.noise = 3;
        disturbed.turnDegrees = 5;
        QTest::newRow("SAD, lighter, noisy and turned, much overlap")
            << QStringList{"--detect", "--brightness", "12",   "--noise",   "3",  "--rotation",
                           "5",        "--threshold",  "0.85", "--overlap", "0.8"}
            << disturbed << 0.85 << 0.8;
        // A correlation runs from -1 to 1, so ZNCC takes a threshold below zero, while -0.5 is
        // refused for SAD among the bad arguments below. The region is a copy of `start` with 8
        // pixels a side.
        SearchSettings small = withRegion(start, {0, 0, 8, 8});
        small.measure = SearchMeasure::zncc;
        QTest::newRow("ZNCC below zero, the smallest region")
            << QStringList{"--detect", "--measure", "zncc",   "--threshold",
                           "-0.2",     "--region",  "0,0,8,8"}
            << small << -0.2 << 0.5;
    }

    // Each line read back: the offset, the sum (SAD, SSD), the score with six
    // decimals, the peak between pixels with one.
    void theMatchesAreTheCoresDetection() {
        QFETCH(QStringList, arguments);
        QFETCH(SearchSettings, settings);
        QFETCH(double, threshold);
        QFETCH(double, overlap);
        const Run result = run(arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);

        const SearchSurface surface = searchPicture(ex::sourcePicture(), settings);
        // detectMatches works on scores, not on the sums, so the score at each offset is copied
        // into a surface of its own. The same surface serves refinedOffset below.
        OffsetSurface<double> scores(surface.width(), surface.height());
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                scores.set({x, y}, surface.score({x, y}));
            }
        }
        const MatchDetection detection = detectMatches(
            scores, surface.templateWidth(), surface.templateHeight(), threshold, overlap);
        const QList<QByteArrayList> lines = linesOf(result.out);
        // An empty detection would agree with an empty listing and prove nothing.
        QVERIFY(!detection.matches.empty());
        QCOMPARE(lines.size(), static_cast<qsizetype>(detection.matches.size()));
        const bool sums = settings.measure != SearchMeasure::zncc;
        // `matches` holds indices into `candidates`. Line i is held against match i, so the order
        // of the listing counts as well as its content.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArrayList& fields = lines[i];
            const Offset offset = detection.candidates[detection.matches[i]].offset;
            // SAD and SSD lines are x, y, sum, score, peak x, peak y. ZNCC lines leave out the
            // sum, so the score moves from field 3 to field 2 and the peak follows it.
            QCOMPARE(fields.size(), sums ? 6 : 5);
            QCOMPARE(fields[0], QByteArray::number(offset.x));
            QCOMPARE(fields[1], QByteArray::number(offset.y));
            if (sums) {
                QCOMPARE(fields[2], QByteArray::number(surface.sums().at(offset)));
            }
            const qsizetype score = sums ? 3 : 2;
            QVERIFY2(printedAs(fields[score], scores.at(offset), 6), fields[score].constData());
            const RefinedOffset refined = refinedOffset(scores, offset);
            QVERIFY2(printedAs(fields[score + 1], refined.x, 1), fields[score + 1].constData());
            QVERIFY2(printedAs(fields[score + 2], refined.y, 1), fields[score + 2].constData());
        }
    }

    // Tile 12's cells repeat every 20 pixels, and so does a region cut
    // across them: it is found whole where it was taken too.
    void aRegionIsFoundWholeWhereItWasTaken() {
        // The newline before 53 in the pattern makes the x begin its line; without it a match at x
        // = 153 would do. It also asks for at least one match listed above. A sum of 0 with a
        // score of 1.000000 means that the place fits pixel for pixel.
        const Run result = run({"--detect", "--region", "53,67,31,23", "--smooth", "none"});
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.contains("\n53\t67\t0\t1.000000\t"), result.out.constData());
    }

    void theToleranceIsTheCoresSweep_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ToleranceSweep>("sweep");
        // The sweep's `settings` hold what stays the same over the steps, while the swept
        // disturbance comes from `from`, `to` and `steps`. The overlap limit keeps its default
        // except in the rows that pass --overlap.
        ToleranceSweep contrast{
            .disturbance = Disturbance::contrast, .from = 0.5, .to = 2, .steps = 4, .settings = {}};
        takeRowSettings(contrast.settings, {40, 2, true, true});
        QTest::newRow("contrast of tile 40, the window's smoothing")
            << QStringList{"--tolerance", "contrast", "--from", "0.5",        "--to",
                           "2",           "--steps",  "4",      "--template", "40"}
            << contrast;
        ToleranceSweep rotation{.disturbance = Disturbance::rotation,
                                .from = -90,
                                .to = 90,
                                .steps = 3,
                                .settings = withRegion(unsmoothed(), {30, 50, 48, 32})};
        QTest::newRow("rotation of a region, nothing smoothed")
            << QStringList{"--tolerance", "rotation", "--from",   "-90",      "--to",
                           "90",          "--steps",  "3",        "--region", "30,50,48,32",
                           "--smooth",    "none",     "--passes", "0"}
            << rotation;
        ToleranceSweep scale{.disturbance = Disturbance::scale,
                             .from = 0.8,
                             .to = 1.2,
                             .steps = 3,
                             .settings = {},
                             .overlapLimit = 0.2};
        takeRowSettings(scale.settings, {});
        // A disturbance other than the swept one may be set beside the sweep, here a brightness of
        // 10 under a sweep of the scale. Giving --rotation to a sweep of the rotation is refused,
        // as a row of the bad arguments has it.
        scale.settings.brightness = 10;
        QTest::newRow("scale with the template lighter, little overlap")
            << QStringList{"--tolerance=scale",
                           "--from",
                           "0.8",
                           "--to",
                           "1.2",
                           "--steps",
                           "3",
                           "--brightness",
                           "10",
                           "--overlap",
                           "0.2"}
            << scale;
        ToleranceSweep brightness{.disturbance = Disturbance::brightness,
                                  .from = -64,
                                  .to = 64,
                                  .steps = 4,
                                  .settings = {}};
        takeRowSettings(brightness.settings, {7, 5, false, true});
        QTest::newRow("brightness in whole levels, the template smoothed 5 times")
            << QStringList{"--tolerance", "brightness", "--from",   "-64",        "--to",
                           "64",          "--steps",    "4",        "--template", "7",
                           "--passes",    "5",          "--smooth", "template"}
            << brightness;
        // The 200 by 200 region can start at x from 0 to 160 and y from 0 to 280. From (100, 100)
        // it can move by at most 100 across and 180 down, so at least 100 by 20 pixels stay shared
        // with its own place. With the limit at 0 no other place counts, which brings out the
        // "none" fields.
        ToleranceSweep noise{.disturbance = Disturbance::noise,
                             .from = 10,
                             .to = 40,
                             .steps = 1,
                             .settings = {},
                             .overlapLimit = 0};
        takeRowSettings(noise.settings, {});
        noise.settings.region = TemplateRegion{100, 100, 200, 200};
        QTest::newRow("noise, one step, a region that overlaps every other place")
            << QStringList{"--tolerance", "noise",   "--from", "10",       "--to",
                           "40",          "--steps", "1",      "--region", "100,100,200,200",
                           "--overlap",   "0"}
            << noise;
    }

    // Each line read back: the value, then for SAD, SSD and ZNCC the own
    // place's score and the best elsewhere with six decimals, or "none".
    void theToleranceIsTheCoresSweep() {
        QFETCH(QStringList, arguments);
        QFETCH(ToleranceSweep, sweep);
        const Run result = run(arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        const ToleranceSweepResult core = sweepTolerance(ex::sourcePicture(), sweep);
        const QList<QByteArrayList> lines = linesOf(result.out);
        // Both counts are checked before the loop, which uses the index of a printed line to reach
        // into the core's steps.
        QCOMPARE(lines.size(), static_cast<qsizetype>(sweep.steps));
        QCOMPARE(core.steps.size(), static_cast<std::size_t>(sweep.steps));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArrayList& fields = lines[i];
            const ToleranceStep& step = core.steps[static_cast<std::size_t>(i)];
            // One value, then two fields for each of three measures: 1 + 3 * 2 = 7. `field` below
            // starts at 1 and steps over the own score and the best elsewhere of each measure in
            // turn.
            QCOMPARE(fields.size(), 7);
            bool ok = false;
            QVERIFY2(std::abs(fields[0].toDouble(&ok) - step.value) <= 1e-9 && ok,
                     fields[0].constData());
            qsizetype field = 1;
            for (const SearchMeasure measure :
                 {SearchMeasure::sad, SearchMeasure::ssd, SearchMeasure::zncc}) {
                const MeasureTolerance& tolerance = step.of(measure);
                QVERIFY2(printedAs(fields[field], tolerance.ownScore, 6),
                         fields[field].constData());
                ++field;
                // bestElsewhere is empty when no other place counts. The program has to say so
                // with a word, as a number such as 0 could be read as a score.
                if (tolerance.bestElsewhere) {
                    QVERIFY2(printedAs(fields[field], *tolerance.bestElsewhere, 6),
                             fields[field].constData());
                } else {
                    QCOMPARE(fields[field], QByteArray("none"));
                }
                ++field;
            }
        }
    }

    void aPictureFileThatCannotBeReadIsNamedWithStatusOne_data() {
        QTest::addColumn<PictureFileProblem>("problem");
        QTest::addColumn<QString>("path");
        const QString folder = m_folder.filePath(QStringLiteral("bad"));
        QVERIFY(QDir().mkpath(folder));
        // The folder exists by now, as the bad files are written into it. Each one brings the
        // problem it should be reported as, and its description names the row.
        for (const test::BadPictureFile& file : test::makeBadPictureFiles(folder)) {
            QTest::newRow(qPrintable(file.what)) << file.problem << file.path;
        }
    }

    void aPictureFileThatCannotBeReadIsNamedWithStatusOne() {
        QFETCH(PictureFileProblem, problem);
        QFETCH(QString, path);
        // The command and the template are valid, so the file is the only thing at fault: status 1
        // stands for a picture that cannot be read, apart from status 2 for bad arguments.
        const Run result = run({"--scores", "--template", "3", path});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QByteArray());
        // A decoding library may have had its say before (libpng does).
        const QString said = QString::fromUtf8(result.err);
        const QString sentence = "niteiru: " + problemMessage({problem, path}) + "\n";
        // The program's sentence has to come last and be its only one: the count of "niteiru: "
        // would catch a second, while a library's words may stand before it.
        QVERIFY2(said.endsWith(sentence) && said.count(QStringLiteral("niteiru: ")) == 1,
                 qPrintable(said));
    }

    // The system passes a file's name as bytes, which need not be UTF-8: the
    // file is opened by them, and a sentence names it with the byte written
    // out. QProcess passes only text, so a shell writes the byte (\351).
    void aPictureFileIsOpenedByTheBytesOfItsName() {
        const QString wide = m_folder.filePath(QStringLiteral("wide.png"));
        const QString copy = m_folder.filePath(QStringLiteral("copy.png"));
        // QFile::copy takes its names as text, so the copy gets an ordinary name first and
        // std::rename then gives it the raw bytes. In the literal, the point after \xe9 ends the
        // hex escape.
        QVERIFY(QFile::copy(wide, copy));
        const QByteArray named = QFile::encodeName(m_folder.path()) + "/caf\xe9.png";
        QCOMPARE(std::rename(QFile::encodeName(copy).constData(), named.constData()), 0);
        const auto runNamed = [this](const char* name) {
            QProcess shell;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("DISPLAY"));
            shell.setProcessEnvironment(environment);
            // The shell gets the program as $0 and the folder as $1, so their paths need no
            // quoting inside the script; only the name goes in through %1. printf turns \351 into
            // one byte, 3 * 64 + 5 * 8 + 1 = 233, which is 0xe9. With exec the program takes the
            // shell's place, so the exit code is the program's own.
            shell.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("exec \"$0\" --scores \"$1/$(printf '%1')\"")
                             .arg(QLatin1String(name)),
                         QStringLiteral(NITEIRU_PROGRAM), m_folder.path()});
            Run result;
            if (shell.waitForFinished(30000)) {
                result = {shell.exitCode(), shell.readAllStandardOutput(),
                          shell.readAllStandardError()};
            }
            return result;
        };
        // The doubled backslash leaves \351 for the shell's printf to read. The renamed file is a
        // copy of wide.png, so its table has to be that of wide.png.
        const Run opened = runNamed("caf\\351.png");
        QCOMPARE(opened.err, QByteArray());
        QCOMPARE(opened.status, 0);
        QCOMPARE(opened.out, coreTableFor(wide, {}));
        const Run missing = runNamed("nul\\351.png");
        QCOMPARE(missing.status, 1);
        // The message names the file with the four characters \xe9 in place of the byte; the
        // doubled backslash in this literal stands for the one printed.
        QCOMPARE(missing.err, "niteiru: \"" + QFile::encodeName(m_folder.path()) +
                                  "/nul\\xe9.png\" cannot be opened: there is no such file.\n");
    }

    void helpAndVersionGoToStandardOutput() {
        const Run help = run({"--help"});
        QCOMPARE(help.status, 0);
        for (const char* option :
             {"--scores",     "--search",  "--detect",   "--tolerance", "--template",
              "--region",     "--passes",  "--smooth",   "--measure",   "--best",
              "--threshold",  "--overlap", "--contrast", "--rotation",  "--scale",
              "--brightness", "--noise",   "--from",     "--to",        "--steps",
              "--fit",        "--version", "PICTURE",    "0x6e6f697365"}) {
            QVERIFY2(help.out.contains(option), option);
        }
        const Run version = run({"--version"});
        QCOMPARE(version.status, 0);
        // NITEIRU_VERSION has to be a string literal, as it is joined to its neighbours at compile
        // time. The whole output is compared, so nothing may stand before or after it.
        QCOMPARE(version.out, QByteArray("niteiru " NITEIRU_VERSION "\n"));
    }

    // `named` is text that the error message has to contain; an empty one turns the row round, and
    // the run must succeed. Values as short as x or 0 are looked for with their quotes, since the
    // bare character could turn up anywhere in the message.
    void aBadArgumentIsNamedWithStatusTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("an unknown option") << QStringList{"--scores", "--colour"} << "colour";
        QTest::newRow("a tile past the last")
            << QStringList{"--scores", "--template", "108"} << "108";
        QTest::newRow("a negative tile") << QStringList{"--scores", "--template=-1"} << "-1";
        QTest::newRow("a tile that is no number")
            << QStringList{"--scores", "--template", "x"} << "'x'";
        QTest::newRow("too many passes") << QStringList{"--scores", "--passes", "21"} << "21";
        QTest::newRow("passes with a fraction")
            << QStringList{"--scores", "--passes", "2.5"} << "2.5";
        QTest::newRow("an unknown side") << QStringList{"--scores", "--smooth", "all"} << "all";
        QTest::newRow("a value missing") << QStringList{"--scores", "--passes"} << "passes";
        QTest::newRow("a second picture")
            << QStringList{"--scores", "first.png", "second.png"} << "second.png";
        // Both the passes and the file are wrong here. Status 2 with "99" named shows that the
        // settings are checked before the picture is read.
        QTest::newRow("a bad setting before a picture that cannot be read")
            << QStringList{"--scores", "--passes", "99", "missing.png"} << "99";
        QTest::newRow("an unknown measure")
            << QStringList{"--search", "--measure", "ncc"} << "'ncc'";
        QTest::newRow("no offsets") << QStringList{"--search", "--best", "0"} << "'0'";
        QTest::newRow("more offsets than there are")
            << QStringList{"--search", "--best=141562"} << "141562";
        QTest::newRow("offsets that are no number")
            << QStringList{"--search", "--best", "abc"} << "'abc'";
        QTest::newRow("both commands") << QStringList{"--scores", "--search"} << "--search";
        QTest::newRow("a measure with the table")
            << QStringList{"--scores", "--measure", "ssd"} << "--measure";
        QTest::newRow("a measure without a command")
            << QStringList{"--measure", "zncc"} << "--measure";
        QTest::newRow("a count without a command") << QStringList{"--best=5"} << "--best";
        QTest::newRow("a setting without a command") << QStringList{"--passes", "3"} << "--passes";
        // The help and the version win over a setting without its command: "--passes 3" alone is
        // an error in the row above, but beside -v it is let through.
        QTest::newRow("a setting without the table")
            << QStringList{"--help", "--template", "3"} << QString();
        QTest::newRow("settings without --scores")
            << QStringList{"-v", "--passes", "3"} << QString();
        QTest::newRow("a template without --scores")
            << QStringList{"--template", "3", "-h"} << QString();
        QTest::newRow("an unknown option for the window") << QStringList{"--colour"} << "colour";
        QTest::newRow("one of Qt's options without its value")
            << QStringList{"-platform"} << "-platform";
        QTest::newRow("two pictures for the window")
            << QStringList{"first.png", "second.png"} << "second.png";
        QTest::newRow("one of Qt's options with the table")
            << QStringList{"--scores", "-style", "fusion"} << "-style";
        QTest::newRow("a value given to a command") << QStringList{"--search=yes"} << "--search";
        QTest::newRow("an unknown fit") << QStringList{"--scores", "--fit", "fill"} << "'fill'";
        QTest::newRow("an unknown fit for the window") << QStringList{"--fit=stretch"} << "stretch";
        QTest::newRow("a region of three numbers")
            << QStringList{"--detect", "--region", "1,2,3"} << "--region";
        QTest::newRow("a region that is no numbers")
            << QStringList{"--search", "--region", "a,b,c,d"} << "--region";
        QTest::newRow("a region too narrow")
            << QStringList{"--detect", "--region", "0,0,7,40"} << "--region";
        QTest::newRow("a region too tall")
            << QStringList{"--tolerance", "noise",   "--from", "0",        "--to",
                           "1",           "--steps", "2",      "--region", "0,0,40,201"}
            << "--region";
        // 330 + 40 = 370 goes past the picture's width of 360; the last x where a region 40 wide
        // still fits is 320.
        QTest::newRow("a region off the picture's right edge")
            << QStringList{"--detect", "--region=330,0,40,40"} << "--region";
        QTest::newRow("a region above the picture")
            << QStringList{"--search", "--region", "0,-1,40,40"} << "--region";
        QTest::newRow("a region and a template")
            << QStringList{"--detect", "--region", "0,0,40,40", "--template", "3"} << "--region";
        QTest::newRow("a region with the table")
            << QStringList{"--scores", "--region", "0,0,40,40"} << "--region";
        QTest::newRow("a threshold past 1")
            << QStringList{"--detect", "--threshold", "1.01"} << "--threshold";
        QTest::newRow("a SAD threshold below 0")
            << QStringList{"--detect", "--threshold", "-0.5"} << "--threshold";
        QTest::newRow("a correlation threshold below -1")
            << QStringList{"--detect", "--measure", "zncc", "--threshold", "-1.5"} << "--threshold";
        QTest::newRow("a threshold that is no number")
            << QStringList{"--detect", "--threshold", "high"} << "--threshold";
        QTest::newRow("a threshold with the search")
            << QStringList{"--search", "--threshold", "0.5"} << "--threshold";
        QTest::newRow("an overlap past 1")
            << QStringList{"--detect", "--overlap", "1.5"} << "--overlap";
        QTest::newRow("an overlap below 0")
            << QStringList{"--detect", "--overlap=-0.1"} << "--overlap";
        QTest::newRow("a brightness past 64")
            << QStringList{"--search", "--brightness", "65"} << "--brightness";
        QTest::newRow("a brightness between levels")
            << QStringList{"--detect", "--brightness", "2.5"} << "--brightness";
        QTest::newRow("noise past 40") << QStringList{"--detect", "--noise", "40.5"} << "--noise";
        // Qt's conversion accepts "nan" and "inf" as numbers, so it is the range check that has to
        // refuse them. "nan" is neither below nor above a limit, so testing only for values
        // outside the range would let it through.
        QTest::newRow("noise that is no number")
            << QStringList{"--search", "--noise", "nan"} << "--noise";
        QTest::newRow("a contrast too low")
            << QStringList{"--search", "--contrast", "0.2"} << "--contrast";
        QTest::newRow("a rotation past a half turn")
            << QStringList{"--detect", "--rotation", "181"} << "--rotation";
        QTest::newRow("a scale too large")
            << QStringList{"--search", "--scale", "inf"} << "--scale";
        QTest::newRow("a disturbance with the table")
            << QStringList{"--scores", "--noise", "3"} << "--noise";
        QTest::newRow("detect and search together")
            << QStringList{"--detect", "--search"} << "--detect";
        QTest::newRow("an unknown disturbance")
            << QStringList{"--tolerance", "blur", "--from", "0", "--to", "1", "--steps", "2"}
            << "--tolerance";
        QTest::newRow("a sweep with no start")
            << QStringList{"--tolerance", "scale", "--to", "1", "--steps", "2"} << "--from";
        QTest::newRow("a sweep with no end")
            << QStringList{"--tolerance", "scale", "--from", "1", "--steps", "2"} << "--to";
        QTest::newRow("a sweep with no steps")
            << QStringList{"--tolerance", "scale", "--from", "1", "--to", "2"} << "--steps";
        QTest::newRow("no steps") << QStringList{"--tolerance", "scale", "--from",  "1",
                                                 "--to",        "2",     "--steps", "0"}
                                  << "--steps";
        QTest::newRow("too many steps")
            << QStringList{"--tolerance", "scale", "--from", "1", "--to", "2", "--steps", "101"}
            << "--steps";
        // The ends of a sweep are held to a range as the disturbance's own option is: --contrast
        // 0.2 is refused above, and here a start of 0.1 is refused under the name --from, the end
        // that is out of range.
        QTest::newRow("a sweep past its disturbance's range")
            << QStringList{"--tolerance", "contrast", "--from", "0.1", "--to", "2", "--steps", "2"}
            << "--from";
        QTest::newRow("a brightness sweep between levels")
            << QStringList{"--tolerance", "brightness", "--from",  "0",
                           "--to",        "2.5",        "--steps", "2"}
            << "--to";
        QTest::newRow("the swept disturbance given too")
            << QStringList{"--tolerance", "rotation", "--from", "0",          "--to",
                           "10",          "--steps",  "2",      "--rotation", "5"}
            << "--rotation";
        QTest::newRow("a sweep's start without the sweep")
            << QStringList{"--detect", "--from", "1"} << "--from";
    }

    void aBadArgumentIsNamedWithStatusTwo() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        const Run result = run(arguments);
        if (named.isEmpty()) {
            // Help and version come first, whatever else is asked.
            QCOMPARE(result.status, 0);
            return;
        }
        // Nothing may reach standard output, so that a script reading the results does not take
        // part of an answer for a whole one.
        QCOMPARE(result.status, 2);
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.err.startsWith("niteiru: "), result.err.constData());
        QVERIFY2(result.err.contains(named.toUtf8()), result.err.constData());
        // Besides the error the message has to point to --help. Two lines in all are allowed
        // below, so a warning added by Qt would be noticed.
        QVERIFY2(result.err.contains("--help"), result.err.constData());
        // Said by the program alone, before anything looked for a display.
        QVERIFY2(result.err.count('\n') == 2, result.err.constData());
    }

    // The window needs a display; without one it says why it cannot be
    // shown, and first why the picture named could not be either, as the
    // command line says it.
    void theWindowWithoutADisplayIsSaidWithStatusOne_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("problem");
        QTest::newRow("the built-in picture") << QString() << QString();
        QTest::newRow("a picture that can be read") << "wide.png" << QString();
        QTest::newRow("a missing picture") << "missing.png"
                                           << "\"%1\" cannot be opened: there is no such file.";
    }

    void theWindowWithoutADisplayIsSaidWithStatusOne() {
        QFETCH(QString, picture);
        QFETCH(QString, problem);
        // No argument at all asks for the built-in picture; an empty string passed as an argument
        // would count as a picture's name instead.
        const QString path = picture.isEmpty() ? QString() : m_folder.filePath(picture);
        const Run result = run(path.isEmpty() ? QStringList() : QStringList{path});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QByteArray());
        QByteArray said;
        if (!problem.isEmpty()) {
            said += "niteiru: " + problem.arg(path).toUtf8() + "\n";
        }
        said += "niteiru: the window cannot be shown, as no display can be reached.\n";
        // Qt's own warnings may come first.
        QVERIFY2(result.err.endsWith(said), result.err.constData());
        // endsWith alone would let a further sentence of the program pass in front of the expected
        // ones. The counts have to agree: two for the missing picture, one for each of the other
        // rows.
        QCOMPARE(result.err.count("niteiru: "), said.count("niteiru: "));
    }

    // Short output can sit in a buffer until it is flushed at the end, so a failure shows only
    // then, while 300 lines overflow the buffer and a write fails midway. Both have to end in the
    // same status and message.
    void outputThatCannotBeWrittenEndsWithStatusOne_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("the table") << QStringList{"--scores"};
        QTest::newRow("a listing longer than the output's buffer")
            << QStringList{"--search", "--best", "300"};
        QTest::newRow("the matches") << QStringList{"--detect"};
        QTest::newRow("a sweep") << QStringList{"--tolerance", "scale", "--from",  "1",
                                                "--to",        "2",     "--steps", "2"};
        QTest::newRow("the help") << QStringList{"--help"};
        QTest::newRow("the version") << QStringList{"--version"};
    }

    void outputThatCannotBeWrittenEndsWithStatusOne() {
        QFETCH(QStringList, arguments);
        // /dev/full is a Linux device that can be opened as usual but fails each write as though
        // the disk were full.
        const Run result = run(arguments, QStringLiteral("/dev/full"));
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.startsWith("niteiru: standard output cannot be written"),
                 result.err.constData());
    }
};

// Makes a QCoreApplication rather than one for windows, so the test itself runs without a display;
// QImage and QProcess need no more. The moc output is included after it because the Q_OBJECT class
// is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
