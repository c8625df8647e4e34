// Feeds arbitrary bytes to the picture block reader. A block is either refused
// with EInvalidGraphic or read into a picture of exactly the size its header
// states, the same every time; anything else is a fault.

#include "core/graphics/bitmap.h"
#include "core/graphics/block_copy.h"
#include "core/graphics/errors.h"
#include "core/graphics/picture_block.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

constexpr std::size_t BitmapFileOffset = 12;

std::int32_t storedInt32(std::span<const std::uint8_t> block, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::uint32_t{block[offset + i]} << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool samePixels(const niteiru::TBitmap& a, const niteiru::TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.colorTable() != b.colorTable()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                        static_cast<std::size_t>(a.Width())) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> block(data, size);
    niteiru::TBitmap picture;
    try {
        picture = niteiru::decodePictureBlock(block);
    } catch (const niteiru::EInvalidGraphic&) {
        return 0;
    }

    // An accepted block has its headers, and the picture has their size.
    require(size >= BitmapFileOffset + 26);
    const std::int32_t width = storedInt32(block, BitmapFileOffset + 18);
    const std::int32_t height = storedInt32(block, BitmapFileOffset + 22);
    require(picture.Width() == width);
    require(picture.Height() == (height < 0 ? -std::int64_t{height} : height));
    require(picture.PixelFormat() == niteiru::TPixelFormat::pf8bit);

    require(samePixels(picture, niteiru::decodePictureBlock(block)));

    // Whatever indices the picture holds, showing and copying it stays inside
    // its colour table.
    niteiru::TBitmap tile;
    niteiru::makeGrayWorkBitmap(tile, 40, 40);
    niteiru::copyRegion(picture, 0, 0, tile);
    (void)picture.pixelColor(picture.Width() - 1, picture.Height() - 1);
    return 0;
}
