#include "picture_file.h"

#include "errors.h"
#include "picture_block.h"
#include "picture_fitting.h"
#include "tiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <span>

namespace niteiru {

// The context of the texts about picture files, for their translations.
class PictureFile {
    Q_DECLARE_TR_FUNCTIONS(niteiru::PictureFile)

public:
    static QString problem(PictureFileProblem problem);
};

namespace {

// What a reader may allocate for the largest picture, in the megabytes that
// Qt counts, rounded up: 8 bytes a pixel, the most any format decodes to.
constexpr qint64 Megabyte = 1024 * 1024;
constexpr int ReaderAllocationLimit =
    static_cast<int>((LargestPicturePixels * 8 + Megabyte - 1) / Megabyte);

bool tooLarge(QSize size) {
    return size.width() > LargestPictureSide || size.height() > LargestPictureSide ||
           qint64{size.width()} * size.height() > LargestPicturePixels;
}

PictureFileError refused(PictureFileProblem problem, const QString& path) {
    return {problem, path};
}

} // namespace

QString PictureFile::problem(PictureFileProblem problem) {
    switch (problem) {
    case PictureFileProblem::Missing:
        return tr("\"%1\" cannot be opened: there is no such file.");
    case PictureFileProblem::Unreadable:
        return tr("\"%1\" cannot be opened: it is a folder or cannot be read.");
    case PictureFileProblem::Empty:
        return tr("\"%1\" cannot be opened: the file is empty.");
    case PictureFileProblem::NotAPicture:
        return tr("\"%1\" cannot be opened: it is not a picture in a format that can be read.");
    case PictureFileProblem::Damaged:
        return tr("\"%1\" cannot be opened: the picture is damaged or incomplete.");
    case PictureFileProblem::TooLarge:
        //: %2 is the most pixels a side, %3 the most pixels in all, in millions.
        return tr("\"%1\" cannot be opened: the picture is too large, as at most %2 pixels a "
                  "side and %3 million pixels in all can be read.");
    case PictureFileProblem::TooSmall:
        //: %2 is the fewest pixels a side, a tile's width.
        return tr("\"%1\" cannot be opened: the picture is less than %2 pixels wide or high.");
    }
    return tr("\"%1\" cannot be opened: the picture is damaged or incomplete.");
}

std::variant<OpenedPicture, PictureFileError> readPicture(QIODevice& device, const QString& path) {
    if (!device.isReadable()) {
        return refused(PictureFileProblem::Unreadable, path);
    }
    if (device.peek(1).isEmpty()) {
        return refused(PictureFileProblem::Empty, path);
    }
    // The limit is the process's; every reading sets the same one, so that no
    // decoder allocates beyond what the largest picture needs even when the
    // file does not say its size up front.
    QImageReader::setAllocationLimit(ReaderAllocationLimit);
    QImageReader reader(&device);
    // A file's name says nothing of its content: a photograph saved as
    // ".png" is still read.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return refused(reader.error() == QImageReader::DeviceError
                           ? PictureFileProblem::Unreadable
                           : PictureFileProblem::NotAPicture,
                       path);
    }
    const QSize claimed = reader.size();
    if (claimed.isValid() && tooLarge(claimed)) {
        return refused(PictureFileProblem::TooLarge, path);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        switch (reader.error()) {
        case QImageReader::DeviceError:
            return refused(PictureFileProblem::Unreadable, path);
        case QImageReader::UnsupportedFormatError:
            return refused(PictureFileProblem::NotAPicture, path);
        default:
            return refused(PictureFileProblem::Damaged, path);
        }
    }
    if (tooLarge(image.size())) {
        return refused(PictureFileProblem::TooLarge, path);
    }
    if (image.width() < TileSize || image.height() < TileSize) {
        return refused(PictureFileProblem::TooSmall, path);
    }
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (gray.isNull()) {
        // Only a picture too large for the memory left fails to convert.
        return refused(PictureFileProblem::TooLarge, path);
    }
    const GrayImage pixels{
        gray.width(), gray.height(), static_cast<std::size_t>(gray.bytesPerLine()),
        std::span(gray.constBits(), static_cast<std::size_t>(gray.sizeInBytes()))};
    return OpenedPicture{fitPicture(pixels), QFileInfo(path).fileName(), image.size(),
                         !fitsPixelForPixel(image.width(), image.height())};
}

