#pragma once

// What reading a picture file owes any bytes, checked the same way by the
// fuzzer and by the test that replays its seeds: the bytes are either refused
// for a reason that bytes can give, with a sentence that names them, or made
// into a source picture (360 × 480, 8 bits, the linear gray colour table)
// from a picture of 40 × 40 to the largest size read, scaled unless it is
// exactly 360 × 480, the same every time, whose tiles can be captured.

#include "gray_work_bitmap.h"
#include "picture_file.h"
#include "tiles.h"

#include <QBuffer>
#include <QByteArray>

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
    if (error.problem == PictureFileProblem::Missing) {
        return "bytes in memory were said to be missing";
    }
    if (error.path != inputName()) {
        return "the refusal names another file";
    }
    if (!problemMessage(error).contains(inputName())) {
        return "the sentence does not name the file";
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
