#pragma once

#include "bitmap.h"
#include "picture_fitting.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <string>
#include <variant>

class QIODevice;

namespace niteiru {

// A picture file made into the source picture: 360 × 480, 8 bits per pixel
// with a linear gray colour table (entry g is gray g), as the built-in one is.
struct OpenedPicture {
    TBitmap picture;
    // The file's name without its folder, as the title and the texts say it:
    // control characters and bytes that are not UTF-8 written as visible
    // escapes (visible_file_name.h).
    QString fileName;
    // The picture's size in the file (turned upright where the file says how).
    QSize originalSize;
    // Whether it was scaled (else taken pixel for pixel), and how: to cover
    // the source picture, cut at the centre, or to lie inside it.
    bool scaled = false;
    PictureFit fit = PictureFit::cover;
};

// Why a file cannot be the source picture.
enum class PictureFileProblem {
    missing,     // no file of that name
    linkLoop,    // symbolic links that lead round in a loop
    unreadable,  // there, but cannot be read (permissions, a folder)
    empty,       // a file of no bytes
    notAPicture, // no image reader knows its format
    damaged,     // a known format, but its content cannot be decoded, or
                 // its pixels are not all in the file
    tooLarge,    // claims a size too large to decode safely
    tooSmall,    // under 40 pixels in width or height
};

struct PictureFileError {
    // The file named by the bytes of its path, or by a path as text, which
    // is encoded as the file system encodes names (QFile::encodeName).
    PictureFileError(PictureFileProblem problem, QByteArray nativePath, std::string detail = {});
    PictureFileError(PictureFileProblem problem, const QString& path, std::string detail = {});

    PictureFileProblem problem;
    // The file as the user named it: the bytes of its path, which need not
    // be UTF-8.
    QByteArray nativePath;
    // What was found wrong, for a developer, in English: "the rows run past
    // the end of the file"; empty where the problem says all. Never shown.
    std::string detail;
};

// The largest picture that is read: wider or higher than this, or with more
// pixels in all, it is refused as TooLarge before its pixels are decoded. The
// largest photographs of today's cameras fit; a decoder never holds more than
// LargestPicturePixels × 8 bytes (16 bits for each of four channels).
inline constexpr int LargestPictureSide = 16384;
inline constexpr qint64 LargestPicturePixels = 100'000'000;

// Reads the picture file whose path is the bytes `nativePath`, as the
// system has them (a name need not be UTF-8), and fits it to 360 × 480 gray:
// exactly that size is taken pixel for pixel, any other is scaled, keeping
// its proportions, as `fit` says (fitGrayLevels): to cover it and cut at the
// centre, or to lie inside it with middle gray around; colours become gray as
// Qt converts them to 8-bit gray. Every pixel of the result comes from the
// file: a file whose header promises pixels that are not all in it is
// Damaged. Never throws for anything the file holds (only when memory runs
// out); opens no file but a regular one, and never waits on a pipe or a
// device.
[[nodiscard]] std::variant<OpenedPicture, PictureFileError>
openPictureFile(const QByteArray& nativePath, PictureFit fit = PictureFit::cover);
// The same for a path as text, encoded as the file system encodes names.
[[nodiscard]] std::variant<OpenedPicture, PictureFileError>
openPictureFile(const QString& path, PictureFit fit = PictureFit::cover);

// What openPictureFile does once the file is open: reads the picture from
// `device`, open for reading and not sequential (a file or a buffer), the
// format decided by its content alone, and fits it. `nativePath` (or `path`,
// encoded) names the picture in the result. Gives Empty, NotAPicture,
// Damaged, TooLarge, TooSmall, or Unreadable when the device fails or is
// sequential. Leaves the device open, its position anywhere.
[[nodiscard]] std::variant<OpenedPicture, PictureFileError>
readPicture(QIODevice& device, const QByteArray& nativePath, PictureFit fit = PictureFit::cover);
[[nodiscard]] std::variant<OpenedPicture, PictureFileError>
readPicture(QIODevice& device, const QString& path, PictureFit fit = PictureFit::cover);

// The built-in picture, as the window shows it at start. Throws
// EInvalidGraphic when the program's resources lack it.
[[nodiscard]] TBitmap builtInPicture();

// What the error box and standard error say: names the file and the problem,
// in the user's language, one sentence. The file is named as
// visibleFileName() writes its path, so that a newline or a byte that is not
// UTF-8 in its name shows as an escape.
[[nodiscard]] QString problemMessage(const PictureFileError& error);

// How the shown picture came to be, for the pane's tool tip:
// "photo.jpg, 3024 × 4032, scaled to 360 × 480 and cut at the centre", or
// "photo.png, 360 × 480, shown pixel for pixel".
[[nodiscard]] QString fittingSummary(const OpenedPicture& opened);
// The same in words for assistive technology, without symbols:
// "photo.jpg, 3024 by 4032 pixels, scaled to 360 by 480 and cut at the centre".
[[nodiscard]] QString spokenFittingSummary(const OpenedPicture& opened);

// The file name filters for a file dialog, separated by ";;": the picture
// formats that this machine's image readers offer ("Pictures (*.bmp *.gif
// *.jpeg *.jpg …)"), then every file ("All files (*)").
[[nodiscard]] QString pictureFileFilter();

} // namespace niteiru
