// A picture file made into the source picture, as a caller of openPictureFile
// sees it: pictures of every size and kind of pixel, written with Qt's image
// writers, against the fitting computed the plain way from the gray that Qt
// makes of them; every kind of file that cannot be read, with its sentence;
// the built-in picture written out and read back; the summaries and the file
// dialog's filter.

#include "picture_file.h"

#include "fitting_reference.h"
#include "picture_files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

using namespace niteiru;

namespace {

// Noise in 16 bits a channel, with alpha where the format has it, so that
// every weight of the filter and every bit of the deeper formats shows.
QImage noise(int width, int height, QImage::Format format) {
    // The pixels are drawn in the deepest format and converted only at the end, so one loop serves
    // every format in the table, and a 16-bit format gets real 16-bit values rather than widened
    // 8-bit ones.
    QImage image(width, height, QImage::Format_RGBA64);
    // The seed comes from the size alone, so a size gives the same noise in every run and a
    // failure can be repeated. For 360 x 480 it is 360 * 977 + 480 = 352200.
    std::mt19937 random(static_cast<unsigned>(width * 977 + height));
    // The generator yields 32 bits, so the remainder keeps the low 16 and every level from 0 to
    // 65535 is equally likely. A library distribution could give other numbers on another standard
    // library, while this cannot.
    const auto level = [&random] { return static_cast<quint16>(random() % 65536); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The channels are drawn in statements of their own, because the order in which the
            // arguments of one call are evaluated is not fixed, and the noise could then differ
            // between compilers.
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
        // One byte is one pixel here, so the picture has to be pf8bit. Only Width() bytes are
        // taken from each row, which keeps any padding at its end out, and pixel (x, y) lands at y
        // * Width() + x.
        const std::uint8_t* row = picture.constScanLine(y);
        levels.insert(levels.end(), row, row + picture.Width());
    }
    return levels;
}

// The colour table in which entry g is the gray g. A picture with this table can be compared by
// its bytes alone, since each index is then its own gray level, as levelsOf relies on.
std::vector<TRgb> linearGray() {
    std::vector<TRgb> table;
    for (int g = 0; g < 256; ++g) {
        table.push_back(grayLevel(static_cast<std::uint8_t>(g)));
    }
    return table;
}

} // namespace

// The test tables carry this enum as a column, which needs it known to Qt's type system. The macro
// has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(niteiru::PictureFileProblem)

class PictureFileTest : public QObject {
    Q_OBJECT

private:
    // One folder serves all the tests and is deleted with its contents when the test object goes.
    // Tests therefore keep to file names of their own or to a subfolder, and check isValid()
    // first, as creating the folder can fail.
    QTemporaryDir m_folder;

private slots:
    // Qt Test calls this before the test of the same name and then runs that test once for each
    // row. The columns must agree in name and type with what the test fetches.
    void aPictureIsFittedByTheRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("writer");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("written");
        QTest::addColumn<QImage::Format>("read");
        // Values are streamed into a row in the order of the columns above, with exactly their
        // types. Going through typed parameters lets the rows below use plain literals and braces.
        const auto row = [](const char* what, const char* name, const char* writer, QSize size,
                            QImage::Format written, QImage::Format read) {
            QTest::newRow(what) << QString::fromLatin1(name) << QByteArray(writer) << size
                                << written << read;
        };
        using F = QImage;
        // This is the one row whose size is already that of the source picture, so it is the one
        // where the test expects scaled to be false.
        row("exact size, gray PNG", "exact.png", "PNG", {360, 480}, F::Format_Grayscale8,
            F::Format_Grayscale8);
        // 720 x 960 has the same 3:4 proportions as 360 x 480, so this is a plain halving. The
        // wide and tall rows below have other proportions and bring the cut into play.
        row("twice the size, gray PNG", "twice.png", "PNG", {720, 960}, F::Format_Grayscale8,
            F::Format_Grayscale8);
        row("larger and wide, colour PNG", "wide.png", "PNG", {1000, 700}, F::Format_RGB32,
            F::Format_RGB32);
        // The two formats differ because a 24-bit BMP comes back from Qt's reader with 32 bits a
        // pixel. The test checks the format that was read, not the one that was written.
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
        // The contents are JPEG while the name says PNG, so this row passes only if the kind of
        // file is found from its bytes and not from its suffix.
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
        // The writer is named outright instead of being left to the suffix, which is what makes
        // the misnamed JPEG possible. A failed save stops the row here, before a missing file
        // could look like a fault in openPictureFile.
        QVERIFY(noise(size.width(), size.height(), written).save(path, writer.constData()));
        // The file holds what the row says: Qt reads it back in that format.
        const QImage file(path);
        QCOMPARE(file.format(), read);

