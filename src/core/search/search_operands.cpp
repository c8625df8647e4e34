#include "search/search_operands.h"

#include "errors.h"
#include "tiles.h"

#include <cstring>
#include <string>

namespace niteiru {

namespace {

constexpr std::ptrdiff_t LineAlignment = 64;
// What a loop may read past a row's last byte: one 64-byte vector and a little.
constexpr std::ptrdiff_t RowSlack = 64;

std::string sizeText(const TBitmap& bitmap) {
    return std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height());
}

} // namespace

SearchOperands::SearchOperands(const TBitmap& picture, const TBitmap& templ) {
    if (picture.PixelFormat() != TPixelFormat::pf8bit ||
        templ.PixelFormat() != TPixelFormat::pf8bit) {
        throw EInvalidGraphicOperation("Only 8-bit bitmaps can be searched");
    }
    if (templ.Width() != TileSize || templ.Height() != TileSize) {
        throw EInvalidGraphicOperation("A template of " + sizeText(templ) +
                                       " cannot be searched for, only one of a tile's size");
    }
    if (picture.Width() < TileSize || picture.Height() < TileSize) {
        throw EInvalidGraphicOperation("A picture of " + sizeText(picture) +
                                       " is smaller than the template");
    }
    const int width = picture.Width();
    const int height = picture.Height();
    m_across = width - TileSize + 1;
    m_down = height - TileSize + 1;
    m_stride = (width + RowSlack + LineAlignment - 1) / LineAlignment * LineAlignment;

    const auto blockSize = static_cast<std::size_t>(m_stride * height + LineAlignment);
    m_pictureBlock = std::make_unique<std::uint8_t[]>(blockSize);
    const auto misalignment = reinterpret_cast<std::uintptr_t>(m_pictureBlock.get()) %
                              static_cast<std::uintptr_t>(LineAlignment);
    std::uint8_t* rows =
        m_pictureBlock.get() + (misalignment == 0 ? 0 : LineAlignment - misalignment);
    for (int y = 0; y < height; ++y) {
        std::memcpy(rows + y * m_stride, picture.constScanLine(y), static_cast<std::size_t>(width));
    }
    m_picture = rows;

    m_template = std::make_unique<std::uint8_t[]>(std::size_t{TileSize} * TileSize);
    for (int y = 0; y < TileSize; ++y) {
        std::memcpy(m_template.get() + y * TileSize, templ.constScanLine(y), TileSize);
    }
}

} // namespace niteiru
