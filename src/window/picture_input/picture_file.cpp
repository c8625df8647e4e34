#include "picture_file.h"

#include "errors.h"
#include "picture_block.h"
#include "picture_fitting.h"
#include "picture_inspection.h"
#include "regular_file.h"
#include "tiles.h"
#include "visible_file_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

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

bool tooSmall(QSize size) {
    return size.width() < TileSize || size.height() < TileSize;
}

// The file's name after its last folder separator.
QByteArray baseName(const QByteArray& nativePath) {
    qsizetype slash = nativePath.lastIndexOf('/');
#ifdef Q_OS_WIN
    slash = std::max(slash, nativePath.lastIndexOf('\\'));
#endif
    return nativePath.mid(slash + 1);
}

// Whether a picture with a colour table has a pixel whose index the table
// does not hold; Qt shows such a pixel in a colour of its own.
bool indexBeyondColourTable(const QImage& image) {
    const int colours = image.colorCount();
    if (image.format() == QImage::Format_Indexed8) {
        if (colours >= 256) {
            return false;
        }
        for (int y = 0; y < image.height(); ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                if (row[x] >= colours) {
                    return true;
                }
            }
        }
        return false;
    }
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        if (colours >= 2) {
            return false;
        }
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelIndex(x, y) >= colours) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

PictureFileError::PictureFileError(PictureFileProblem why, QByteArray bytesOfPath,
                                   std::string found)
    : problem(why), nativePath(std::move(bytesOfPath)), detail(std::move(found)) {}

PictureFileError::PictureFileError(PictureFileProblem why, const QString& path, std::string found)
    : PictureFileError(why, QFile::encodeName(path), std::move(found)) {}

QString PictureFile::problem(PictureFileProblem problem) {
    switch (problem) {
    case PictureFileProblem::missing:
        return tr("\"%1\" cannot be opened: there is no such file.");
    case PictureFileProblem::linkLoop:
        return tr("\"%1\" cannot be opened: its symbolic links lead round in a loop.");
    case PictureFileProblem::unreadable:
        return tr("\"%1\" cannot be opened: it is a folder or cannot be read.");
    case PictureFileProblem::empty:
        return tr("\"%1\" cannot be opened: the file is empty.");
    case PictureFileProblem::notAPicture:
        return tr("\"%1\" cannot be opened: it is not a picture in a format that can be read.");
    case PictureFileProblem::damaged:
        return tr("\"%1\" cannot be opened: the picture is damaged or incomplete.");
    case PictureFileProblem::tooLarge:
        //: %2 is the most pixels a side, %3 the most pixels in all, in millions.
        return tr("\"%1\" cannot be opened: the picture is too large, as at most %2 pixels a "
                  "side and %3 million pixels in all can be read.");
    case PictureFileProblem::tooSmall:
        //: %2 is the fewest pixels a side, a tile's width.
        return tr("\"%1\" cannot be opened: the picture is less than %2 pixels wide or high.");
    }
    return tr("\"%1\" cannot be opened: the picture is damaged or incomplete.");
}

