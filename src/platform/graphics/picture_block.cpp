#include "picture_block.h"

#include "errors.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace niteiru {

namespace {

constexpr std::string_view BitmapClassName = "TBitmap";
constexpr std::size_t FileLengthSize = 4;
constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::size_t HeadersSize = FileHeaderSize + InfoHeaderSize;
constexpr std::size_t ColorTableEntrySize = 4;
constexpr std::uint32_t MaxColorTableEntries = 256;
// No sane picture is larger; refusing here keeps every allocation small.
constexpr std::int64_t MaxSide = 16384;

using Bytes = std::span<const std::uint8_t>;

[[noreturn]] void refuse(const std::string& message) {
    throw EInvalidGraphic(message);
}

// Little-endian reads; the caller has made sure that the bytes are there.
std::uint16_t read16(Bytes bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t read32(Bytes bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

std::int32_t readSigned32(Bytes bytes, std::size_t offset) {
    return static_cast<std::int32_t>(read32(bytes, offset));
}

// The class name as it can be shown in a message.
std::string printable(Bytes name) {
    std::string text;
    for (const std::uint8_t byte : name) {
        text += byte >= 0x20 && byte < 0x7f ? static_cast<char>(byte) : '?';
    }
    return text;
}

// The bitmap file inside a picture block: a length byte, the class name, a
// 4-byte length and the file, which must end the block.
Bytes bitmapFileOf(Bytes block) {
    if (block.empty()) {
        refuse("Picture block is empty");
    }
    const std::size_t nameLength = block[0];
    if (block.size() < 1 + nameLength) {
        refuse("Picture block ends inside its class name");
    }
    const Bytes name = block.subspan(1, nameLength);
    if (std::string_view(reinterpret_cast<const char*>(name.data()), name.size()) !=
        BitmapClassName) {
        refuse("Picture class \"" + printable(name) + "\" is not TBitmap");
    }
    const Bytes rest = block.subspan(1 + nameLength);
    if (rest.size() < FileLengthSize) {
        refuse("Picture block ends before the length of its bitmap file");
    }
    const std::uint32_t fileLength = read32(rest, 0);
    const std::size_t left = rest.size() - FileLengthSize;
    if (fileLength > left) {
        refuse("Bitmap file length " + std::to_string(fileLength) +
               " runs past the end of the picture block (" + std::to_string(left) + " bytes left)");
    }
    if (fileLength < left) {
        refuse("Picture block has " + std::to_string(left - fileLength) +
               " bytes after its bitmap file");
    }
    return rest.subspan(FileLengthSize);
}

// The fields of the file header and the 40-byte info header, as stored.
struct BitmapHeaders {
    std::uint16_t bfType = 0;
    std::uint32_t bfOffBits = 0;
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biClrUsed = 0;
};

constexpr std::uint16_t BitmapSignature = 'B' | 'M' << 8;

BitmapHeaders readHeaders(Bytes file) {
    // A file that does not begin with "BM" is no bitmap, however short it is.
    if (file.size() < 2 || read16(file, 0) != BitmapSignature) {
        refuse("Bitmap image is not valid");
    }
    if (file.size() < HeadersSize) {
        refuse("Bitmap file is " + std::to_string(file.size()) + " bytes, too short for its " +
               std::to_string(HeadersSize) + " bytes of headers");
    }
    BitmapHeaders headers;
    headers.bfType = read16(file, 0);
    headers.bfOffBits = read32(file, 10);
    headers.biSize = read32(file, 14);
    headers.biWidth = readSigned32(file, 18);
    headers.biHeight = readSigned32(file, 22);
    headers.biPlanes = read16(file, 26);
    headers.biBitCount = read16(file, 28);
    headers.biCompression = read32(file, 30);
    headers.biClrUsed = read32(file, 46);
    return headers;
}

// Where the colour table and the pixels of a valid file are.
struct PixelLayout {
    int width = 0;
    int height = 0;
    // BMP rows are stored bottom-up unless the stored height is negative.
    bool bottomUp = true;
    std::size_t colorCount = 0;
    std::size_t bytesPerStoredRow = 0;
    std::size_t pixelOffset = 0;
};

// Refuses headers that describe no picture this reader can read.
void checkHeaders(const BitmapHeaders& headers) {
    if (headers.bfType != BitmapSignature || headers.biPlanes != 1) {
        refuse("Bitmap image is not valid");
    }
    if (headers.biSize != InfoHeaderSize) {
        refuse("Bitmap info header is " + std::to_string(headers.biSize) +
               " bytes, only 40 is supported");
    }
    if (headers.biBitCount != 8) {
        refuse("Bitmap has " + std::to_string(headers.biBitCount) +
               " bits per pixel, only 8 is supported");
    }
    if (headers.biCompression != 0) {
        refuse("Bitmap compression " + std::to_string(headers.biCompression) +
               " is not supported, only uncompressed");
    }
    if (headers.biClrUsed > MaxColorTableEntries) {
        refuse("Bitmap colour table has " + std::to_string(headers.biClrUsed) +
               " entries, more than 256");
    }
    if (headers.biWidth < 1 || headers.biWidth > MaxSide) {
        refuse("Bitmap width " + std::to_string(headers.biWidth) + " is out of range 1 to " +
               std::to_string(MaxSide));
    }
    const std::int64_t rows = std::abs(std::int64_t{headers.biHeight});
    if (rows < 1 || rows > MaxSide) {
        refuse("Bitmap height " + std::to_string(headers.biHeight) + " is out of range 1 to " +
               std::to_string(MaxSide) + " (negative for rows stored top-down)");
    }
}

// Where the colour table and the pixels of a file with checked headers lie;
// refuses a file too short for them.
PixelLayout layoutOf(const BitmapHeaders& headers, std::size_t fileSize) {
    if (headers.bfOffBits > fileSize) {
        refuse("Bitmap data offset " + std::to_string(headers.bfOffBits) +
               " is beyond the end of the file (" + std::to_string(fileSize) + " bytes)");
    }
    PixelLayout layout;
    layout.width = headers.biWidth;
    layout.height = static_cast<int>(std::abs(std::int64_t{headers.biHeight}));
    layout.bottomUp = headers.biHeight > 0;
    // 0 stands for the full table of an 8-bit file.
    layout.colorCount = headers.biClrUsed == 0 ? MaxColorTableEntries : headers.biClrUsed;
    layout.bytesPerStoredRow = (static_cast<std::size_t>(layout.width) + 3) / 4 * 4;
    const std::size_t tableEnd = HeadersSize + layout.colorCount * ColorTableEntrySize;
    if (tableEnd > fileSize) {
        refuse("Bitmap colour table of " + std::to_string(layout.colorCount) +
               " entries runs past the end of the file");
    }
    // The pixels start at bfOffBits. The stored picture has them right behind
    // the colour table; some writers leave a gap there, never an overlap.
    if (headers.bfOffBits < HeadersSize) {
        refuse("Bitmap data offset " + std::to_string(headers.bfOffBits) +
               " points into the headers, which end at " + std::to_string(HeadersSize));
    }
    if (headers.bfOffBits < tableEnd) {
        refuse("Bitmap data offset " + std::to_string(headers.bfOffBits) +
               " points into the colour table, which ends at " + std::to_string(tableEnd));
    }
    layout.pixelOffset = headers.bfOffBits;
    const std::size_t needed = layout.bytesPerStoredRow * static_cast<std::size_t>(layout.height);
    const std::size_t present = fileSize - layout.pixelOffset;
    if (present < needed) {
        refuse("Bitmap pixel data is " + std::to_string(present) + " bytes, " +
               std::to_string(needed) + " needed for " + std::to_string(layout.width) + " x " +
               std::to_string(layout.height) + " pixels");
    }
    return layout;
}

HPALETTE storedPalette(Bytes file, const PixelLayout& layout) {
    TLogPalette record;
    record.palVersion = LogPaletteVersion;
    record.palNumEntries = static_cast<std::uint16_t>(layout.colorCount);
    for (std::size_t i = 0; i < layout.colorCount; ++i) {
        const std::size_t entry = HeadersSize + i * ColorTableEntrySize;
        record.palPalEntry[i] = {file[entry + 2], file[entry + 1], file[entry], 0};
    }
    return CreatePalette(record);
}

TBitmap decodePixels(Bytes file, const PixelLayout& layout) {
    TBitmap bitmap = TBitmap::create8bit(layout.width, layout.height, storedPalette(file, layout));
    for (int y = 0; y < layout.height; ++y) {
        const int storedRow = layout.bottomUp ? layout.height - 1 - y : y;
        const std::size_t offset =
            layout.pixelOffset + static_cast<std::size_t>(storedRow) * layout.bytesPerStoredRow;
        std::memcpy(bitmap.ScanLine(y), file.data() + offset,
                    static_cast<std::size_t>(layout.width));
    }
    return bitmap;
}

} // namespace

TBitmap decodePictureBlock(std::span<const std::uint8_t> block) {
    const Bytes file = bitmapFileOf(block);
    const BitmapHeaders headers = readHeaders(file);
    checkHeaders(headers);
    const PixelLayout layout = layoutOf(headers, file.size());
    return decodePixels(file, layout);
}

} // namespace niteiru
