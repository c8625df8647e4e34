#pragma once

#include "bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace niteiru {

// The picture and the template of a search as the surfaces' loops read them:
// plain bytes in blocks of their own, so that the loops may read past a
// picture row's end without leaving the block and without detaching either
// bitmap.
class SearchOperands {
public:
    // Copies both. The picture's rows start on 64-byte boundaries and are
    // followed by at least 64 zero bytes each; the template's 40 rows of 40
    // bytes lie back to back. Throws EInvalidGraphicOperation unless both are
    // 8-bit, the template is TileSize x TileSize and the picture at least as
    // large in both directions.
    SearchOperands(const TBitmap& picture, const TBitmap& templ);

    [[nodiscard]] const std::uint8_t* picture() const { return m_picture; }
    // Bytes from one picture row to the next.
    [[nodiscard]] std::ptrdiff_t stride() const { return m_stride; }
    [[nodiscard]] const std::uint8_t* templ() const { return m_template.get(); }

    // Offsets across and down at which the template lies wholly on the picture.
    [[nodiscard]] int across() const { return m_across; }
    [[nodiscard]] int down() const { return m_down; }

private:
    std::unique_ptr<std::uint8_t[]> m_pictureBlock;
    const std::uint8_t* m_picture = nullptr;
    std::ptrdiff_t m_stride = 0;
    std::unique_ptr<std::uint8_t[]> m_template;
    int m_across = 0;
    int m_down = 0;
};

} // namespace niteiru