        const auto opened = openPictureFile(path);
        // The result holds either a picture or an error. Checking first gives an ordinary test
        // failure, where std::get on the wrong alternative would throw.
        QVERIFY(std::holds_alternative<OpenedPicture>(opened));
        const OpenedPicture& picture = std::get<OpenedPicture>(opened);
        QCOMPARE(picture.fileName, name);
        QCOMPARE(picture.originalSize, size);
        // True for every size but 360 x 480 itself; 720 x 960 counts as scaled although its
        // proportions fit.
        QCOMPARE(picture.scaled, size != QSize(360, 480));
        QCOMPARE(picture.picture.Width(), 360);
        QCOMPARE(picture.picture.Height(), 480);
        QCOMPARE(picture.picture.PixelFormat(), TPixelFormat::pf8bit);
        // The levels are compared further down as bare bytes, which says something about gray only
        // if the table maps each index to itself.
        QVERIFY(picture.picture.colorTable() == linearGray());

        // The reference starts from the file as Qt reads it back, not from the noise that was
        // written, because JPEG changes pixels on the way and the conversion to gray must start
        // from the same colours.
        const QImage gray = file.convertToFormat(QImage::Format_Grayscale8);
        const auto grayAt = [&gray](int x, int y) { return int(gray.constScanLine(y)[x]); };
        // The mismatch comes back as text, empty when the two agree, so a failing row prints what
        // differed instead of only that something did.
        const std::string mismatch = test::fittingMismatch(
            levelsOf(picture.picture), test::referenceFit(size.width(), size.height(), grayAt));
        QVERIFY2(mismatch.empty(), mismatch.c_str());
    }

    // Written as a picture file and read back, the built-in picture is the
    // built-in picture: same size, colour table and pixels, so that its tiles
    // compare exactly as the built-in one's do.
    void theBuiltInPictureReadBackIsTheBuiltInPicture() {
        const TBitmap builtIn = builtInPicture();
        // This has to hold before the loop below, which takes the red channel alone as the gray
        // level. That is right only while the table is the plain gray one.
        QCOMPARE(builtIn.colorTable(), linearGray());
        QImage image(builtIn.Width(), builtIn.Height(), QImage::Format_Grayscale8);
        for (int y = 0; y < builtIn.Height(); ++y) {
            for (int x = 0; x < builtIn.Width(); ++x) {
                // The index is looked up in the colour table, so the file holds the colour that is
                // shown and not the raw index, although with this table the two are the same
                // number.
                image.scanLine(y)[x] = builtIn.colorTable()[builtIn.constScanLine(y)[x]].red;
            }
        }
        // No writer is named here, so Qt chooses PNG from the suffix. The format must be a
        // lossless one, since the pixels are compared for equality afterwards.
        const QString path = m_folder.filePath(QStringLiteral("built_in.png"));
        QVERIFY(image.save(path));

        const auto opened = openPictureFile(path);
        QVERIFY(std::holds_alternative<OpenedPicture>(opened));
        const TBitmap& picture = std::get<OpenedPicture>(opened).picture;
        // Had the picture been scaled, equal pixels would be a matter of luck with the filter.
        // Unscaled, they have to come through untouched.
        QVERIFY(!std::get<OpenedPicture>(opened).scaled);
        QCOMPARE(picture.PixelFormat(), builtIn.PixelFormat());
        QVERIFY(picture.colorTable() == builtIn.colorTable());
        QVERIFY(levelsOf(picture) == levelsOf(builtIn));
    }

    void aFileThatIsNoSourcePictureIsRefusedWithItsSentence_data() {
        QTest::addColumn<PictureFileProblem>("problem");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shownAs");
        QVERIFY(m_folder.isValid());
        // The helper's files go into a folder of their own, so whatever it calls them cannot clash
        // with the names used by other tests.
        const QString folder = m_folder.filePath(QStringLiteral("bad"));
        QVERIFY(QDir().mkpath(folder));
        for (const test::BadPictureFile& file : test::makeBadPictureFiles(folder)) {
            QTest::newRow(qPrintable(file.what)) << file.problem << file.path << file.shownAs;
        }
    }

    void aFileThatIsNoSourcePictureIsRefusedWithItsSentence() {
        QFETCH(PictureFileProblem, problem);
        QFETCH(QString, path);
        QFETCH(QString, shownAs);
        // The expected sentences are written out in full instead of being taken from the program,
        // so a change of wording shows up here. The map is built once for all rows, and a problem
        // without an entry makes at() throw.
        static const std::map<PictureFileProblem, QString> sentences{
            {PictureFileProblem::missing, "\"%1\" cannot be opened: there is no such file."},
            {PictureFileProblem::linkLoop,
             "\"%1\" cannot be opened: its symbolic links lead round in a loop."},
            {PictureFileProblem::unreadable,
             "\"%1\" cannot be opened: it is a folder or cannot be read."},
            {PictureFileProblem::empty, "\"%1\" cannot be opened: the file is empty."},
            {PictureFileProblem::notAPicture,
             "\"%1\" cannot be opened: it is not a picture in a format that can be read."},
            {PictureFileProblem::damaged,
             "\"%1\" cannot be opened: the picture is damaged or incomplete."},
            {PictureFileProblem::tooLarge,
             "\"%1\" cannot be opened: the picture is too large, as at most 16384 pixels a side "
             "and 100 million pixels in all can be read."},
            {PictureFileProblem::tooSmall,
             "\"%1\" cannot be opened: the picture is less than 40 pixels wide or high."},
        };
        const auto opened = openPictureFile(path);
        QVERIFY(std::holds_alternative<PictureFileError>(opened));
        const PictureFileError& error = std::get<PictureFileError>(opened);
        // The error keeps the path as the bytes the file system uses, not as text, so that a name
        // that is no valid UTF-8 can still be reported exactly.
        QCOMPARE(error.nativePath, QFile::encodeName(path));
        // On a mismatch the number of the problem found and the detail from the error are printed,
        // which tells more than the bare comparison would.
        QVERIFY2(error.problem == problem,
                 qPrintable(QStringLiteral("refused as %1: ").arg(static_cast<int>(error.problem)) +
                            QString::fromStdString(error.detail)));
        // The expected name comes from the row, as shownAs can differ from the path. The whole
        // sentence is compared, so both the choice of words and the way the name is shown are
        // checked.
        QCOMPARE(problemMessage(error), sentences.at(problem).arg(shownAs));
    }

    // Whole files of the kinds that the bad ones are made from, the hand-made
    // ones among them, are read as Qt's reader decodes them.
    void aWholeFileOfEveryKindIsRead_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QVERIFY(m_folder.isValid());
        const QString folder = m_folder.filePath(QStringLiteral("good"));
        QVERIFY(QDir().mkpath(folder));
        for (const test::GoodPictureFile& file : test::makeGoodPictureFiles(folder)) {
            QTest::newRow(qPrintable(file.what)) << file.path << file.size;
        }
    }

    void aWholeFileOfEveryKindIsRead() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const auto opened = openPictureFile(path);
        // get_if gives null when the result is a picture. QFAIL leaves the function, so the
        // std::get below is reached only with a picture and cannot throw.
        if (const auto* error = std::get_if<PictureFileError>(&opened)) {
            QFAIL(qPrintable(problemMessage(*error) + QLatin1Char(' ') +
                             QString::fromStdString(error->detail)));
        }
        const OpenedPicture& picture = std::get<OpenedPicture>(opened);
        QCOMPARE(picture.originalSize, size);
        const QImage gray = QImage(path).convertToFormat(QImage::Format_Grayscale8);
        // The lambda below reads rows and columns without a bounds check, up to the size from the
        // row, so Qt's own decoding must have that size first.
        QCOMPARE(gray.size(), size);
        const auto grayAt = [&gray](int x, int y) { return int(gray.constScanLine(y)[x]); };
        const std::string mismatch = test::fittingMismatch(
            levelsOf(picture.picture), test::referenceFit(size.width(), size.height(), grayAt));
        QVERIFY2(mismatch.empty(), mismatch.c_str());
    }

    // The limits hold exactly at their values: a side of 16384 and 100
    // million pixels in all are read, one more is too large; 40 is read, 39
    // too small. Where the file is refused before its pixels are decoded, a
    // header that claims the size is enough, and one within the limits
    // whose pixels are missing is damaged, not too large.
    void theLimitsHoldAtTheirValues_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        // The problem is kept as an int so that one column can also say that the picture is read:
        // -1 stands for that, and the test tells the two apart by the sign.
        QTest::addColumn<int>("problem");
        constexpr int Read = -1;
        // Makes a complete PNG in memory, for the rows whose pixels really get decoded. The
        // pattern varies both ways, for instance (100, 10) gets (300 + 50) % 256 = 94.
        const auto gray = [](int width, int height) {
            QImage image(width, height, QImage::Format_Grayscale8);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    image.scanLine(y)[x] = static_cast<uchar>((x * 3 + y * 5) % 256);
                }
            }
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        };
        const auto row = [](const char* what, const QByteArray& bytes, QSize size, int problem) {
            QTest::newRow(what) << bytes << size << problem;
        };
        using P = PictureFileProblem;
        // 16384 x 40 lies on two limits at once, the longest side and the shortest, and at 655360
        // pixels it is far from the limit on the total.
        row("16384 wide, read", gray(16384, 40), {16384, 40}, Read);
        row("16384 high, read", gray(40, 16384), {40, 16384}, Read);
        row("16385 wide, too large", test::pngClaiming(16385, 40), {}, int(P::tooLarge));
        row("16385 high, too large", test::pngClaiming(40, 16385), {}, int(P::tooLarge));
        row("16385 wide BMP, too large", test::bmpClaiming(16385, 40), {}, int(P::tooLarge));
        // With the row above it this pins the side limit for a BMP: 16385 is refused for its size,
        // 16384 gets past that check and fails only for want of pixels.
        row("16384 wide BMP without its pixels, damaged", test::bmpClaiming(16384, 40), {},
            int(P::damaged));
        // 10000 x 10000 is exactly 100 million, so the limit on the total must let it through.
        // Damaged, not too large, is the proof that it did.
        row("10000 x 10000 without its pixels, damaged", test::pngClaiming(10000, 10000), {},
            int(P::damaged));
        row("10000 x 10000 BMP without its pixels, damaged", test::bmpClaiming(10000, 10000), {},
            int(P::damaged));
        // 7122 x 14041 is 100000002, the fewest pixels over the limit with
        // both sides within it.
        row("7122 x 14041, too large", test::pngClaiming(7122, 14041), {}, int(P::tooLarge));
        row("7122 x 14041 BMP, too large", test::bmpClaiming(7122, 14041), {}, int(P::tooLarge));
        row("40 x 40, read", gray(40, 40), {40, 40}, Read);
        // One side at a time falls short here and in the next row, so a check of only the width or
        // only the height would let one of them through.
        row("39 x 40, too small", gray(39, 40), {}, int(P::tooSmall));
        row("40 x 39, too small", gray(40, 39), {}, int(P::tooSmall));
    }

    void theLimitsHoldAtTheirValues() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(int, problem);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // The bytes come from memory, so the name is only a label. The BMP rows are read under
        // this same .png name, so it must not decide how the bytes are decoded.
        const auto read = readPicture(buffer, QStringLiteral("limit.png"));
        if (problem < 0) {
            if (const auto* error = std::get_if<PictureFileError>(&read)) {
                QFAIL(qPrintable(problemMessage(*error)));
            }
            // The size column matters only for rows that are read; the refused ones leave it as an
            // invalid QSize that is not looked at.
            QCOMPARE(std::get<OpenedPicture>(read).originalSize, size);
        } else {
            QVERIFY(std::holds_alternative<PictureFileError>(read));
            QCOMPARE(int(std::get<PictureFileError>(read).problem), problem);
        }
    }

    // A name is said as it is, except what would break or disguise the
    // sentence: control characters, direction marks, the backslash and
    // bytes that are not UTF-8 show as escapes.
    void aNameIsSaidWithEscapesForWhatCannotShow_data() {
        // The name is a column of bytes and not of text, since several rows are no valid UTF-8 and
        // would not survive being turned into a QString.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("said");
        const auto row = [](const char* what, const QByteArray& name, const QString& said) {
            QTest::newRow(what) << name << said;
        };
        row("ordinary", "photo 1.png", QStringLiteral("photo 1.png"));
        row("Japanese", "写真.png", QStringLiteral("写真.png"));
        row("newline and tab", "a\nb\tc.png", QStringLiteral("a\\nb\\tc.png"));
        row("escape and delete", "a\x1b[31m\x7f.png", QStringLiteral("a\\x1b[31m\\x7f.png"));
        // A name with a real backslash and an n shows a doubled backslash, which keeps it apart
        // from the newline two rows up, shown with a single one.
        row("backslash", "a\\n.png", QStringLiteral("a\\\\n.png"));
        row("Latin-1 byte", "caf\xe9.png", QStringLiteral("caf\\xe9.png"));
        // The bytes C0 AF are a forbidden two-byte form of the slash, so each shows as a byte. The
        // literal is split because the b would otherwise be read as a further hex digit of the
        // escape before it.
        row("overlong slash",
            "a\xc0\xaf"
            "b",
            QStringLiteral("a\\xc0\\xafb"));
        // ED A0 80 would decode to D800, half of a surrogate pair, which UTF-8 does not allow. So
        // the three bytes are escaped one by one and not as a character.
        row("surrogate",
            "a\xed\xa0\x80"
            "b",
            QStringLiteral("a\\xed\\xa0\\x80b"));
        // E5 86 begins a three-byte character whose last byte is missing, so the decoder must not
        // read past the end of the name.
        row("cut at the end", "a\xe5\x86", QStringLiteral("a\\xe5\\x86"));
        // E2 80 AE is valid UTF-8 for U+202E, so it shows as a character and not as bytes. Left as
        // it is, it would make the rest of the name appear reversed, as exe.png.
        row("right-to-left override", "a\xe2\x80\xaegnp.exe", QStringLiteral("a\\u202egnp.exe"));
        row("next line, a C1 control",
            "a\xc2\x85"
            "b",
            QStringLiteral("a\\u0085b"));
    }

    void aNameIsSaidWithEscapesForWhatCannotShow() {
        QFETCH(QByteArray, name);
        QFETCH(QString, said);
        // The error is built by hand and no file is touched, so names can be tried that the file
        // system might not accept.
        const QString sentence =
            problemMessage(PictureFileError{PictureFileProblem::missing, name});
        QCOMPARE(sentence,
                 QStringLiteral("\"%1\" cannot be opened: there is no such file.").arg(said));
    }

    // A file is opened by the bytes of its path, UTF-8 or not, and named
    // with its escapes in the summaries.
    void aFileWhoseNameIsNotUtf8IsOpened() {
        QVERIFY(m_folder.isValid());
        // The path is put together as bytes, because E9 followed by a dot is no valid UTF-8 and a
        // QString would lose it. For the same reason the file is written with the C functions,
        // which take the bytes unchanged.
        const QByteArray path = QFile::encodeName(m_folder.path()) + "/caf\xe9.png";
        const QByteArray png = test::writtenFile(60, 50, "PNG");
        std::FILE* file = std::fopen(path.constData(), "wb");
        QVERIFY(file != nullptr);
        QCOMPARE(std::fwrite(png.constData(), 1, static_cast<std::size_t>(png.size()), file),
                 static_cast<std::size_t>(png.size()));
        // Buffered bytes may reach the file only on closing, so a full disk can show up here even
        // though fwrite reported success.
        QCOMPARE(std::fclose(file), 0);

        const auto opened = openPictureFile(path);
        if (const auto* error = std::get_if<PictureFileError>(&opened)) {
            QFAIL(qPrintable(problemMessage(*error)));
        }
        const OpenedPicture& picture = std::get<OpenedPicture>(opened);
        QCOMPARE(picture.fileName, QStringLiteral("caf\\xe9.png"));
        QCOMPARE(
            fittingSummary(picture),
            QStringLiteral("caf\\xe9.png, 60 × 50, scaled to 360 × 480 and cut at the centre"));
        std::remove(path.constData());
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
        // If the text were filled in with one arg() after another, the 50 would replace the %1
        // inside the name that was inserted before it. The name has to come through untouched.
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
        // The bitmap is left empty, so the 360 x 480 in the expected texts cannot come from the
        // picture's own size. The summaries have to manage with the name, the original size and
        // the flag.
        const OpenedPicture opened{TBitmap(), name, size, scaled};
        QCOMPARE(fittingSummary(opened), shown);
        QCOMPARE(spokenFittingSummary(opened), spoken);
    }

    void theFilterOffersTheReadableFormatsThenEveryFile() {
        const QString filter = pictureFileFilter();
        const QStringList filters = filter.split(QStringLiteral(";;"));
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters.at(1), QStringLiteral("All files (*)"));
        // Asks for lower-case patterns with exactly one space between them and none at the ends,
        // so that the split below gives clean patterns. The group leaves out the word and the
        // brackets.
        const QRegularExpression pictures(QStringLiteral("^Pictures \\(((\\*\\.[a-z0-9]+ )*"
                                                         "\\*\\.[a-z0-9]+)\\)$"));
        const QRegularExpressionMatch match = pictures.match(filters.at(0));
        QVERIFY2(match.hasMatch(), qPrintable(filters.at(0)));
        const QStringList patterns = match.captured(1).split(QLatin1Char(' '));
        // These formats must be there, while others are allowed, since what can be read depends on
        // the image plugins that are installed.
        for (const char* pattern :
             {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.pbm", "*.pgm", "*.ppm"}) {
            QVERIFY2(patterns.contains(QLatin1String(pattern)), pattern);
        }
        // A format that Qt lists under several names could easily bring a pattern in twice.
        QCOMPARE(patterns.count(QStringLiteral("*.png")), 1);
    }
};

// This main creates an application object without a GUI, so the tests run without a display. The
// class is declared in a source file, so the moc output has to be included below it.
QTEST_GUILESS_MAIN(PictureFileTest)
#include "picture_file_test.moc"
