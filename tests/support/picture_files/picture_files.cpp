/*
 * Builds picture files byte by byte, or has Qt encode a noise image, and writes them to a folder
 * with the outcome expected of each. Small helpers append numbers, chunks, run-length rows and GIF
 * codes to a QByteArray, the format functions join these into a file in memory, and the two list
 * builders store the results. Damaged files come from whole ones by cutting or by patching single
 * bytes, so the offsets in the patches depend on the header layouts built here. The noise uses
 * fixed seeds, so asking twice for the same hand-made file gives the same bytes.
 */
#include "picture_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <array>
#include <cstdint>
#include <random>
#include <utility>

namespace niteiru::test {

namespace {

// The checksum that ends each PNG chunk. The table is built once, on the first call, by running
// each byte value through eight shift steps, after which the loop takes one lookup per byte.
// Starting from all ones and inverting the result are part of the standard, and a reader rejects
// the chunk without them.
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

// PNG stores its numbers with the high byte first: 60000 is 0xEA60 and becomes 00 00 EA 60.
void appendBigEndian(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xFFu));
    }
}

// Writes the low `size` bytes of `value`, lowest first, and drops the rest. A negative number cast
// to unsigned keeps its two's complement form, so a height of -44 in four bytes becomes D4 FF FF
// FF, which BMP reads as rows from the top down.
void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// The length counts only the data, while the checksum covers the type and the data together, which
// is why the two are joined before `crc32` runs. `type` is read up to its terminating zero and
// must be four letters.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

// The generator starts from the same seed on each call, so a size always gives the same picture.
// Noise compresses badly, which leaves the encoded files long enough to be cut in the middle of
// their pixels.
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

