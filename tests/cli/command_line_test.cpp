// The command line for scripts: the built program run as a script runs it,
// with no display. Its table against the core for a table of settings; the
// help and the version; and every kind of bad argument named on standard
// error with status 2, nothing on standard output.

#include "picture_expectations.h"

#include "score.h"
#include "tiles.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace niteiru;
namespace ex = niteiru::expected;

Q_DECLARE_METATYPE(niteiru::expected::Settings)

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

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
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

    void helpAndVersionGoToStandardOutput() {
        const Run help = run({"--help"});
        QCOMPARE(help.status, 0);
        for (const char* option : {"--scores", "--template", "--passes", "--smooth", "--version"}) {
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
        QTest::newRow("an argument more")
            << QStringList{"--scores", "picture.png"} << "picture.png";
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
