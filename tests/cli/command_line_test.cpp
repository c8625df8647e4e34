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
#include "search/offset_search.h"
#include "tiles.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace niteiru;
namespace ex = niteiru::expected;

Q_DECLARE_METATYPE(niteiru::expected::Settings)
Q_DECLARE_METATYPE(niteiru::PictureFileProblem)
Q_DECLARE_METATYPE(niteiru::SearchMeasure)

namespace {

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
        process.setStandardOutputFile(output);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NITEIRU_PROGRAM), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// The table that the rows show under `settings`, from the core.
QByteArray tableFor(const ex::Settings& settings) {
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
QByteArray coreSearchFor(const TBitmap& picture, const ex::Settings& settings,
                         SearchMeasure measure, int count) {
    SearchSettings search = searchSettingsFor(comparisonFor(settings));
    search.measure = measure;
    const SearchSurface surface = searchPicture(picture, search);
    QByteArray lines;
    for (const RankedOffset& ranked : bestOffsets(surface, count)) {
        QByteArrayList fields{QByteArray::number(ranked.offset.x),
                              QByteArray::number(ranked.offset.y)};
        if (measure == SearchMeasure::zncc) {
            const QByteArray correlation = QByteArray::number(ranked.value, 'f', 6);
            fields << (correlation == "-0.000000" ? correlation.mid(1) : correlation);
        } else {
            fields << QByteArray::number(static_cast<qint64>(ranked.value))
                   << QByteArray::fromStdString(surface.resultText(ranked.offset, "."));
        }
        lines += fields.join('\t') + '\n';
    }
    return lines;
}

// Smooth shapes with a little noise, in colour, so that tiles differ in
// likeness and some are marked.
QImage photograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int wave = (x / 37 + y / 53) % 2 == 0 ? 60 : 190;
            const int grain = (x * 131 + y * 71) % 23;
            image.setPixel(x, y, qRgb(wave + grain, (x * 255) / width, (y * 255) / height));
        }
    }
    return image;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY(photograph(500, 300).save(m_folder.filePath(QStringLiteral("wide.png"))));
        QVERIFY(photograph(720, 1000).save(m_folder.filePath(QStringLiteral("photo.jpg"))));
        QVERIFY(photograph(360, 480)
                    .convertToFormat(QImage::Format_Grayscale8)
                    .save(m_folder.filePath(QStringLiteral("exact.pgm"))));
    }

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
        const PictureFit fit = arguments.filter(QStringLiteral("contain")).isEmpty()
                                   ? PictureFit::cover
                                   : PictureFit::contain;
        arguments.replaceInStrings(QStringLiteral("PICTURE"), path);
        const Run result = run(arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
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
        const QString path = m_folder.filePath(picture);
        arguments.replaceInStrings(QStringLiteral("PICTURE"), path);
        const Run result = run(arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.count('\n'), best);
        QCOMPARE(result.out,
                 coreSearchFor(picture.isEmpty() ? ex::sourcePicture() : fittedPicture(path),
                               settings, measure, best));
    }

    // Tile 12's cells repeat every 20 pixels: it lies whole first where no
    // tile begins.
    void aTileIsFoundWholeOffTheTileGrid() {
        const Run result = run(
            {"--search", "--template", "12", "--passes", "0", "--smooth", "none", "--best", "3"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray("20\t20\t0\t1.00#\n"
                                        "40\t20\t0\t1.00#\n"
                                        "60\t20\t0\t1.00#\n"));
    }

    void aPictureFileThatCannotBeReadIsNamedWithStatusOne_data() {
        QTest::addColumn<PictureFileProblem>("problem");
        QTest::addColumn<QString>("path");
        const QString folder = m_folder.filePath(QStringLiteral("bad"));
        QVERIFY(QDir().mkpath(folder));
        for (const test::BadPictureFile& file : test::makeBadPictureFiles(folder)) {
            QTest::newRow(qPrintable(file.what)) << file.problem << file.path;
        }
    }

    void aPictureFileThatCannotBeReadIsNamedWithStatusOne() {
        QFETCH(PictureFileProblem, problem);
        QFETCH(QString, path);
        const Run result = run({"--scores", "--template", "3", path});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QByteArray());
        // A decoding library may have had its say before (libpng does).
        const QString said = QString::fromUtf8(result.err);
        const QString sentence = "niteiru: " + problemMessage({problem, path}) + "\n";
        QVERIFY2(said.endsWith(sentence) && said.count(QStringLiteral("niteiru: ")) == 1,
                 qPrintable(said));
    }

    // The system passes a file's name as bytes, which need not be UTF-8: the
    // file is opened by them, and a sentence names it with the byte written
    // out. QProcess passes only text, so a shell writes the byte (\351).
    void aPictureFileIsOpenedByTheBytesOfItsName() {
        const QString wide = m_folder.filePath(QStringLiteral("wide.png"));
        const QString copy = m_folder.filePath(QStringLiteral("copy.png"));
        QVERIFY(QFile::copy(wide, copy));
        const QByteArray named = QFile::encodeName(m_folder.path()) + "/caf\xe9.png";
        QCOMPARE(std::rename(QFile::encodeName(copy).constData(), named.constData()), 0);
        const auto runNamed = [this](const char* name) {
            QProcess shell;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("DISPLAY"));
            shell.setProcessEnvironment(environment);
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
        const Run opened = runNamed("caf\\351.png");
        QCOMPARE(opened.err, QByteArray());
        QCOMPARE(opened.status, 0);
        QCOMPARE(opened.out, coreTableFor(wide, {}));
        const Run missing = runNamed("nul\\351.png");
        QCOMPARE(missing.status, 1);
        QCOMPARE(missing.err, "niteiru: \"" + QFile::encodeName(m_folder.path()) +
                                  "/nul\\xe9.png\" cannot be opened: there is no such file.\n");
    }

    void helpAndVersionGoToStandardOutput() {
        const Run help = run({"--help"});
        QCOMPARE(help.status, 0);
        for (const char* option : {"--scores", "--search", "--template", "--passes", "--smooth",
                                   "--measure", "--best", "--fit", "--version", "PICTURE"}) {
            QVERIFY2(help.out.contains(option), option);
        }
        const Run version = run({"--version"});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QByteArray("niteiru " NITEIRU_VERSION "\n"));
    }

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
        QCOMPARE(result.status, 2);
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.err.startsWith("niteiru: "), result.err.constData());
        QVERIFY2(result.err.contains(named.toUtf8()), result.err.constData());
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
        QCOMPARE(result.err.count("niteiru: "), said.count("niteiru: "));
    }

    void outputThatCannotBeWrittenEndsWithStatusOne_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("the table") << QStringList{"--scores"};
        QTest::newRow("a listing longer than the output's buffer")
            << QStringList{"--search", "--best", "300"};
        QTest::newRow("the help") << QStringList{"--help"};
        QTest::newRow("the version") << QStringList{"--version"};
    }

    void outputThatCannotBeWrittenEndsWithStatusOne() {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments, QStringLiteral("/dev/full"));
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.startsWith("niteiru: standard output cannot be written"),
                 result.err.constData());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