// The result of `save` is not passed on: when Qt has no writer for `format`, the caller gets an
// empty array.
QByteArray saved(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A level from a fixed sequence of noise.
class Noise {
public:
    explicit Noise(unsigned seed) : m_random(seed) {}
    // `bound` must be positive, since it is the divisor; the result runs from 0 to `bound` - 1.
    int below(int bound) { return static_cast<int>(m_random() % static_cast<unsigned>(bound)); }

private:
    std::mt19937 m_random;
};

// A BMP file's headers before its pixels: the file header, the info header
// of `infoSize` bytes and the colour table of `colours` grays.
QByteArray bmpHeaders(int width, int height, int bitCount, int infoSize, std::uint32_t compression,
                      int colours, qint64 pixelBytes) {
    // The 12-byte header goes with colour entries of three bytes; the longer headers use four, the
    // last of them zero.
    const int entry = infoSize == 12 ? 3 : 4;
    // Pixels start right after the table. With 256 colours and a 40-byte header that is 14 + 40 +
    // 256 * 4 = 1078; without a table it is 54.
    const auto offset = static_cast<std::uint32_t>(14 + infoSize + colours * entry);
    QByteArray bmp("BM");
    appendLittleEndian(bmp, static_cast<std::uint32_t>(offset + pixelBytes), 4);
    appendLittleEndian(bmp, 0, 4);
    appendLittleEndian(bmp, offset, 4);
    appendLittleEndian(bmp, static_cast<std::uint32_t>(infoSize), 4);
    // This oldest header has two-byte sizes and no compression field, so `compression` has no
    // effect here and the table must be full for its bit depth, as there is no field for the
    // number of colours.
    if (infoSize == 12) {
        appendLittleEndian(bmp, static_cast<std::uint32_t>(width), 2);
        appendLittleEndian(bmp, static_cast<std::uint32_t>(height), 2);
        appendLittleEndian(bmp, 1, 2);
        appendLittleEndian(bmp, static_cast<std::uint32_t>(bitCount), 2);
    } else {
        appendLittleEndian(bmp, static_cast<std::uint32_t>(width), 4);
        appendLittleEndian(bmp, static_cast<std::uint32_t>(height), 4);
        appendLittleEndian(bmp, 1, 2);
        appendLittleEndian(bmp, static_cast<std::uint32_t>(bitCount), 2);
        appendLittleEndian(bmp, compression, 4);
        appendLittleEndian(bmp, static_cast<std::uint32_t>(pixelBytes), 4);
        appendLittleEndian(bmp, 2835, 4);
        appendLittleEndian(bmp, 2835, 4);
        appendLittleEndian(bmp, static_cast<std::uint32_t>(colours), 4);
        appendLittleEndian(bmp, 0, 4);
        // The later headers' masks, colour space and intent: none of them
        // change an uncompressed picture.
        bmp.append(QByteArray(infoSize - 40, '\0'));
    }
    for (int i = 0; i < colours; ++i) {
        // Spreads the grays evenly from black to white: with 12 colours, entry 1 is 255 / 11 = 23
        // and entry 11 is 255. A table of one entry is handled apart to avoid dividing by zero.
        const auto gray = static_cast<char>(colours == 1 ? 0 : i * 255 / (colours - 1));
        bmp.append(gray).append(gray).append(gray);
        if (entry == 4) {
            bmp.append('\0');
        }
    }
    return bmp;
}

// The runs of one row of `width` pixels of a run-length coded BMP: runs of
// one colour and literal runs in turn, in 8 or 4 bits.
QByteArray runLengthRow(int width, int row, bool fourBits, int colours) {
    QByteArray runs;
    int x = 0;
    while (x < width) {
        const int left = width - x;
        // A zero byte followed by 0, 1 or 2 means end of row, end of picture or jump, so a literal
        // run needs at least three pixels. Shorter remainders are written as a plain run instead.
        if ((x / 7) % 2 == 0 || left < 3) {
            const int count = std::min(left, 7);
            const int a = (row + x) % colours;
            const int b = (row + x + 1) % colours;
            runs.append(static_cast<char>(count));
            // In 4 bits a run alternates between two colours, the high half byte first; in 8 bits
            // it repeats one.
            runs.append(static_cast<char>(fourBits ? (a << 4) | b : a));
            x += count;
        } else {
            const int count = std::min(left, 9);
            runs.append('\0').append(static_cast<char>(count));
            QByteArray literal;
            for (int i = 0; i < count; ++i) {
                const int index = (row * 3 + x + i) % colours;
                if (!fourBits) {
                    literal.append(static_cast<char>(index));
                } else if (i % 2 == 0) {
                    literal.append(static_cast<char>(index << 4));
                } else {
                    literal[literal.size() - 1] =
                        static_cast<char>(literal[literal.size() - 1] | index);
                }
            }
            // Literal data must fill an even number of bytes, or the reader takes the next run
            // from the wrong place. Nine pixels take 9 bytes in 8 bits and 5 in 4 bits, so both
            // get one byte of padding.
            if (literal.size() % 2 == 1) {
                literal.append('\0');
            }
            runs += literal;
            x += count;
        }
    }
    return runs;
}

// Fewer than the 16 colours that 4 bits can name, so that an index beyond the table can be written
// at either depth.
constexpr int RunLengthColours = 12;

// GIF data comes in blocks of at most 255 bytes, each after its length, and a length of zero ends
// them: 600 bytes become blocks of 255, 255 and 90. Empty data leaves only the closing zero.
void appendBlocks(QByteArray& gif, const QByteArray& data) {
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(static_cast<char>(block.size()));
        gif += block;
    }
    gif.append('\0');
}

