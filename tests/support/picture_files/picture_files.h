#pragma once

// Picture files for the tests to open: made by hand where no writer would make
// them (a header claiming a huge size, a file cut short), with Qt's image
// writers otherwise.

#include "picture_file.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace niteiru::test {

// A PNG file of `width` × `height` 8-bit gray pixels as its header says, whose
// data holds a few rows at most.
[[nodiscard]] QByteArray pngClaiming(int width, int height);

// A BMP file of `width` × `height` 24-bit pixels as its header says, with no
// pixels at all.
[[nodiscard]] QByteArray bmpClaiming(int width, int height);

// A real JPEG file whose header says it is `width` × `height` (each at most
// 65535), its coded data that of a far smaller picture.
[[nodiscard]] QByteArray jpegClaiming(int width, int height);

// A real PNG file of noise, 200 × 150, cut off in the middle of its pixels.
[[nodiscard]] QByteArray truncatedPng();

// The first `numerator` / `denominator` of `bytes`.
[[nodiscard]] QByteArray cutShort(const QByteArray& bytes, int numerator, int denominator);

// An uncompressed BMP file of noise, `width` × |`height`| (rows stored from
// the top down when `height` is negative), of 1, 4, 8, 16, 24 or 32 bits a
// pixel, with a full table of grays below 16 bits, and the info header of
// `infoSize` bytes (12, 40, 108 or 124).
[[nodiscard]] QByteArray bmpFile(int width, int height, int bitCount, int infoSize = 40);

// What is wrong with a run-length coded BMP file.
enum class RunLengthFault {
    None,
    CutShort,         // the stream stops in the middle of its rows
    RowEndsEarly,     // a row's end comes before its last pixel
    PictureEndsEarly, // the picture's end comes before its last row
    Jump,             // a jump passes over pixels
    RunPastRow,       // a run goes on past the end of its row
    IndexBeyondTable, // a run's colour index is beyond the colour table
};

// A BMP file of `width` × `height` pixels, run-length coded in 8 bits (or 4
// when `fourBits`), rows of runs and literal runs, with a table of 12
// colours, and the fault asked for.
[[nodiscard]] QByteArray runLengthBmpFile(int width, int height, bool fourBits,
                                          RunLengthFault fault);

// An 8-bit BMP file of 48 × 48 whose colour table has 12 entries, with one
// pixel of index 200.
[[nodiscard]] QByteArray bmpIndexBeyondTable();

// What a GIF file holds: a screen, one picture on it of `frame`'s place and
// size, coded without compression, each pixel an index below `colours`.
struct GifLayout {
    QSize screen{48, 48};
    QRect frame{0, 0, 48, 48};
    int colours = 16;
    bool localTable = false;
    int transparent = -1;
    // How many of the picture's pixels the codes give (all when negative).
    int pixelsGiven = -1;
    // A colour index given to every pixel in place of the pattern.
    int index = -1;
};
[[nodiscard]] QByteArray gifFile(const GifLayout& layout);

// A TGA file of uncompressed 24-bit noise, with its footer.
[[nodiscard]] QByteArray tgaFile(int width, int height);

// Noise of `width` × `height` written by Qt's writer of `format` ("XBM",
// "JPG"); a progressive JPEG when `progressive`.
[[nodiscard]] QByteArray writtenFile(int width, int height, const char* format,
                                     bool progressive = false);

// Writes `bytes` to the file at `path`; false when it cannot.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes);

// A file that cannot be the source picture, why, and what it is.
struct BadPictureFile {
    QString what;
    PictureFileProblem problem;
    QString path;
    // The path as the sentence names it: `path`, but for a name with
    // control characters, which show as escapes.
    QString shownAs;
};

// One file of each kind that cannot be the source picture, made in `folder`:
// missing, a symbolic link to itself, a folder, a file without permission to
// read (only where the permission keeps this process out, which it does not
// for root), empty, text (also under a name with a newline and a tab), files
// cut short or whose header promises more than they hold, of every format
// whose reader would decode them (BMP of each kind of pixels and row order,
// run-length coded BMP with each fault, JPEG, also one whose data ends
// before its last block, GIF, XBM, TGA), colour indices
// beyond the colour table, a GIF whose reader would fill the screen round its
// picture from memory it never wrote, PNG, JPEG and BMP headers claiming
// sizes too large (also those their readers refuse themselves), and pictures
// of 39 × 100 and 100 × 39.
[[nodiscard]] std::vector<BadPictureFile> makeBadPictureFiles(const QString& folder);

// A file that must be read, and its size.
struct GoodPictureFile {
    QString what;
    QString path;
    QSize size;
};

// One whole file of each kind that the bad ones are made from, in `folder`:
// BMP of each kind of pixels, header and row order, run-length coded BMP,
// JPEG, progressive JPEG, GIF with a picture that covers the screen or not,
// XBM and TGA.
[[nodiscard]] std::vector<GoodPictureFile> makeGoodPictureFiles(const QString& folder);

} // namespace niteiru::test
