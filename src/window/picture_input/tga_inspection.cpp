// A TGA file as Qt's reader takes it: uncompressed true colour of 16, 24 or
// 32 bits, with the footer of the format's second version. The reader gives
// a pixel of the missing data as transparent black; it also passes over the
// identifier field and the colour map twice, and ignores the flag of a
// picture stored from the right, so that such a file would be shown shifted
// or mirrored.

#include "format_inspections.h"

#include <cstdint>

namespace niteiru {

namespace {

constexpr qint64 HeaderSize = 18;
constexpr qint64 FooterSize = 26;
constexpr char Signature[] = "TRUEVISION-XFILE";

struct TgaHeader {
    int idLength = 0;
    int colourMapType = 0;
    int imageType = 0;
    qint64 colourMapBytes = 0;
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    std::uint8_t descriptor = 0;
};

std::optional<TgaHeader> readHeader(const PictureBytes& bytes) {
    const QByteArray data = bytes.read(0, HeaderSize);
    if (data.size() < HeaderSize) {
        return std::nullopt;
    }
    TgaHeader header;
    header.idLength = static_cast<std::uint8_t>(data[0]);
    header.colourMapType = static_cast<std::uint8_t>(data[1]);
    header.imageType = static_cast<std::uint8_t>(data[2]);
    const qint64 entries = littleEndian(data, 5, 2);
    const int entryBits = static_cast<std::uint8_t>(data[7]);
    header.colourMapBytes = header.colourMapType == 1 ? entries * ((entryBits + 7) / 8) : 0;
    header.width = littleEndian(data, 12, 2);
    header.height = littleEndian(data, 14, 2);
    header.bitsPerPixel = static_cast<std::uint8_t>(data[16]);
    header.descriptor = static_cast<std::uint8_t>(data[17]);
    return header;
}

bool hasFooter(const PictureBytes& bytes) {
    const QByteArray footer = bytes.read(bytes.size() - FooterSize, FooterSize);
    return footer.size() == FooterSize && footer.mid(8, 16) == Signature;
}

} // namespace

PictureInspection inspectTga(const PictureBytes& bytes) {
    const std::optional<TgaHeader> header = readHeader(bytes);
    if (!header) {
        return PictureInspection::damaged(std::nullopt, "the file ends inside its header");
    }
    if (header->width == 0 || header->height == 0) {
        return PictureInspection::damaged(std::nullopt, "the picture has no pixels");
    }
    const QSize size = claimedSize(header->width, header->height);
    if (header->imageType != 2 ||
        (header->bitsPerPixel != 16 && header->bitsPerPixel != 24 && header->bitsPerPixel != 32)) {
        return PictureInspection::damaged(size, "the kind of pixels is not one that is read");
    }
    if (header->idLength != 0 || header->colourMapBytes != 0 || (header->descriptor & 0x10u) != 0) {
        return PictureInspection::unreadable(
            size, "the reader would take the pixels from the wrong place or in the wrong order");
    }
    const qint64 pixelBytes = header->width * header->height * (header->bitsPerPixel / 8);
    if (!hasFooter(bytes) || HeaderSize + pixelBytes > bytes.size() - FooterSize) {
        return PictureInspection::damaged(size, "the pixels run past the end of the file");
    }
    return PictureInspection::whole(size);
}

// A file that Qt's reader refuses for its size alone still has the header
// and the footer of the format.
std::optional<QSize> tgaClaimedSize(const PictureBytes& bytes) {
    const std::optional<TgaHeader> header = readHeader(bytes);
    if (!header || header->imageType != 2 || header->width == 0 || header->height == 0 ||
        !hasFooter(bytes)) {
        return std::nullopt;
    }
    return claimedSize(header->width, header->height);
}

} // namespace niteiru