// Codes of `rootBits` + 1 bits, one for each pixel, with a clear code before
// the table would grow wide enough to widen the codes.
QByteArray lzwCodes(const std::vector<int>& pixels, int rootBits) {
    const int clear = 1 << rootBits;
    const int codeBits = rootBits + 1;
    // The decoder adds a table entry for nearly every code it reads and widens its codes once the
    // table is full. For `rootBits` 4 this gives 32 - 18 - 1 = 13 pixels between clears, so the
    // codes stay at 5 bits throughout.
    const int perClear = (1 << codeBits) - (clear + 2) - 1;
    std::vector<int> codes{clear};
    int sinceClear = 0;
    for (const int pixel : pixels) {
        if (sinceClear == perClear) {
            codes.push_back(clear);
            sinceClear = 0;
        }
        codes.push_back(pixel);
        ++sinceClear;
    }
    codes.push_back(clear + 1);
    QByteArray data;
    std::uint32_t bits = 0;
    int count = 0;
    for (const int code : codes) {
        // Codes are packed from the lowest bit up. At most 7 bits are left over from the code
        // before, so the buffer does not overflow.
        bits |= static_cast<std::uint32_t>(code) << count;
        count += codeBits;
        while (count >= 8) {
            data.append(static_cast<char>(bits & 0xFFu));
            bits >>= 8;
            count -= 8;
        }
    }
    // The last, partly filled byte is padded with zero bits; without it the end code could be
    // lost.
    if (count > 0) {
        data.append(static_cast<char>(bits & 0xFFu));
    }
    return data;
}

// `entries` must match the size announced in the header before the table, since the reader finds
// what follows by counting three bytes an entry. `shift` makes a picture's own table differ from
// the screen's, so using the wrong one shows in the colours.
void appendColourTable(QByteArray& gif, int entries, int shift) {
    for (int i = 0; i < entries; ++i) {
        gif.append(static_cast<char>((i * 16 + shift) & 0xFF));
        gif.append(static_cast<char>((i * 7 + shift) & 0xFF));
        gif.append(static_cast<char>((255 - i * 16) & 0xFF));
    }
}

} // namespace

