#pragma once

// What reading a picture file owes any bytes, checked the same way by the
// fuzzer and by the test that replays its seeds: the bytes are either refused
// for a reason that bytes can give, with a sentence that names them, or made
// into a source picture (360 × 480, 8 bits, the linear gray colour table)
// from a picture of 40 × 40 to the largest size read, scaled unless it is
// exactly 360 × 480, the same every time, whose tiles can be captured, and
// decoded from pixels that are all in the bytes: Qt's reader, given a picture
// of the right size and format to decode into, writes the same pixels
// whatever that picture held before.

#include "gray_work_bitmap.h"
#include "picture_file.h"
#include "tiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <variant>

namespace niteiru::fuzzing {

struct PictureFileOutcome {
    // Why the bytes were refused, or nothing when they were read.
    std::optional<PictureFileProblem> problem;
    // Empty when the reading did what it owes; otherwise what went wrong.
    std::string fault;
};

namespace detail {

inline const QString& inputName() {
    static const QString name = QStringLiteral("input.bin");
    return name;
}

inline std::variant<OpenedPicture, PictureFileError> readBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readPicture(buffer, inputName());
}

inline bool samePixels(const TBitmap& a, const TBitmap& b) {
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                        static_cast<std::size_t>(a.Width())) != 0) {
            return false;
        }
    }
    return true;
}

inline std::string faultOfRefusal(const PictureFileError& error) {
    if (error.problem == PictureFileProblem::missing) {
        return "bytes in memory were said to be missing";
    }
    if (error.nativePath != QFile::encodeName(inputName())) {
        return "the refusal names another file";
    }
    if (!problemMessage(error).contains(inputName())) {
        return "the sentence does not name the file";
    }
    return {};
}

// The pixels that Qt's reader decodes from `bytes` into a picture of `size`
// and `format` filled with `fill` beforehand (the reader decodes into the
// picture it is given when its size and format are those of the file), or a
// null picture when it decodes none.
inline QImage decodedOver(const QByteArray& bytes, QSize size, QImage::Format format,
                          std::uint8_t fill) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage image(size, format);
    if (image.isNull()) {
        return {};
    }
    std::memset(image.bits(), fill, static_cast<std::size_t>(image.sizeInBytes()));
    if (!reader.read(&image)) {
        return {};
    }
    return image;
}

// Whether two pictures of one size and format have the same pixels, the
// bits of each row's padding left out.
inline bool sameDecodedPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable()) {
        return false;
    }
    const qint64 rowBits = qint64{a.width()} * a.depth();
    const auto wholeBytes = static_cast<std::size_t>(rowBits / 8);
    const int restBits = static_cast<int>(rowBits % 8);
    const bool leastFirst = a.format() == QImage::Format_MonoLSB;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* rowA = a.constScanLine(y);
        const uchar* rowB = b.constScanLine(y);
        if (std::memcmp(rowA, rowB, wholeBytes) != 0) {
            return false;
        }
        if (restBits > 0) {
            const unsigned mask =
                leastFirst ? (1u << restBits) - 1u : (0xFFu << (8 - restBits)) & 0xFFu;
            if (((rowA[wholeBytes] ^ rowB[wholeBytes]) & mask) != 0) {
                return false;
            }
        }
    }
    return true;
}

// A fault when the picture that the reading took holds pixels that Qt's
// reader did not write from the bytes.
inline std::string faultOfUnwrittenPixels(const QByteArray& bytes) {
    const QImage first = decodedOver(bytes, QSize(1, 1), QImage::Format_ARGB32, 0);
    if (first.isNull()) {
        return "the picture that was read cannot be decoded again";
    }
    const QImage zeros = decodedOver(bytes, first.size(), first.format(), 0x00);
    const QImage ones = decodedOver(bytes, first.size(), first.format(), 0xFF);
    if (!sameDecodedPixels(zeros, ones)) {
        return "the picture holds pixels that the reader did not write from the bytes";
    }
    return {};
}

inline std::string faultOfPicture(const QByteArray& bytes, const OpenedPicture& opened) {
    const TBitmap& picture = opened.picture;
    if (picture.Width() != PictureWidth || picture.Height() != PictureHeight ||
        picture.PixelFormat() != TPixelFormat::pf8bit) {
        return "the picture is not 360 x 480 at 8 bits";
    }
    const std::vector<TRgb>& table = picture.colorTable();
    if (table.size() != 256) {
        return "the colour table has " + std::to_string(table.size()) + " entries";
    }
    for (std::size_t g = 0; g < table.size(); ++g) {
        if (table[g] != grayLevel(static_cast<std::uint8_t>(g))) {
            return "colour table entry " + std::to_string(g) + " is not its gray";
        }
    }
    const QSize size = opened.originalSize;
    if (size.width() < TileSize || size.height() < TileSize || size.width() > LargestPictureSide ||
        size.height() > LargestPictureSide ||
        qint64{size.width()} * size.height() > LargestPicturePixels) {
        return "a picture of " + std::to_string(size.width()) + " x " +
               std::to_string(size.height()) + " was read";
    }
    if (opened.scaled == (size == QSize(PictureWidth, PictureHeight))) {
        return "scaled is wrong for the size";
    }
    if (opened.fileName != inputName() || fittingSummary(opened).isEmpty() ||
        spokenFittingSummary(opened).isEmpty()) {
        return "the picture is not named";
    }
    const auto again = readBytes(bytes);
    if (!std::holds_alternative<OpenedPicture>(again) ||
        !samePixels(std::get<OpenedPicture>(again).picture, picture)) {
        return "a second reading gave another picture";
    }
    if (std::string fault = faultOfUnwrittenPixels(bytes); !fault.empty()) {
        return fault;
    }
    const TileRects rects = makeTileRects();
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    captureTile(picture, rects, TileCount - 1, tile);
    return {};
}

} // namespace detail

inline PictureFileOutcome checkPictureBytes(const QByteArray& bytes) {
    PictureFileOutcome outcome;
    try {
        const auto read = detail::readBytes(bytes);
        if (const auto* error = std::get_if<PictureFileError>(&read)) {
            outcome.problem = error->problem;
            outcome.fault = detail::faultOfRefusal(*error);
        } else {
            outcome.fault = detail::faultOfPicture(bytes, std::get<OpenedPicture>(read));
        }
    } catch (const std::exception& error) {
        outcome.fault = std::string("the reading threw: ") + error.what();
    }
    return outcome;
}

} // namespace niteiru::fuzzing
