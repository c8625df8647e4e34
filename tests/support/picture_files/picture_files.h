#pragma once

// Picture files for the tests to open: made by hand where no writer would make
// them (a header claiming a huge size, a file cut short), with Qt's image
// writers otherwise.

#include "picture_file.h"

#include <QByteArray>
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

// Writes `bytes` to the file at `path`; false when it cannot.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes);

// A file that cannot be the source picture, why, and what it is.
struct BadPictureFile {
    QString what;
    PictureFileProblem problem;
    QString path;
};

// One file of each kind that cannot be the source picture, made in `folder`:
// missing, a folder, a file without permission to read (only where the
// permission keeps this process out, which it does not for root), empty,
// text, a cut-off PNG, PNG and JPEG headers claiming 60000 × 60000, a BMP
// header claiming 12000 × 12000 (within the sides, over the pixels in all),
// and pictures of 39 × 100 and 100 × 39.
[[nodiscard]] std::vector<BadPictureFile> makeBadPictureFiles(const QString& folder);

} // namespace niteiru::test
