// A BMP file: the file header, one of the info headers that Qt's reader
// takes (12, 40, 64, 108 or 124 bytes), the bit fields, the colour table,
// then the pixels, uncompressed rows or a run-length stream of 8 or 4 bits.
// Qt's reader leaves rows unwritten where the file ends early, and in a
// run-length stream the pixels that an early end of a row or of the picture,
// a jump, or a run past its row passes over.

#include "format_inspections.h"

#include <cstdint>
#include <cstdlib>

namespace niteiru {

namespace {

constexpr qint64 FileHeaderSize = 14;

// The numbers are those stored in the file; a value outside this list falls to the default case of
// knownPixelKind and is refused.
enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// One form for the short and the long info headers: what the 12-byte header lacks keeps its
// default here, so it reads as uncompressed with a full colour table. The sides are 64 bits wide
// so that the lowest 32-bit height can lose its sign without overflow.
struct BmpHeader {
    qint64 pixelOffset = 0;
    std::uint32_t infoSize = 0;
    qint64 width = 0;
    // Negative for rows stored from the top down.
    qint64 height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = Rgb;
    // Zero stands for as many colours as the bit count allows.
    std::uint32_t coloursUsed = 0;
};

PictureInspection damaged(std::optional<QSize> size, std::string_view finding) {
    return PictureInspection::damaged(size, finding);
}

bool knownInfoSize(std::uint32_t size) {
    return size == 12 || size == 40 || size == 64 || size == 108 || size == 124;
}

// Ties each compression to the depths it can have. Later steps lean on this: run-length streams
// have 8 or 4 bits and so a colour table, and the bit count is never 0 when the stride is worked
// out.
bool knownPixelKind(const BmpHeader& header) {
    switch (header.compression) {
    case Rgb:
        return header.bitCount == 1 || header.bitCount == 4 || header.bitCount == 8 ||
               header.bitCount == 16 || header.bitCount == 24 || header.bitCount == 32;
    case Rle8:
        return header.bitCount == 8;
    case Rle4:
        return header.bitCount == 4;
    case BitFields:
        // The 64-byte header is OS/2's, where 3 means another compression.
        return (header.bitCount == 16 || header.bitCount == 32) && header.infoSize != 64;
    default:
        return false;
    }
}

// Walks a run-length stream of `width` × `rows` pixels: every pixel must be
// written by a run, in order, each row ended where it is full, with no jump
// over pixels and no colour index beyond the table; the stream may end after
// the last pixel without its end mark.
PictureInspection walkRunLengths(const PictureBytes& bytes, const BmpHeader& header, QSize size,
                                 int colours) {
    ByteStream stream(bytes, header.pixelOffset);
    const bool fourBits = header.compression == Rle4;
    const qint64 width = header.width;
    const qint64 rows = std::llabs(header.height);
    const auto indexInTable = [colours](unsigned index) { return index < unsigned(colours); };
    qint64 x = 0;
    qint64 y = 0;
    // x stays at the width after a full row until an end mark moves on, so for 3 × 2 pixels the
    // last one is written at y = 1, x = 3.
    const auto lastPixelWritten = [&] { return y == rows - 1 && x == width; };
    // The end mark of the last row brings y to `rows` and ends the walk, with no need for an end
    // mark of the picture.
    while (y < rows) {
        const std::optional<std::uint8_t> count = stream.next();
        if (!count) {
            if (lastPixelWritten()) {
                return PictureInspection::whole(size);
            }
            return damaged(size, "the pixel data ends before the last pixel");
        }
        if (*count > 0) {
            const std::optional<std::uint8_t> value = stream.next();
            if (!value) {
                return damaged(size, "the pixel data ends inside a run");
            }
            // Runs do not wrap: with a width of 10 and x at 8, a count of 3 reaches 11 and is
            // refused. A full row thus takes no further run until its end mark.
            if (x + *count > width) {
                return damaged(size, "a run goes past the end of its row");
            }
            // At 4 bits the byte holds two colours used in turn, the high half first. A run of one
            // pixel never uses the low half: with 2 colours, 0x1F passes for a count of 1 but not
            // for 2.
            const bool inTable = fourBits ? indexInTable(*value >> 4u) &&
                                                (*count == 1 || indexInTable(*value & 0x0Fu))
                                          : indexInTable(*value);
            if (!inTable) {
                return damaged(size, "a run's colour index is beyond the colour table");
            }
            x += *count;
            continue;
        }
        const std::optional<std::uint8_t> escape = stream.next();
        if (!escape) {
            return damaged(size, "the pixel data ends inside an escape");
        }
        // After a zero count this byte chooses: 0 ends the row, 1 ends the picture, 2 jumps, and 3
        // to 255 is the number of pixels stored one by one.
        switch (*escape) {
        case 0:
            if (x != width) {
                return damaged(size, "a row ends before its last pixel");
            }
            x = 0;
            ++y;
            break;
        case 1:
            if (!lastPixelWritten()) {
                return damaged(size, "the picture ends before its last pixel");
            }
            return PictureInspection::whole(size);
        case 2: {
            const std::optional<std::uint8_t> right = stream.next();
            const std::optional<std::uint8_t> up = stream.next();
            if (!right || !up) {
                return damaged(size, "the pixel data ends inside a jump");
            }
            // A jump of 0 and 0 moves nowhere, so it leaves no gap and the walk goes on.
            if (*right != 0 || *up != 0) {
                return damaged(size, "a jump passes over pixels that are never written");
            }
            break;
        }
        default: {
            const int pixels = *escape;
            if (x + pixels > width) {
                return damaged(size, "a run goes past the end of its row");
            }
            // Two pixels share a byte at 4 bits: 5 pixels take 3 bytes, where 8 bits would take 5.
            const int stored = fourBits ? (pixels + 1) / 2 : pixels;
            for (int i = 0; i < stored; ++i) {
                const std::optional<std::uint8_t> value = stream.next();
                if (!value) {
                    return damaged(size, "the pixel data ends inside a run");
                }
                // With an odd number of pixels the last low half is filler and is not checked: for
                // 5 pixels that is i = 2, where 2 * 2 + 1 equals 5.
                const bool inTable = fourBits
                                         ? indexInTable(*value >> 4u) &&
                                               (2 * i + 1 == pixels || indexInTable(*value & 0x0Fu))
                                         : indexInTable(*value);
                if (!inTable) {
                    return damaged(size, "a run's colour index is beyond the colour table");
                }
            }
            // Each run of stored pixels fills whole pairs of bytes.
            if (stored % 2 == 1) {
                (void)stream.next();
            }
            x += pixels;
            break;
        }
        }
    }
    return PictureInspection::whole(size);
}

} // namespace

// Checks go from the front of the file to the pixels, each one making the next calculation
// possible, so their order matters. Findings made before the sides are known carry no size.
PictureInspection inspectBmp(const PictureBytes& bytes) {
    // Four bytes more than the file header, to take in the info header's own size, which says how
    // much to read next.
    const QByteArray start = bytes.read(0, FileHeaderSize + 4);
    if (start.size() < FileHeaderSize + 4 || !start.startsWith("BM")) {
        return damaged(std::nullopt, "the file ends inside its headers");
    }
    BmpHeader header;
    header.pixelOffset = littleEndian(start, 10, 4);
    header.infoSize = littleEndian(start, 14, 4);
    if (!knownInfoSize(header.infoSize)) {
        return damaged(std::nullopt, "the info header is of a size that is not read");
    }
    const QByteArray info = bytes.read(FileHeaderSize, header.infoSize);
    if (info.size() < qsizetype{header.infoSize}) {
        return damaged(std::nullopt, "the file ends inside its headers");
    }
    // The 12-byte header stores its sides in 16 bits and has no fields for compression or colours
    // used.
    if (header.infoSize == 12) {
        header.width = static_cast<std::int16_t>(littleEndian(info, 4, 2));
        header.height = static_cast<std::int16_t>(littleEndian(info, 6, 2));
        header.planes = static_cast<std::uint16_t>(littleEndian(info, 8, 2));
        header.bitCount = static_cast<std::uint16_t>(littleEndian(info, 10, 2));
    } else {
        header.width = static_cast<std::int32_t>(littleEndian(info, 4, 4));
        // The signed cast keeps the row order: 0xFFFFFFFE becomes -2, two rows from the top down.
        header.height = static_cast<std::int32_t>(littleEndian(info, 8, 4));
        header.planes = static_cast<std::uint16_t>(littleEndian(info, 12, 2));
        header.bitCount = static_cast<std::uint16_t>(littleEndian(info, 14, 2));
        header.compression = littleEndian(info, 16, 4);
        header.coloursUsed = littleEndian(info, 32, 4);
    }
    // Only the height may be negative. Past this point the width is at least 1, which keeps the
    // stride above zero.
    if (header.width <= 0 || header.height == 0) {
        return damaged(std::nullopt, "the picture has no pixels");
    }
    const QSize size = claimedSize(header.width, std::llabs(header.height));

    if (header.planes != 1 || !knownPixelKind(header)) {
        return damaged(size, "the kind of pixels is not one that is read");
    }
    const bool runLengths = header.compression == Rle8 || header.compression == Rle4;
    if (runLengths && header.height < 0) {
        return damaged(size, "a picture stored from the top down cannot be run-length coded");
    }
    int colours = 0;
    // Deeper pixels hold their colours themselves, so `colours` stays 0 and no table is counted
    // for them, even if the header names one.
    if (header.bitCount <= 8) {
        const std::uint32_t used =
            header.coloursUsed != 0 ? header.coloursUsed : 1u << header.bitCount;
        // Compared while still unsigned, since a huge count could turn negative as an int and slip
        // through. A 4-bit picture with a count of 0 gets 16 entries.
        if (used > 256) {
            return damaged(size, "the colour table has more than 256 entries");
        }
        colours = static_cast<int>(used);
    }
    // The three masks of 4 bytes follow a 40-byte header, while the 108- and 124-byte headers hold
    // them inside their own size.
    const qint64 masks = header.infoSize == 40 && header.compression == BitFields ? 12 : 0;
    const qint64 entrySize = header.infoSize == 12 ? 3 : 4;
    // For a 40-byte header and 16 colours this is 14 + 40 + 0 + 16 * 4 = 118, the lowest pixel
    // offset accepted; a gap after the table is allowed.
    const qint64 tableEnd = FileHeaderSize + header.infoSize + masks + colours * entrySize;
    if (header.pixelOffset < tableEnd) {
        return damaged(size, "the pixel data begins inside the headers or the colour table");
    }
    if (header.pixelOffset >= bytes.size()) {
        return damaged(size, "the pixel data begins past the end of the file");
    }
    // The length of a coded stream does not follow from the sides, so it is walked instead of
    // being measured by the stride.
    if (runLengths) {
        return walkRunLengths(bytes, header, size, colours);
    }
    // Rows are padded to 4 bytes: 5 pixels of 24 bits make 120 bits, (120 + 31) / 32 gives 4, and
    // the stride is 16 bytes.
    const qint64 stride = (header.width * header.bitCount + 31) / 32 * 4;
    const qint64 rows = std::llabs(header.height);
    // Dividing avoids the product of rows and stride, which could overflow 64 bits for the largest
    // sides. With 50 bytes left and a stride of 16, 3 rows fit and a fourth is refused; bytes left
    // over after the last row do no harm.
    if (rows > (bytes.size() - header.pixelOffset) / stride) {
        return damaged(size, "the rows run past the end of the file");
    }
    return PictureInspection::whole(size);
}

} // namespace niteiru
