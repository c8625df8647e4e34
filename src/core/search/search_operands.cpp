/*
 * Checks a picture and a template and copies them into memory laid out for the search loops. The
 * constructor does everything: it refuses unfit bitmaps before allocating, then builds an aligned,
 * padded picture block and a tightly packed template. The row pointer leads into the owned block,
 * so it lives only as long as that block.
 */
#include "search/search_operands.h"

#include "errors.h"

#include <cstring>
#include <string>

namespace niteiru {

namespace {

constexpr std::ptrdiff_t LineAlignment = 64;

std::string sizeText(const TBitmap& bitmap) {
    return std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height());
}

} // namespace

SearchOperands::SearchOperands(const TBitmap& picture, const TBitmap& templ) {
    if (picture.PixelFormat() != TPixelFormat::pf8bit ||
        templ.PixelFormat() != TPixelFormat::pf8bit) {
        throw EInvalidGraphicOperation("Only 8-bit bitmaps can be searched");
    }
    if (templ.Width() < 1 || templ.Height() < 1) {
        throw EInvalidGraphicOperation("A template of " + sizeText(templ) +
                                       " has no pixels to search for");
    }
    // Multiplied as long long, since a size such as 50000 x 50000 would overflow an int.
    if (static_cast<long long>(templ.Width()) * templ.Height() > MostTemplatePixels) {
        throw EInvalidGraphicOperation("A template of " + sizeText(templ) + " has more than " +
                                       std::to_string(MostTemplatePixels) +
                                       " pixels, too many to search for");
    }
    // With the template already known to have pixels, passing this check also means that across()
    // and down() are at least 1.
    if (picture.Width() < templ.Width() || picture.Height() < templ.Height()) {
        throw EInvalidGraphicOperation("A picture of " + sizeText(picture) +
                                       " is smaller than the template of " + sizeText(templ));
    }
    m_pictureWidth = picture.Width();
    m_pictureHeight = picture.Height();
    m_templateWidth = templ.Width();
    m_templateHeight = templ.Height();
    // Rounds up to a multiple of 64 so that each row starts aligned once the first does: a width
    // of 100 gives 291 / 64 * 64 = 256, leaving 156 bytes after the pixels.
    m_stride =
        (m_pictureWidth + PictureRowSlack + LineAlignment - 1) / LineAlignment * LineAlignment;

    // The extra 64 bytes leave room to move the start up to a boundary: an address 16 past one
    // skips 48.
    const auto blockSize = static_cast<std::size_t>(m_stride * m_pictureHeight + LineAlignment);
    // make_unique zeroes the array, which is what makes the bytes after each row zero.
    m_pictureBlock = std::make_unique<std::uint8_t[]>(blockSize);
    const auto misalignment = reinterpret_cast<std::uintptr_t>(m_pictureBlock.get()) %
                              static_cast<std::uintptr_t>(LineAlignment);
    std::uint8_t* rows =
        m_pictureBlock.get() + (misalignment == 0 ? 0 : LineAlignment - misalignment);
    for (int y = 0; y < m_pictureHeight; ++y) {
        std::memcpy(rows + y * m_stride, picture.constScanLine(y),
                    static_cast<std::size_t>(m_pictureWidth));
    }
    m_picture = rows;

    const auto width = static_cast<std::size_t>(m_templateWidth);
    m_template =
        std::make_unique<std::uint8_t[]>(width * static_cast<std::size_t>(m_templateHeight));
    for (int y = 0; y < m_templateHeight; ++y) {
        std::memcpy(m_template.get() + static_cast<std::size_t>(y) * width, templ.constScanLine(y),
                    width);
    }
}

} // namespace niteiru
