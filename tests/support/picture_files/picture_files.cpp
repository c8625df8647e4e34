#include "picture_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <array>
#include <cstdint>
#include <random>
#include <utility>

namespace niteiru::test {

namespace {

std::uint32_t crc32(const QByteArray& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xFFu));
    }
}

void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

QImage noise(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto level = [&random] { return static_cast<int>(random() % 256); };
            image.setPixel(x, y, qRgb(level(), level(), level()));
        }
    }
    return image;
}

QByteArray saved(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

QByteArray pngClaiming(int width, int height) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.append("\x08\x00\x00\x00\x00", 5);
    appendChunk(png, "IHDR", header);
    // qCompress puts the length before the zlib stream.
    appendChunk(png, "IDAT", qCompress(QByteArray(4 * (width + 1), '\0')).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray bmpClaiming(int width, int height) {
    QByteArray bmp("BM");
    appendLittleEndian(bmp, 54, 4);
    appendLittleEndian(bmp, 0, 4);
    appendLittleEndian(bmp, 54, 4);
    appendLittleEndian(bmp, 40, 4);
    appendLittleEndian(bmp, static_cast<std::uint32_t>(width), 4);
    appendLittleEndian(bmp, static_cast<std::uint32_t>(height), 4);
    appendLittleEndian(bmp, 1, 2);
    appendLittleEndian(bmp, 24, 2);
    for (int field = 0; field < 6; ++field) {
        appendLittleEndian(bmp, 0, 4);
    }
    return bmp;
}

QByteArray jpegClaiming(int width, int height) {
    QByteArray jpeg = saved(noise(48, 40, QImage::Format_RGB32), "JPG");
    // The baseline frame header: marker, length, precision, then height and width.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0) {
        return {};
    }
    for (const auto& [offset, value] : {std::pair{5, height}, std::pair{7, width}}) {
        jpeg[frame + offset] = static_cast<char>((value >> 8) & 0xFF);
        jpeg[frame + offset + 1] = static_cast<char>(value & 0xFF);
    }
    return jpeg;
}

QByteArray truncatedPng() {
    const QByteArray whole = saved(noise(200, 150, QImage::Format_RGB32), "PNG");
    return whole.left(whole.size() / 2);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::vector<BadPictureFile> makeBadPictureFiles(const QString& folder) {
    const QDir dir(folder);
    std::vector<BadPictureFile> files;
    const auto add = [&](const QString& what, PictureFileProblem problem, const QString& name,
                         const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        if (writeFile(path, bytes)) {
            files.push_back({what, problem, path});
        }
    };
    files.push_back({QStringLiteral("missing"), PictureFileProblem::Missing,
                     dir.filePath(QStringLiteral("missing.png"))});
    if (dir.mkdir(QStringLiteral("folder.png"))) {
        files.push_back({QStringLiteral("a folder"), PictureFileProblem::Unreadable,
                         dir.filePath(QStringLiteral("folder.png"))});
    }
    const QString locked = dir.filePath(QStringLiteral("locked.png"));
    if (writeFile(locked, saved(noise(60, 60, QImage::Format_RGB32), "PNG")) &&
        QFile::setPermissions(locked, QFileDevice::Permissions())) {
        QFile probe(locked);
        if (!probe.open(QIODevice::ReadOnly)) {
            files.push_back(
                {QStringLiteral("no permission to read"), PictureFileProblem::Unreadable, locked});
        }
    }
    add(QStringLiteral("empty"), PictureFileProblem::Empty, QStringLiteral("empty.png"), {});
    add(QStringLiteral("text"), PictureFileProblem::NotAPicture, QStringLiteral("notes.png"),
        QByteArrayLiteral("Not a picture, only a line of text.\n"));
    add(QStringLiteral("cut off"), PictureFileProblem::Damaged, QStringLiteral("cut.png"),
        truncatedPng());
    add(QStringLiteral("PNG claiming 60000 x 60000"), PictureFileProblem::TooLarge,
        QStringLiteral("huge.png"), pngClaiming(60000, 60000));
    add(QStringLiteral("JPEG claiming 60000 x 60000"), PictureFileProblem::TooLarge,
        QStringLiteral("huge.jpg"), jpegClaiming(60000, 60000));
    add(QStringLiteral("BMP claiming 12000 x 12000"), PictureFileProblem::TooLarge,
        QStringLiteral("huge.bmp"), bmpClaiming(12000, 12000));
    add(QStringLiteral("39 x 100"), PictureFileProblem::TooSmall, QStringLiteral("narrow.png"),
        saved(noise(39, 100, QImage::Format_RGB32), "PNG"));
    add(QStringLiteral("100 x 39"), PictureFileProblem::TooSmall, QStringLiteral("low.bmp"),
        saved(noise(100, 39, QImage::Format_RGB32), "BMP"));
    return files;
}

} // namespace niteiru::test
