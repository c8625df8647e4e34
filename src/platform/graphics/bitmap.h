#pragma once

#include "color.h"
#include "geometry.h"
#include "palette.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace niteiru {

enum class TPixelFormat {
    // The display's own format: 4 bytes per pixel in the order blue, green, red,
    // unused (the layout of a 32-bit RGB image on a little-endian machine).
    pfDevice,
    // One byte per pixel, an index into the colour table.
    pf8bit,
};

// A bitmap with shared content: copies and Assign share the pixels, and every
// write (ScanLine, FillRect, a resize, a block copy into it) first gives the
// writer a private copy, so that changing a copy never changes the original.
// The colour table lives inside the content and goes with it.
class TBitmap {
public:
    // An empty bitmap: 0 x 0, pfDevice, no palette.
    TBitmap();

    // A pf8bit bitmap of the given size that takes `palette` over as its colour
    // table; every value 0. Throws EInvalidGraphicOperation for a null palette,
    // otherwise as setSize.
    [[nodiscard]] static TBitmap create8bit(int width, int height, HPALETTE palette);

    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;
    // Keep the pixel format and the colour table; values in the part that old and
    // new size share stay as they were, new pixels are 0. Throws
    // EInvalidGraphicOperation for a negative size and EOutOfResources for a size
    // whose pixels would not fit in memory (more than 2^28 bytes).
    void setWidth(int width);
    void setHeight(int height);
    void setSize(int width, int height);

    [[nodiscard]] TPixelFormat PixelFormat() const;
    // pf8bit on an 8-bit bitmap changes nothing at all. Any other change converts:
    // to pf8bit the bitmap gets the halftone colour table (replacing any palette)
    // and each pixel the nearest entry's index; to pfDevice each pixel gets its
    // colour and the colour table is dropped.
    void setPixelFormat(TPixelFormat format);

    // Takes the palette over: the colour table becomes its entries and the pixels
    // of an 8-bit bitmap keep their colours (same or nearest entry). A null
    // handle is ignored.
    void setPalette(HPALETTE palette);
    // Empty when the bitmap has no palette.
    [[nodiscard]] const std::vector<TRgb>& colorTable() const;

    // Bytes from one row to the next: the row's pixels padded to a multiple of 4.
    // The rows lie in one block, row 0 first, so a row address plus
    // bytesPerLine() is the address of the next row.
    [[nodiscard]] int bytesPerLine() const;
    [[nodiscard]] int bytesPerPixel() const;

    // The bytes of row `row`, counted from the top. The writable form detaches
    // shared content first; the const form never does. A row outside
    // 0 .. Height() - 1 throws EInvalidGraphicOperation("Scan line index out of range").
    [[nodiscard]] std::uint8_t* ScanLine(int row);
    [[nodiscard]] const std::uint8_t* constScanLine(int row) const;

    // Shares the source's content (size, format, colour table, pixels).
    void Assign(const TBitmap& source);

    // Makes this bitmap a copy of the source that shares its content with no
    // other bitmap: the same size, format, colour table and pixels. The content
    // it has is written over when nothing else holds it and it already has the
    // source's size, format and colour table, so that a buffer used again and
    // again is allocated once; otherwise it gets a new content.
    void assignPrivateCopy(const TBitmap& source);

    // Fills the part of `rect` inside the bitmap with `color` (the nearest colour
    // table entry for an 8-bit bitmap).
    void FillRect(const TRect& rect, TRgb color);

    [[nodiscard]] bool sharesContentWith(const TBitmap& other) const;

private:
    struct Content;
    // Every content comes from here, so that the resource seam sees each one.
    template <typename... Arguments>
    static std::shared_ptr<Content> makeContent(Arguments&&... arguments);
    // Whether no other bitmap shares the content, so that it may be written
    // in place; its pixels then stand as every former sharer left them.
    [[nodiscard]] bool ownsContentAlone() const;
    void detach();
    [[nodiscard]] const Content& content() const;

    std::shared_ptr<Content> m_content;
};

} // namespace niteiru