std::variant<OpenedPicture, PictureFileError>
readPicture(QIODevice& device, const QByteArray& nativePath, PictureFit fit) {
    const auto refused = [&nativePath](PictureFileProblem problem, std::string_view detail = {}) {
        return PictureFileError{problem, nativePath, std::string(detail)};
    };
    if (!device.isReadable() || device.isSequential()) {
        return refused(PictureFileProblem::unreadable);
    }
    if (device.peek(1).isEmpty()) {
        return refused(PictureFileProblem::empty);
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
        if (reader.error() == QImageReader::DeviceError) {
            return refused(PictureFileProblem::unreadable);
        }
        // Some readers refuse a size larger than they read as if the file
        // were no picture at all.
        const std::optional<QSize> claimed = sizeClaimedByUnreadFile(device);
        if (claimed && tooLarge(*claimed)) {
            return refused(PictureFileProblem::tooLarge, "the header claims a size too large");
        }
        return refused(PictureFileProblem::notAPicture);
    }
    // What is inspected is what the reader has chosen to decode.
    const PictureInspection inspection = inspectPicture(device, reader.format());
    if (inspection.claimedSize) {
        if (tooLarge(*inspection.claimedSize)) {
            return refused(PictureFileProblem::tooLarge, "the header claims a size too large");
        }
        if (tooSmall(*inspection.claimedSize)) {
            return refused(PictureFileProblem::tooSmall, "the header claims a size too small");
        }
    }
    switch (inspection.verdict) {
    case PictureInspection::Verdict::whole:
        break;
    case PictureInspection::Verdict::damaged:
        return refused(PictureFileProblem::damaged, inspection.finding);
    case PictureInspection::Verdict::unreadable:
        return refused(PictureFileProblem::notAPicture, inspection.finding);
    }
    const QSize claimed = reader.size();
    if (claimed.isValid() && tooLarge(claimed)) {
        return refused(PictureFileProblem::tooLarge, "the reader gives a size too large");
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        switch (reader.error()) {
        case QImageReader::DeviceError:
            return refused(PictureFileProblem::unreadable);
        case QImageReader::UnsupportedFormatError:
            return refused(PictureFileProblem::notAPicture);
        default:
            return refused(PictureFileProblem::damaged, "the reader cannot decode the pixels");
        }
    }
    if (tooLarge(image.size())) {
        return refused(PictureFileProblem::tooLarge, "the decoded picture is too large");
    }
    if (tooSmall(image.size())) {
        return refused(PictureFileProblem::tooSmall);
    }
    if (indexBeyondColourTable(image)) {
        return refused(PictureFileProblem::damaged,
                       "a pixel's colour index is beyond the colour table");
    }
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (gray.isNull()) {
        // Only a picture too large for the memory left fails to convert.
        return refused(PictureFileProblem::tooLarge, "the memory left is too little");
    }
    const GrayImage pixels{
        gray.width(), gray.height(), static_cast<std::size_t>(gray.bytesPerLine()),
        std::span(gray.constBits(), static_cast<std::size_t>(gray.sizeInBytes()))};
    return OpenedPicture{fitPicture(pixels, fit), visibleFileName(baseName(nativePath)),
                         image.size(), !fitsPixelForPixel(image.width(), image.height()), fit};
}

std::variant<OpenedPicture, PictureFileError> readPicture(QIODevice& device, const QString& path,
                                                          PictureFit fit) {
    return readPicture(device, QFile::encodeName(path), fit);
}

std::variant<OpenedPicture, PictureFileError> openPictureFile(const QByteArray& nativePath,
                                                              PictureFit fit) {
    auto opened = openRegularFile(nativePath);
    if (const auto* problem = std::get_if<PictureFileProblem>(&opened)) {
        return PictureFileError{*problem, nativePath};
    }
    return readPicture(*std::get<std::unique_ptr<QFile>>(opened), nativePath, fit);
}

std::variant<OpenedPicture, PictureFileError> openPictureFile(const QString& path, PictureFit fit) {
    return openPictureFile(QFile::encodeName(path), fit);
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
    const QString file = QDir::toNativeSeparators(visibleFileName(error.nativePath));
    switch (error.problem) {
    case PictureFileProblem::tooLarge:
        return PictureFile::problem(error.problem)
            .arg(file, QString::number(LargestPictureSide),
                 QString::number(LargestPicturePixels / 1'000'000));
    case PictureFileProblem::tooSmall:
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
    if (opened.fit == PictureFit::contain) {
        //: The file's name, its width and height, the source picture's, then
        //: the gray level around the picture.
        return PictureFile::tr("%1, %2 × %3, scaled to lie inside %4 × %5, gray %6 around it")
            .arg(opened.fileName, width, height, QString::number(PictureWidth),
                 QString::number(PictureHeight), QString::number(PaddingGray));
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
    if (opened.fit == PictureFit::contain) {
        //: Read aloud by a screen reader: words, commas and full stops only.
        return PictureFile::tr(
                   "%1, %2 by %3 pixels, scaled to lie inside %4 by %5, gray level %6 around it")
            .arg(opened.fileName, width, height, QString::number(PictureWidth),
                 QString::number(PictureHeight), QString::number(PaddingGray));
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
