// A picture file made into the source picture, as a caller of openPictureFile
// sees it: pictures of every size and kind of pixel, written with Qt's image
// writers, against the fitting computed the plain way from the gray that Qt
// makes of them; every kind of file that cannot be read, with its sentence;
// the built-in picture written out and read back; the summaries and the file
// dialog's filter.

#include "picture_file.h"

#include "fitting_reference.h"
#include "picture_files.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

using namespace niteiru;

namespace {

// Noise in 16 bits a channel, with alpha where the format has it, so that
// every weight of the filter and every bit of the deeper formats shows.
QImage noise(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_RGBA64);
    std::mt19937 random(static_cast<unsigned>(width * 977 + height));
    const auto level = [&random] { return static_cast<quint16>(random() % 65536); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const quint16 red = level();
            const quint16 green = level();
            const quint16 blue = level();
            const quint16 alpha = image.hasAlphaChannel() ? level() : 0xFFFF;
            image.setPixelColor(x, y, QColor(QRgba64::fromRgba64(red, green, blue, alpha)));
        }
    }
    return image.convertToFormat(format);
}

// The source picture's levels, row by row.
std::vector<std::uint8_t> levelsOf(const TBitmap& picture) {
    std::vector<std::uint8_t> levels;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* row = picture.constScanLine(y);
        levels.insert(levels.end(), row, row + picture.Width());
    }
    return levels;
}

std::vector<TRgb> linearGray() {
    std::vector<TRgb> table;
    for (int g = 0; g < 256; ++g) {
        table.push_back(grayLevel(static_cast<std::uint8_t>(g)));
    }
    return table;
}

} // namespace

Q_DECLARE_METATYPE(niteiru::PictureFileProblem)

class PictureFileTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void aPictureIsFittedByTheRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("writer");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("written");
        QTest::addColumn<QImage::Format>("read");
        const auto row = [](const char* what, const char* name, const char* writer, QSize size,
                            QImage::Format written, QImage::Format read) {
            QTest::newRow(what) << QString::fromLatin1(name) << QByteArray(writer) << size
                                << written << read;
        };
        using F = QImage;
        row("exact size, gray PNG", "exact.png", "PNG", {360, 480}, F::Format_Grayscale8,
            F::Format_Grayscale8);
        row("twice the size, gray PNG", "twice.png", "PNG", {720, 960}, F::Format_Grayscale8,
            F::Format_Grayscale8);
        row("larger and wide, colour PNG", "wide.png", "PNG", {1000, 700}, F::Format_RGB32,
            F::Format_RGB32);
        row("smaller, colour BMP", "small.bmp", "BMP", {100, 50}, F::Format_RGB888,
            F::Format_RGB32);
        row("very wide, gray PGM", "strip.pgm", "PGM", {1200, 90}, F::Format_Grayscale8,
            F::Format_Grayscale8);
        row("tall, 16-bit gray PNG", "tall.png", "PNG", {45, 900}, F::Format_Grayscale16,
            F::Format_Grayscale16);
        row("colour with alpha, PNG", "alpha.png", "PNG", {300, 420}, F::Format_ARGB32,
            F::Format_ARGB32);
        row("16-bit colour with alpha, PNG", "deep.png", "PNG", {200, 260}, F::Format_RGBA64,
            F::Format_RGBA64);
        row("indexed, PNG", "indexed.png", "PNG", {130, 170}, F::Format_Indexed8,
            F::Format_Indexed8);
        row("indexed, BMP", "indexed.bmp", "BMP", {250, 200}, F::Format_Indexed8,
            F::Format_Indexed8);
        row("colour JPEG", "photo.jpg", "JPG", {640, 480}, F::Format_RGB32, F::Format_RGB32);
        row("JPEG named .png", "photo.png", "JPG", {500, 600}, F::Format_RGB32, F::Format_RGB32);
        row("black and white PBM", "mono.pbm", "PBM", {80, 96}, F::Format_Mono, F::Format_Mono);
        row("colour PPM", "colour.ppm", "PPM", {400, 400}, F::Format_RGB32, F::Format_RGB32);
    }

    void aPictureIsFittedByTheRule() {
        QFETCH(QString, name);
        QFETCH(QByteArray, writer);
        QFETCH(QSize, size);
        QFETCH(QImage::Format, written);
        QFETCH(QImage::Format, read);
        QVERIFY(m_folder.isValid());
        const QString path = m_folder.filePath(name);
        QVERIFY(noise(size.width(), size.height(), written).save(path, writer.constData()));
        // The file holds what the row says: Qt reads it back in that format.
        const QImage file(path);
        QCOMPARE(file.format(), read);

        const auto opened = openPictureFile(path);
        QVERIFY(std::holds_alternative<OpenedPicture>(opened));
        const OpenedPicture& picture = std::get<OpenedPicture>(opened);
        QCOMPARE(picture.fileName, name);
        QCOMPARE(picture.originalSize, size);
        QCOMPARE(picture.scaled, size != QSize(360, 480));
        QCOMPARE(picture.picture.Width(), 360);
        QCOMPARE(picture.picture.Height(), 480);
        QCOMPARE(picture.picture.PixelFormat(), TPixelFormat::pf8bit);
        QVERIFY(picture.picture.colorTable() == linearGray());

        const QImage gray = file.convertToFormat(QImage::Format_Grayscale8);
        const auto grayAt = [&gray](int x, int y) { return int(gray.constScanLine(y)[x]); };
        const std::string mismatch = test::fittingMismatch(
            levelsOf(picture.picture), test::referenceFit(size.width(), size.height(), grayAt));
        QVERIFY2(mismatch.empty(), mismatch.c_str());
    }

    // Written as a picture file and read back, the built-in picture is the
    // built-in picture: same size, colour table and pixels, so that its tiles
    // compare exactly as the built-in one's do.
    void theBuiltInPictureReadBackIsTheBuiltInPicture() {
        const TBitmap builtIn = builtInPicture();
        QCOMPARE(builtIn.colorTable(), linearGray());
        QImage image(builtIn.Width(), builtIn.Height(), QImage::Format_Grayscale8);
        for (int y = 0; y < builtIn.Height(); ++y) {
            for (int x = 0; x < builtIn.Width(); ++x) {
                image.scanLine(y)[x] = builtIn.colorTable()[builtIn.constScanLine(y)[x]].red;
            }
        }
        const QString path = m_folder.filePath(QStringLiteral("built_in.png"));
        QVERIFY(image.save(path));

        const auto opened = openPictureFile(path);
        QVERIFY(std::holds_alternative<OpenedPicture>(opened));
        const TBitmap& picture = std::get<OpenedPicture>(opened).picture;
        QVERIFY(!std::get<OpenedPicture>(opened).scaled);
        QCOMPARE(picture.PixelFormat(), builtIn.PixelFormat());
        QVERIFY(picture.colorTable() == builtIn.colorTable());
        QVERIFY(levelsOf(picture) == levelsOf(builtIn));
    }

    void aFileThatIsNoSourcePictureIsRefusedWithItsSentence_data() {
        QTest::addColumn<PictureFileProblem>("problem");
        QTest::addColumn<QString>("path");
        QVERIFY(m_folder.isValid());
        const QString folder = m_folder.filePath(QStringLiteral("bad"));
        QVERIFY(QDir().mkpath(folder));
        for (const test::BadPictureFile& file : test::makeBadPictureFiles(folder)) {
            QTest::newRow(qPrintable(file.what)) << file.problem << file.path;
        }
    }

    void aFileThatIsNoSourcePictureIsRefusedWithItsSentence() {
        QFETCH(PictureFileProblem, problem);
        QFETCH(QString, path);
        static const std::map<PictureFileProblem, QString> sentences{
            {PictureFileProblem::Missing, "\"%1\" cannot be opened: there is no such file."},
            {PictureFileProblem::Unreadable,
             "\"%1\" cannot be opened: it is a folder or cannot be read."},
            {PictureFileProblem::Empty, "\"%1\" cannot be opened: the file is empty."},
            {PictureFileProblem::NotAPicture,
             "\"%1\" cannot be opened: it is not a picture in a format that can be read."},
            {PictureFileProblem::Damaged,
             "\"%1\" cannot be opened: the picture is damaged or incomplete."},
            {PictureFileProblem::TooLarge,
             "\"%1\" cannot be opened: the picture is too large, as at most 16384 pixels a side "
             "and 100 million pixels in all can be read."},
            {PictureFileProblem::TooSmall,
             "\"%1\" cannot be opened: the picture is less than 40 pixels wide or high."},
        };
        const auto opened = openPictureFile(path);
        QVERIFY(std::holds_alternative<PictureFileError>(opened));
        const PictureFileError& error = std::get<PictureFileError>(opened);
        QCOMPARE(error.problem, problem);
        QCOMPARE(error.nativePath, QFile::encodeName(path));
        QCOMPARE(problemMessage(error), sentences.at(problem).arg(path));
    }

    void theSummariesSayHowThePictureCameToBe_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("scaled") << "photo.jpg" << QSize(3024, 4032) << true
                                << "photo.jpg, 3024 × 4032, scaled to 360 × 480 and cut at the "
                                   "centre"
                                << "photo.jpg, 3024 by 4032 pixels, scaled to 360 by 480 and cut "
                                   "at the centre";
        QTest::newRow("pixel for pixel") << "photo.png" << QSize(360, 480) << false
                                         << "photo.png, 360 × 480, shown pixel for pixel"
                                         << "photo.png, 360 by 480 pixels, shown pixel for pixel";
        QTest::newRow("a name that looks like a placeholder")
            << "%2 %1.png" << QSize(50, 60) << true
            << "%2 %1.png, 50 × 60, scaled to 360 × 480 and cut at the centre"
            << "%2 %1.png, 50 by 60 pixels, scaled to 360 by 480 and cut at the centre";
    }

    void theSummariesSayHowThePictureCameToBe() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, scaled);
        QFETCH(QString, shown);
        QFETCH(QString, spoken);
        const OpenedPicture opened{TBitmap(), name, size, scaled};
        QCOMPARE(fittingSummary(opened), shown);
        QCOMPARE(spokenFittingSummary(opened), spoken);
    }

    void theFilterOffersTheReadableFormatsThenEveryFile() {
        const QString filter = pictureFileFilter();
        const QStringList filters = filter.split(QStringLiteral(";;"));
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters.at(1), QStringLiteral("All files (*)"));
        const QRegularExpression pictures(QStringLiteral("^Pictures \\(((\\*\\.[a-z0-9]+ )*"
                                                         "\\*\\.[a-z0-9]+)\\)$"));
        const QRegularExpressionMatch match = pictures.match(filters.at(0));
        QVERIFY2(match.hasMatch(), qPrintable(filters.at(0)));
        const QStringList patterns = match.captured(1).split(QLatin1Char(' '));
        for (const char* pattern :
             {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.pbm", "*.pgm", "*.ppm"}) {
            QVERIFY2(patterns.contains(QLatin1String(pattern)), pattern);
        }
        QCOMPARE(patterns.count(QStringLiteral("*.png")), 1);
    }
};

QTEST_GUILESS_MAIN(PictureFileTest)
#include "picture_file_test.moc"