QByteArray pngClaiming(int width, int height) {
    // The length is given because a literal with zero or control bytes should be copied by count;
    // for the header fields below, copying up to the first zero would lose bytes.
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
    // File size and pixel offset are both 14 + 40 = 54, so the file ends exactly where its pixels
    // would begin.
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

// Only the size fields of a real 48 × 40 file are patched; its coded data stays as it was. Each
// field has two bytes, high byte first, so 60000 is written as EA 60. The result is empty when no
// baseline frame header is found, as when Qt cannot write JPEG.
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

// Multiplies before dividing and rounds down. A 24-bit BMP of 48 × 44 has 54 + 144 * 44 = 6390
// bytes, so two thirds are 4260, which holds the headers and 29 whole rows.
QByteArray cutShort(const QByteArray& bytes, int numerator, int denominator) {
    return bytes.left(bytes.size() * numerator / denominator);
}

QByteArray bmpFile(int width, int height, int bitCount, int infoSize) {
    const int colours = bitCount <= 8 ? 1 << bitCount : 0;
    // Rows are padded to a multiple of four bytes: 48 pixels take 8 bytes at 1 bit and 144 at 24
    // bits. The padding is filled with noise too, which readers ignore.
    const qint64 stride = (qint64{width} * bitCount + 31) / 32 * 4;
    const qint64 rows = height < 0 ? -qint64{height} : height;
    QByteArray bmp = bmpHeaders(width, height, bitCount, infoSize, 0, colours, stride * rows);
    // Up to 8 bits the table has an entry for every index, so random bytes cannot name a missing
    // colour.
    Noise noise(static_cast<unsigned>(width * 31 + height + bitCount));
    for (qint64 i = 0; i < stride * rows; ++i) {
        bmp.append(static_cast<char>(noise.below(256)));
    }
    return bmp;
}

// Builds the coded rows first and the headers last, so that the sizes in the headers match the
// stream as it is, even after a cut. The faults sit in fixed rows up to row 4, so `height` must be
// at least 5 for each of them to appear.
QByteArray runLengthBmpFile(int width, int height, bool fourBits, RunLengthFault fault) {
    QByteArray stream;
    for (int row = 0; row < height; ++row) {
        const bool endsEarly = row == 3 && fault == RunLengthFault::RowEndsEarly;
        QByteArray runs =
            runLengthRow(endsEarly ? width - 1 : width, row, fourBits, RunLengthColours);
        if (row == 2 && fault == RunLengthFault::Jump) {
            // Replaces the first run, two bytes for seven pixels, by a jump of 7 to the right and
            // 0 down. The rest of the row stays in place and only those seven pixels are never
            // set.
            runs = QByteArray("\0\x02\x07\x00", 4) + runs.mid(2);
        }
        if (row == 1 && fault == RunLengthFault::RunPastRow) {
            // The row is already complete here, so these three further pixels fall beyond its end.
            runs += QByteArray("\x03\x01", 2);
        }
        if (row == 4 && fault == RunLengthFault::IndexBeyondTable) {
            // Patches the colour of the row's first run. In 4 bits 0xD1 names the colours 13 and
            // 1, in 8 bits the colour is 200; the table ends at 11.
            runs[1] = static_cast<char>(fourBits ? 0xD1 : 200);
        }
        stream += runs;
        // Leaves before the row's end mark, so the end of the picture follows the last run
        // directly. With 44 rows the last one written is row 22.
        if (row == height / 2 && fault == RunLengthFault::PictureEndsEarly) {
            break;
        }
        stream += QByteArray("\0\0", 2);
    }
    stream += QByteArray("\0\x01", 2);
    if (fault == RunLengthFault::CutShort) {
        stream = cutShort(stream, 1, 2);
    }
    return bmpHeaders(width, height, fourBits ? 4 : 8, 40, fourBits ? 2 : 1, RunLengthColours,
                      stream.size()) +
           stream;
}

QByteArray bmpIndexBeyondTable() {
    const int side = 48;
    // A width of 48 is a multiple of four, so the rows need no padding and the pixel number is
    // also the byte's place. The bad index is at column 7 of the eleventh stored row.
    QByteArray bmp = bmpHeaders(side, side, 8, 40, 0, 12, qint64{side} * side);
    for (int i = 0; i < side * side; ++i) {
        bmp.append(static_cast<char>(i == side * 10 + 7 ? 200 : i % 12));
    }
    return bmp;
}

QByteArray gifFile(const GifLayout& layout) {
    int tableBits = 1;
    // Finds the smallest power of two that holds `colours`, as GIF allows no other table sizes: 16
    // colours give 4 bits and 16 entries, 5 give 3 bits and 8 entries. The header stores the bits
    // less one.
    while ((2 << (tableBits - 1)) < layout.colours) {
        ++tableBits;
    }
    const int entries = 2 << (tableBits - 1);
    QByteArray gif("GIF89a");
    appendLittleEndian(gif, static_cast<std::uint32_t>(layout.screen.width()), 2);
    appendLittleEndian(gif, static_cast<std::uint32_t>(layout.screen.height()), 2);
    gif.append(static_cast<char>(0x80 | (tableBits - 1)));
    gif.append('\0'); // the background's index
    gif.append('\0');
    appendColourTable(gif, entries, 0);
    // This block applies to the picture that follows it, so it has to come before the picture's
    // descriptor. Its flag byte of 1 makes the reader use the index.
    if (layout.transparent >= 0) {
        gif.append(QByteArray("\x21\xF9\x04\x01\x00\x00", 6));
        gif.append(static_cast<char>(layout.transparent));
        gif.append('\0');
    }
    gif.append(',');
    appendLittleEndian(gif, static_cast<std::uint32_t>(layout.frame.x()), 2);
    appendLittleEndian(gif, static_cast<std::uint32_t>(layout.frame.y()), 2);
    appendLittleEndian(gif, static_cast<std::uint32_t>(layout.frame.width()), 2);
    appendLittleEndian(gif, static_cast<std::uint32_t>(layout.frame.height()), 2);
    gif.append(static_cast<char>(layout.localTable ? 0x80 | (tableBits - 1) : 0));
    if (layout.localTable) {
        appendColourTable(gif, entries, 99);
    }
    // GIF demands at least 2 bits here, even for a table of two colours.
    const int rootBits = std::max(2, tableBits);
    std::vector<int> pixels;
    const qint64 all = qint64{layout.frame.width()} * layout.frame.height();
    const qint64 given = layout.pixelsGiven < 0 ? all : layout.pixelsGiven;
    for (qint64 i = 0; i < given; ++i) {
        // Without `i / 48`, rows of 48 pixels in 16 colours would all be alike, because 48 * 7 is
        // a multiple of 16. With it, the second row starts at index 1 instead of 0.
        pixels.push_back(layout.index >= 0 ? layout.index
                                           : static_cast<int>((i * 7 + i / 48) % layout.colours));
    }
    gif.append(static_cast<char>(rootBits));
    appendBlocks(gif, lzwCodes(pixels, rootBits));
    gif.append(';');
    return gif;
}

// An 18-byte header, the pixels without row padding, and a footer of 8 + 17 + 1 = 26 bytes. The
// cut-short TGA in `makeBadPictureFiles` is put together by these numbers, so they must change
// together.
QByteArray tgaFile(int width, int height) {
    QByteArray tga;
    tga.append('\0');   // no identifier field
    tga.append('\0');   // no colour map
    tga.append('\x02'); // uncompressed true colour
    // The first entry of the colour map, which a file without one leaves
    // free: not 0, which makes the header begin as a cursor file does.
    appendLittleEndian(tga, 1, 2);
    appendLittleEndian(tga, 0, 2);
    tga.append('\0');
    appendLittleEndian(tga, 0, 2);
    appendLittleEndian(tga, 0, 2);
    appendLittleEndian(tga, static_cast<std::uint32_t>(width), 2);
    appendLittleEndian(tga, static_cast<std::uint32_t>(height), 2);
    tga.append('\x18');
    tga.append('\x20'); // rows from the top down
    Noise noise(static_cast<unsigned>(width + height * 13));
    for (qint64 i = 0; i < qint64{width} * height * 3; ++i) {
        tga.append(static_cast<char>(noise.below(256)));
    }
    tga.append(QByteArray(8, '\0'));
    tga.append("TRUEVISION-XFILE.");
    tga.append('\0');
    return tga;
}

// Goes through QImageWriter rather than `saved` because the progressive setting is only available
// there. A failed write is not reported; the bytes are then whatever reached the buffer.
QByteArray writtenFile(int width, int height, const char* format, bool progressive) {
    const QImage image = noise(width, height, QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Replaces a file already at `path`. A short write counts as failure, and writing no bytes
// succeeds, which the empty test file needs.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `folder` should exist and be fresh: an entry is left out when its file, link or folder cannot be
// made, for instance because the name is taken. The list may thus be shorter on some systems, and
// callers should not count on its length. Names must be unique, or a later file would replace an
// earlier one that is still listed.
std::vector<BadPictureFile> makeBadPictureFiles(const QString& folder) {
    const QDir dir(folder);
    std::vector<BadPictureFile> files;
    const auto add = [&](const QString& what, PictureFileProblem problem, const QString& name,
                         const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        if (writeFile(path, bytes)) {
            files.push_back({what, problem, path, path});
        }
    };
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    files.push_back({QStringLiteral("missing"), PictureFileProblem::missing, missing, missing});
    const QString loop = dir.filePath(QStringLiteral("loop.png"));
    // The target is a relative name, so it resolves within `folder` to the link itself.
    if (QFile::link(QStringLiteral("loop.png"), loop)) {
        files.push_back({QStringLiteral("a symbolic link to itself"), PictureFileProblem::linkLoop,
                         loop, loop});
    }
    if (dir.mkdir(QStringLiteral("folder.png"))) {
        const QString path = dir.filePath(QStringLiteral("folder.png"));
        files.push_back({QStringLiteral("a folder"), PictureFileProblem::unreadable, path, path});
    }
    const QString locked = dir.filePath(QStringLiteral("locked.png"));
    if (writeFile(locked, saved(noise(60, 60, QImage::Format_RGB32), "PNG")) &&
        QFile::setPermissions(locked, QFileDevice::Permissions())) {
        // Removing the permissions does not keep every process out, so the file is listed only if
        // opening it really fails.
        QFile probe(locked);
        if (!probe.open(QIODevice::ReadOnly)) {
            files.push_back({QStringLiteral("no permission to read"),
                             PictureFileProblem::unreadable, locked, locked});
        }
    }
    add(QStringLiteral("empty"), PictureFileProblem::empty, QStringLiteral("empty.png"), {});
    add(QStringLiteral("text"), PictureFileProblem::notAPicture, QStringLiteral("notes.png"),
        QByteArrayLiteral("Not a picture, only a line of text.\n"));
    // Added by hand because the path and the path as shown differ: the file name holds a real
    // newline and tab, while `shownAs` spells them with backslashes. File systems that refuse such
    // a name simply leave the entry out.
    const QString controls = dir.filePath(QStringLiteral("notes\n\tagain.png"));
    if (writeFile(controls, QByteArrayLiteral("More text.\n"))) {
        files.push_back({QStringLiteral("text named with a newline and a tab"),
                         PictureFileProblem::notAPicture, controls,
                         dir.filePath(QStringLiteral("notes\\n\\tagain.png"))});
    }
    add(QStringLiteral("cut off"), PictureFileProblem::damaged, QStringLiteral("cut.png"),
        truncatedPng());

    // Files whose readers would decode them, pixels missing and all.
    using P = PictureFileProblem;
    const QByteArray bmp24 = bmpFile(48, 44, 24);
    add(QStringLiteral("24-bit BMP cut short"), P::damaged, QStringLiteral("cut24.bmp"),
        cutShort(bmp24, 2, 3));
    add(QStringLiteral("24-bit BMP one byte short"), P::damaged, QStringLiteral("short24.bmp"),
        bmp24.left(bmp24.size() - 1));
    add(QStringLiteral("top-down 24-bit BMP cut short"), P::damaged,
        QStringLiteral("cut_top_down.bmp"), cutShort(bmpFile(48, -44, 24), 2, 3));
    add(QStringLiteral("8-bit BMP cut short"), P::damaged, QStringLiteral("cut8.bmp"),
        cutShort(bmpFile(48, 44, 8), 2, 3));
    add(QStringLiteral("1-bit BMP cut short"), P::damaged, QStringLiteral("cut1.bmp"),
        cutShort(bmpFile(48, 44, 1), 3, 4));
    add(QStringLiteral("32-bit BMP with a v5 header cut short"), P::damaged,
        QStringLiteral("cut32.bmp"), cutShort(bmpFile(48, 44, 32, 124), 2, 3));
    QByteArray pastEnd = bmp24;
    // Bytes 10 to 13 hold the offset, low byte first. Setting the lower two gives 65535, against a
    // file of 6390 bytes.
    pastEnd[10] = '\xFF'; // the pixel offset, past the end of the file
    pastEnd[11] = '\xFF';
    add(QStringLiteral("BMP whose pixel offset is past the end"), P::damaged,
        QStringLiteral("offset.bmp"), pastEnd);
    QByteArray moreRows = bmp24;
    // Byte 22 is the low byte of the height: 14 bytes of file header, then the info header's size
    // and width of four bytes each.
    moreRows[22] = static_cast<char>(88); // twice the rows that the file holds
    add(QStringLiteral("BMP claiming more rows than it holds"), P::damaged,
        QStringLiteral("rows.bmp"), moreRows);
    add(QStringLiteral("8-bit BMP with an index beyond its colour table"), P::damaged,
        QStringLiteral("beyond.bmp"), bmpIndexBeyondTable());
    const std::pair<RunLengthFault, const char*> runFaults[] = {
        {RunLengthFault::CutShort, "cut short"},
        {RunLengthFault::RowEndsEarly, "with a row that ends early"},
        {RunLengthFault::PictureEndsEarly, "that ends before its last row"},
        {RunLengthFault::Jump, "with a jump over pixels"},
        {RunLengthFault::RunPastRow, "with a run past its row"},
        {RunLengthFault::IndexBeyondTable, "with an index beyond its colour table"},
    };
    for (const bool fourBits : {false, true}) {
        for (const auto& [fault, said] : runFaults) {
            const QString bits = fourBits ? QStringLiteral("4") : QStringLiteral("8");
            // The fault's number goes into the file name to keep the names apart, as in rle8_1.bmp
            // for the stream cut short. Reordering the enum renames the files.
            add(QStringLiteral("run-length %1-bit BMP %2").arg(bits, QLatin1String(said)),
                P::damaged, QStringLiteral("rle%1_%2.bmp").arg(bits).arg(static_cast<int>(fault)),
                runLengthBmpFile(48, 44, fourBits, fault));
        }
    }
    add(QStringLiteral("JPEG cut short"), P::damaged, QStringLiteral("cut.jpg"),
        cutShort(writtenFile(64, 48, "JPG"), 1, 2));
    // A JPEG ends with the two-byte marker FF D9. Here only the marker is missing; further down
    // the marker is there but a third of the file before it is not, so neither check can stand in
    // for the other.
    const QByteArray whole = writtenFile(64, 48, "JPG");
    add(QStringLiteral("JPEG without its last two bytes"), P::damaged, QStringLiteral("end.jpg"),
        whole.left(whole.size() - 2));
    add(QStringLiteral("JPEG whose header claims more than its data holds"), P::damaged,
        QStringLiteral("claims.jpg"), jpegClaiming(480, 400));
    QByteArray ended = cutShort(whole, 2, 3);
    ended.append("\xFF\xD9", 2);
    add(QStringLiteral("JPEG cut short with its end marker put back"), P::damaged,
        QStringLiteral("ended.jpg"), ended);
    add(QStringLiteral("progressive JPEG cut short"), P::damaged, QStringLiteral("cut_prog.jpg"),
        cutShort(writtenFile(64, 48, "JPG", /*progressive=*/true), 1, 2));
    add(QStringLiteral("GIF cut short"), P::damaged, QStringLiteral("cut.gif"),
        cutShort(gifFile({}), 2, 3));
    // Gives 1000 of 2304 pixels, 20 full rows and 40 pixels, in a stream that is otherwise
    // properly ended.
    add(QStringLiteral("GIF whose codes end before its last pixel"), P::damaged,
        QStringLiteral("codes.gif"), gifFile({.pixelsGiven = 1000}));
    add(QStringLiteral("GIF with an index beyond its colour table"), P::damaged,
        QStringLiteral("beyond.gif"), gifFile({.colours = 4, .index = 5}));
    // Takes both a frame smaller than the screen and a table of the picture's own. The good files
    // have each of these alone, and there the picture must be read.
    add(QStringLiteral("GIF that fills the screen from a colour table not yet read"),
        P::notAPicture, QStringLiteral("local.gif"),
        gifFile({.frame = QRect(4, 4, 40, 40), .localTable = true}));
    add(QStringLiteral("XBM cut short"), P::damaged, QStringLiteral("cut.xbm"),
        cutShort(writtenFile(48, 44, "XBM"), 2, 3));
    // Keeps the header and 30 of the 44 rows and puts the 26-byte footer back, so the footer alone
    // does not show that the file is whole.
    add(QStringLiteral("TGA cut short"), P::damaged, QStringLiteral("cut.tga"),
        tgaFile(48, 44).left(18 + 48 * 30 * 3) + tgaFile(48, 44).right(26));

    add(QStringLiteral("PNG claiming 60000 x 60000"), P::tooLarge, QStringLiteral("huge.png"),
        pngClaiming(60000, 60000));
    add(QStringLiteral("PNG claiming 1 x 100000000"), P::tooLarge, QStringLiteral("long.png"),
        pngClaiming(1, 100'000'000));
    add(QStringLiteral("JPEG claiming 60000 x 60000"), P::tooLarge, QStringLiteral("huge.jpg"),
        jpegClaiming(60000, 60000));
    add(QStringLiteral("JPEG claiming 65535 x 65535"), P::tooLarge, QStringLiteral("widest.jpg"),
        jpegClaiming(65535, 65535));
    add(QStringLiteral("BMP claiming 12000 x 12000"), P::tooLarge, QStringLiteral("huge.bmp"),
        bmpClaiming(12000, 12000));
    add(QStringLiteral("BMP claiming 65535 x 65535"), P::tooLarge, QStringLiteral("widest.bmp"),
        bmpClaiming(65535, 65535));
    // In each of these two files only one side is short, so width and height are tested
    // separately.
    add(QStringLiteral("39 x 100"), P::tooSmall, QStringLiteral("narrow.png"),
        saved(noise(39, 100, QImage::Format_RGB32), "PNG"));
    add(QStringLiteral("100 x 39"), P::tooSmall, QStringLiteral("low.bmp"),
        saved(noise(100, 39, QImage::Format_RGB32), "BMP"));
    return files;
}

// As with the bad files, an entry appears only if its file could be written. `size` is what a
// reader must report, so it is positive for the top-down BMP and is the screen's size, not the
// frame's, for the GIFs.
std::vector<GoodPictureFile> makeGoodPictureFiles(const QString& folder) {
    const QDir dir(folder);
    std::vector<GoodPictureFile> files;
    const auto add = [&](const QString& what, const QString& name, QSize size,
                         const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        if (writeFile(path, bytes)) {
            files.push_back({what, path, size});
        }
    };
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
        add(QStringLiteral("%1-bit BMP").arg(bits), QStringLiteral("b%1.bmp").arg(bits), {48, 44},
            bmpFile(48, 44, bits));
    }
    for (const int header : {12, 108, 124}) {
        add(QStringLiteral("24-bit BMP with a header of %1 bytes").arg(header),
            QStringLiteral("h%1.bmp").arg(header), {48, 44}, bmpFile(48, 44, 24, header));
    }
    add(QStringLiteral("top-down 24-bit BMP"), QStringLiteral("top_down.bmp"), {48, 44},
        bmpFile(48, -44, 24));
    add(QStringLiteral("run-length 8-bit BMP"), QStringLiteral("rle8.bmp"), {48, 44},
        runLengthBmpFile(48, 44, /*fourBits=*/false, RunLengthFault::None));
    // The odd width makes the last literal run 8 pixels, which fill 4 bytes and need no padding,
    // while the runs of 9 pixels before it do.
    add(QStringLiteral("run-length 4-bit BMP"), QStringLiteral("rle4.bmp"), {47, 44},
        runLengthBmpFile(47, 44, /*fourBits=*/true, RunLengthFault::None));
    add(QStringLiteral("JPEG"), QStringLiteral("photo.jpg"), {64, 48}, writtenFile(64, 48, "JPG"));
    add(QStringLiteral("progressive JPEG"), QStringLiteral("progressive.jpg"), {64, 48},
        writtenFile(64, 48, "JPG", /*progressive=*/true));
    add(QStringLiteral("GIF"), QStringLiteral("whole.gif"), {48, 48}, gifFile({}));
    add(QStringLiteral("GIF whose picture does not cover the screen"), QStringLiteral("inner.gif"),
        {48, 48}, gifFile({.frame = QRect(4, 4, 40, 40)}));
    // The frame leaves two columns of the screen uncovered, and the pattern does use index 3,
    // first at the sixth pixel: 5 * 7 = 35, and 35 % 16 = 3.
    add(QStringLiteral("GIF with a transparent colour"), QStringLiteral("transparent.gif"),
        {48, 48}, gifFile({.frame = QRect(2, 0, 46, 48), .transparent = 3}));
    add(QStringLiteral("GIF with a colour table of its picture's own"),
        QStringLiteral("own_table.gif"), {48, 48}, gifFile({.localTable = true}));
    add(QStringLiteral("XBM"), QStringLiteral("mono.xbm"), {48, 44}, writtenFile(48, 44, "XBM"));
    add(QStringLiteral("TGA"), QStringLiteral("colour.tga"), {48, 44}, tgaFile(48, 44));
    return files;
}

} // namespace niteiru::test
