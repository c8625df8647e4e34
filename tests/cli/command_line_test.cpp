// The command line for scripts: the built program run as a script runs it,
// with no display. Its table against the core for a table of settings, of the
// built-in picture and of picture files; the help and the version; every kind
// of bad argument named on standard error with status 2, and every kind of
// picture file that cannot be read with status 1, nothing on standard output.

#include "picture_expectations.h"
#include "picture_files.h"

#include "picture_file.h"
#include "picture_fitting.h"
#include "score.h"
#include "score_table.h"
#include "tiles.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace niteiru;
namespace ex = niteiru::expected;

Q_DECLARE_METATYPE(niteiru::expected::Settings)
Q_DECLARE_METATYPE(niteiru::PictureFileProblem)

namespace {

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The program with `arguments`, in an environment with no display at all.
Run run(const QStringList& arguments) {
    QProcess process;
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

// The core's table for the picture that the file at `path` becomes: Qt's
// gray of it, fitted to the source picture.
QByteArray coreTableFor(const QString& path, const ex::Settings& settings) {
    const QImage gray = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    const TBitmap picture =
        fitPicture({gray.width(), gray.height(), static_cast<std::size_t>(gray.bytesPerLine()),
                    std::span(gray.constBits(), static_cast<std::size_t>(gray.sizeInBytes()))});
    ComparisonSettings comparison;
    comparison.templateRow = settings.selectedRow;
    comparison.passes = settings.passes;
    comparison.smoothTiles = settings.smoothTiles;
    comparison.smoothTemplate = settings.smoothTemplate;
    comparison.decimalSeparator = ".";
    comparison.mostPasses = 20;
    QByteArray table;
    for (const ScoreRow& row : scoreTable(picture, comparison)) {
        table += QByteArray::number(row.tile) + '\t' + QByteArray::number(row.sad) + '\t' +
                 QByteArray::fromStdString(row.resultText) + '\n';
    }
    return table;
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
    }

    void theTableOfAPictureFileIsTheCoresOfItsFittedPicture() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, picture);
        QFETCH(ex::Settings, settings);
        const QString path = m_folder.filePath(picture);
        arguments.replaceInStrings(QStringLiteral("PICTURE"), path);
        const Run result = run(arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, coreTableFor(path, settings));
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

    void helpAndVersionGoToStandardOutput() {
        const Run help = run({"--help"});
        QCOMPARE(help.status, 0);
        for (const char* option :
             {"--scores", "--template", "--passes", "--smooth", "--version", "PICTURE"}) {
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
        QTest::newRow("a setting without the table")
            << QStringList{"--help", "--template", "3"} << QString();
        QTest::newRow("settings without --scores")
            << QStringList{"-v", "--passes", "3"} << QString();
        QTest::newRow("a template without --scores")
            << QStringList{"--template", "3", "-h"} << QString();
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
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
