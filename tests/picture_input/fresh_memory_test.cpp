// Every file that the picture file tests make, bad or whole, read in two
// processes whose allocator fills new memory with two different patterns
// (glibc's MALLOC_PERTURB_, and AddressSanitizer's malloc_fill_byte in the
// sanitizer build): a picture that held a byte the reader never wrote would
// come out different. Each is refused both times for the same reason, or
// read both times as the same picture, which is the one read here.

#include "picture_file.h"
#include "picture_files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <optional>

using namespace niteiru;

namespace {

constexpr char DigestArgument[] = "--digest";

// What became of the file at `path`: "refused N", or "picture" and a digest
// of the source picture's levels.
QByteArray outcomeOf(const QString& path) {
    const auto opened = openPictureFile(path);
    if (const auto* error = std::get_if<PictureFileError>(&opened)) {
        return "refused " + QByteArray::number(static_cast<int>(error->problem));
    }
    const TBitmap& picture = std::get<OpenedPicture>(opened).picture;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (int y = 0; y < picture.Height(); ++y) {
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(picture.constScanLine(y)),
                                      picture.Width()));
    }
    return "picture " + digest.result().toHex();
}

// The outcome as a process of its own says it, its new memory filled with
// `pattern`; nothing when the process fails.
std::optional<QByteArray> outcomeInFreshProcess(const QString& path, int pattern) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MALLOC_PERTURB_"), QString::number(pattern));
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty()) {
        sanitizer += QLatin1Char(':');
    }
    sanitizer += QStringLiteral("malloc_fill_byte=%1:max_malloc_fill_size=2147483647").arg(pattern);
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(DigestArgument), path});
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput().trimmed();
}

} // namespace

class FreshMemoryTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase() {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }

    void everyFileComesOutTheSameWhateverNewMemoryHeld_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("read");
        QVERIFY(m_folder.isValid());
        const QString bad = m_folder.filePath(QStringLiteral("bad"));
        const QString good = m_folder.filePath(QStringLiteral("good"));
        QVERIFY(QDir().mkpath(bad) && QDir().mkpath(good));
        for (const test::BadPictureFile& file : test::makeBadPictureFiles(bad)) {
            QTest::newRow(qPrintable(file.what)) << file.path << false;
        }
        for (const test::GoodPictureFile& file : test::makeGoodPictureFiles(good)) {
            QTest::newRow(qPrintable(QStringLiteral("whole ") + file.what)) << file.path << true;
        }
    }

    void everyFileComesOutTheSameWhateverNewMemoryHeld() {
        QFETCH(QString, path);
        QFETCH(bool, read);
        const QByteArray here = outcomeOf(path);
        QCOMPARE(here.startsWith("picture "), read);
        const std::optional<QByteArray> first = outcomeInFreshProcess(path, 0x55);
        const std::optional<QByteArray> second = outcomeInFreshProcess(path, 0xAA);
        QVERIFY2(first && second, "a reading process did not end as it should");
        QCOMPARE(*first, here);
        QCOMPARE(*second, here);
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], DigestArgument) == 0) {
        QCoreApplication application(argc, argv);
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const QByteArray outcome = outcomeOf(QString::fromLocal8Bit(argv[2])) + '\n';
        std::fwrite(outcome.constData(), 1, static_cast<std::size_t>(outcome.size()), stdout);
        return 0;
    }
    QCoreApplication application(argc, argv);
    FreshMemoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fresh_memory_test.moc"
