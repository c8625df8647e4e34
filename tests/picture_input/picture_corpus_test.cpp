// The picture file fuzzer's seeds, replayed in every build of the tests
// (release and sanitizers alike) against what the fuzzer checks. A seed's name
// says what becomes of it: "valid_" seeds are read, the others are refused for
// the reason their name begins with. Each is opened as a file too, with the
// same outcome as its bytes.

#include "picture_fitting_check.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <utility>

using namespace niteiru;

Q_DECLARE_METATYPE(std::optional<niteiru::PictureFileProblem>)

class PictureCorpusTest : public QObject {
    Q_OBJECT

private slots:
    void everySeedIsReadOrRefusedAsItsNameSays_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<PictureFileProblem>>("problem");
        static const std::pair<const char*, std::optional<PictureFileProblem>> kinds[] = {
            {"valid_", std::nullopt},
            {"empty", PictureFileProblem::empty},
            {"not_a_picture_", PictureFileProblem::notAPicture},
            {"damaged_", PictureFileProblem::damaged},
            {"too_large_", PictureFileProblem::tooLarge},
            {"too_small_", PictureFileProblem::tooSmall},
        };
        const QDir corpus(QStringLiteral(NITEIRU_PICTURE_CORPUS));
        const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY2(seeds.size() >= 15, "the seeds in " NITEIRU_PICTURE_CORPUS " are missing");
        for (const QString& seed : seeds) {
            bool named = false;
            for (const auto& [prefix, problem] : kinds) {
                if (seed.startsWith(QLatin1String(prefix))) {
                    QTest::newRow(qPrintable(seed)) << corpus.filePath(seed) << problem;
                    named = true;
                }
            }
            QVERIFY2(named, qPrintable(seed + QStringLiteral(" does not say what it is")));
        }
    }

    void everySeedIsReadOrRefusedAsItsNameSays() {
        QFETCH(QString, path);
        QFETCH(std::optional<PictureFileProblem>, problem);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const fuzzing::PictureFileOutcome outcome = fuzzing::checkPictureBytes(file.readAll());
        QCOMPARE(QString::fromStdString(outcome.fault), QString());
        QVERIFY(outcome.problem == problem);

        const auto opened = openPictureFile(path);
        if (problem) {
            QVERIFY(std::holds_alternative<PictureFileError>(opened));
            QVERIFY(std::get<PictureFileError>(opened).problem == *problem);
        } else {
            QVERIFY(std::holds_alternative<OpenedPicture>(opened));
        }
    }
};

QTEST_GUILESS_MAIN(PictureCorpusTest)
#include "picture_corpus_test.moc"