std::variant<OpenedPicture, PictureFileError> openPictureFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return refused(PictureFileProblem::Missing, path);
    }
    // A folder, a pipe or a device is no picture file, and a pipe could keep
    // the reading waiting for ever.
    if (!info.isFile()) {
        return refused(PictureFileProblem::Unreadable, path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refused(QFileInfo::exists(path) ? PictureFileProblem::Unreadable
                                               : PictureFileProblem::Missing,
                       path);
    }
    return readPicture(file, path);
}

TBitmap builtInPicture() {
    QFile file(QStringLiteral(":/niteiru/source_picture.blk"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInvalidGraphic("the built-in picture cannot be read");
    }
    const QByteArray block = file.readAll();
    return decodePictureBlock(std::span(reinterpret_cast<const std::uint8_t*>(block.constData()),
                                        static_cast<std::size_t>(block.size())));
}

QString problemMessage(const PictureFileError& error) {
    const QString file = QDir::toNativeSeparators(error.path);
    switch (error.problem) {
    case PictureFileProblem::TooLarge:
        return PictureFile::problem(error.problem)
            .arg(file, QString::number(LargestPictureSide),
                 QString::number(LargestPicturePixels / 1'000'000));
    case PictureFileProblem::TooSmall:
        return PictureFile::problem(error.problem).arg(file, QString::number(TileSize));
    default:
        return PictureFile::problem(error.problem).arg(file);
    }
}

QString fittingSummary(const OpenedPicture& opened) {
    const QString width = QString::number(opened.originalSize.width());
    const QString height = QString::number(opened.originalSize.height());
    if (!opened.scaled) {
        return PictureFile::tr("%1, %2 × %3, shown pixel for pixel")
            .arg(opened.fileName, width, height);
    }
    //: The file's name, its width and height, then the source picture's.
    return PictureFile::tr("%1, %2 × %3, scaled to %4 × %5 and cut at the centre")
        .arg(opened.fileName, width, height, QString::number(PictureWidth),
             QString::number(PictureHeight));
}

QString spokenFittingSummary(const OpenedPicture& opened) {
    const QString width = QString::number(opened.originalSize.width());
    const QString height = QString::number(opened.originalSize.height());
    if (!opened.scaled) {
        //: Read aloud by a screen reader: words, commas and full stops only.
        return PictureFile::tr("%1, %2 by %3 pixels, shown pixel for pixel")
            .arg(opened.fileName, width, height);
    }
    //: Read aloud by a screen reader: words, commas and full stops only.
    return PictureFile::tr("%1, %2 by %3 pixels, scaled to %4 by %5 and cut at the centre")
        .arg(opened.fileName, width, height, QString::number(PictureWidth),
             QString::number(PictureHeight));
}

QString pictureFileFilter() {
    QStringList patterns;
    const QMimeDatabase mimeTypes;
    for (const QByteArray& name : QImageReader::supportedMimeTypes()) {
        for (const QString& suffix :
             mimeTypes.mimeTypeForName(QString::fromLatin1(name)).suffixes()) {
            patterns << QStringLiteral("*.") + suffix;
        }
    }
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    patterns.sort();
    patterns.removeDuplicates();
    //: The file dialog's filter of the picture formats.
    return PictureFile::tr("Pictures") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QStringLiteral(");;") + PictureFile::tr("All files") + QStringLiteral(" (*)");
}

} // namespace niteiru
