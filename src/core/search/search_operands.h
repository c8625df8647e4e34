#pragma once

#include "bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace niteiru {

// The most pixels a template may have: its sums of squares times its pixel
// count then stay below 2^53, exact in a double.
inline constexpr int MostTemplatePixels = 1 << 18;

// What the loops may read past the end of a picture row.
inline constexpr std::ptrdiff_t PictureRowSlack = 128;

// The picture and the template of a search as the surfaces' loops read them:
// plain bytes in blocks of their own, so that the loops may read past a
// picture row's end without leaving the block and without detaching either
// bitmap.
class SearchOperands {
public:
    // Copies both. The picture's rows start on 64-byte boundaries and are
    // followed by at least PictureRowSlack zero bytes each; the template's rows
    // lie back to back. Throws EInvalidGraphicOperation unless both are 8-bit,
    // the template has at least one pixel and at most MostTemplatePixels, and
    // the picture is at least as large in both directions.
    SearchOperands(const TBitmap& picture, const TBitmap& templ);

    [[nodiscard]] const std::uint8_t* picture() const { return m_picture; }
    // Bytes from one picture row to the next.
    [[nodiscard]] std::ptrdiff_t stride() const { return m_stride; }
    [[nodiscard]] int pictureWidth() const { return m_pictureWidth; }
    [[nodiscard]] int pictureHeight() const { return m_pictureHeight; }

    [[nodiscard]] const std::uint8_t* templ() const { return m_template.get(); }
    [[nodiscard]] int templateWidth() const { return m_templateWidth; }
    [[nodiscard]] int templateHeight() const { return m_templateHeight; }

    // Offsets across and down at which the template lies wholly on the picture.
    [[nodiscard]] int across() const { return m_pictureWidth - m_templateWidth + 1; }
    [[nodiscard]] int down() const { return m_pictureHeight - m_templateHeight + 1; }

private:
    std::unique_ptr<std::uint8_t[]> m_pictureBlock;
    const std::uint8_t* m_picture = nullptr;
    std::ptrdiff_t m_stride = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    std::unique_ptr<std::uint8_t[]> m_template;
    int m_templateWidth = 0;
    int m_templateHeight = 0;
};

} // namespace niteiru
