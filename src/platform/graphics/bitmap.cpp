/*
 * Stores a bitmap as a pointer to one content block with size, format, pixels and palette, and
 * copies that block only when a writer needs it. Copying a bitmap copies just the pointer, and a
 * null pointer stands for the empty 0 x 0 bitmap. Code that writes in place first calls detach()
 * or checks ownsContentAlone(). Resizing and format changes instead build a new block beside the
 * old one and swap it in at the end, so an exception on the way leaves the bitmap as it was.
 */
#include "bitmap.h"

#include "color_match.h"
#include "device_pixel.h"
#include "errors.h"
#include "resource_seam.h"
#include "thread_sanitizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

namespace niteiru {

namespace {

// No bitmap's pixels may take more than this, so that a size read from a damaged
// file can never cause an absurd allocation.
constexpr std::int64_t MaxPixelBytes = std::int64_t{1} << 28;

int bytesPerPixelOf(TPixelFormat format) {
    return format == TPixelFormat::pf8bit ? 1 : 4;
}

struct Layout {
    int bytesPerLine = 0;
    std::size_t byteCount = 0;
};

Layout checkedLayout(int width, int height, TPixelFormat format) {
    if (width < 0 || height < 0) {
        throw EInvalidGraphicOperation("Bitmap size " + std::to_string(width) + " x " +
                                       std::to_string(height) + " is negative");
    }
    const std::int64_t rowBytes = std::int64_t{width} * bytesPerPixelOf(format);
    // Rounds the row up to a multiple of 4: a pf8bit bitmap 5 wide and 3 high has 5 pixel bytes
    // per row, a stride of 8 and 24 bytes in all, while 5 device pixels take 20 bytes and need no
    // padding.
    const std::int64_t bytesPerLine = (rowBytes + 3) / 4 * 4;
    const std::int64_t byteCount = bytesPerLine * height;
    if (byteCount > MaxPixelBytes) {
        throw EOutOfResources("Bitmap of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels is too large");
    }
    return {static_cast<int>(bytesPerLine), static_cast<std::size_t>(byteCount)};
}

HPALETTE copyOf(const HPALETTE& palette) {
    return palette ? std::make_unique<PaletteObject>(*palette) : nullptr;
}

const std::vector<TRgb>& noEntries() {
    static const std::vector<TRgb> none;
    return none;
}

const std::vector<TRgb>& entriesOf(const HPALETTE& palette) {
    return palette ? palette->entries() : noEntries();
}

// Two palettes are compared by their entries; with a null on either side the pointers decide, and
// they are equal only when both are null.
bool sameEntries(const HPALETTE& a, const HPALETTE& b) {
    return a && b ? a->hasSameEntriesAs(*b) : a == b;
}

} // namespace

struct TBitmap::Content {
    int width = 0;
    int height = 0;
    TPixelFormat format = TPixelFormat::pfDevice;
    int bytesPerLine = 0;
    // Rows from the top, bytesPerLine apart.
    std::vector<std::uint8_t> pixels;
    // Null when the bitmap has no palette; released with the content.
    HPALETTE palette;

    Content() = default;
    // The pixel vector starts zeroed, so a resize need not clear the part it adds.
    Content(int width_, int height_, TPixelFormat format_, const Layout& layout, HPALETTE palette_)
        : width(width_), height(height_), format(format_), bytesPerLine(layout.bytesPerLine),
          pixels(layout.byteCount), palette(std::move(palette_)) {}
    // HPALETTE has a single owner, so the palette is cloned and each content releases its own.
    Content(const Content& other)
        : width(other.width), height(other.height), format(other.format),
          bytesPerLine(other.bytesPerLine), pixels(other.pixels), palette(copyOf(other.palette)) {}
    Content& operator=(const Content&) = delete;

    // Does not check y; callers keep it within 0 .. height - 1.
    [[nodiscard]] std::uint8_t* row(int y) {
        return pixels.data() + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
    }
    [[nodiscard]] const std::uint8_t* row(int y) const {
        return pixels.data() + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
    }
};

template <typename... Arguments>
std::shared_ptr<TBitmap::Content> TBitmap::makeContent(Arguments&&... arguments) {
    ResourceSeam::allocate();
    return std::make_shared<Content>(std::forward<Arguments>(arguments)...);
}

TBitmap::TBitmap() = default;

TBitmap TBitmap::create8bit(int width, int height, HPALETTE palette) {
    if (!palette) {
        throw EInvalidGraphicOperation("An 8-bit bitmap needs a palette");
    }
    const Layout layout = checkedLayout(width, height, TPixelFormat::pf8bit);
    TBitmap bitmap;
    bitmap.m_content = makeContent(width, height, TPixelFormat::pf8bit, layout, std::move(palette));
    return bitmap;
}

// Lets setSize and setPixelFormat read an empty bitmap like any other. The reference must not be
// used once m_content has been replaced.
const TBitmap::Content& TBitmap::content() const {
    static const Content empty;
    return m_content ? *m_content : empty;
}

bool TBitmap::ownsContentAlone() const {
    if (m_content.use_count() != 1) {
        return false;
    }
    // The count is read without ordering: a copy just let go on another
    // thread (a search's) must be seen as done with the pixels before this
    // one writes them. ThreadSanitizer knows no fences, and says so.
#if !defined(NITEIRU_THREAD_SANITIZER)
    std::atomic_thread_fence(std::memory_order_acquire);
#endif
    return true;
}

// An empty bitmap gets a blank 0 x 0 content, so that m_content can be dereferenced afterwards in
// either case.
void TBitmap::detach() {
    if (!m_content) {
        m_content = makeContent();
    } else if (!ownsContentAlone()) {
        m_content = makeContent(*m_content);
    }
}

// The accessors below read the content straight, without content()'s stand-in
// for an empty bitmap: the smoothing passes call them for every tile, and a
// function-local static costs every call a guard check besides.
int TBitmap::Width() const {
    return m_content ? m_content->width : 0;
}

int TBitmap::Height() const {
    return m_content ? m_content->height : 0;
}

// On an empty bitmap setWidth(10) makes a 10 x 0 content, which keeps the width until setHeight
// adds rows.
void TBitmap::setWidth(int width) {
    setSize(width, Height());
}

void TBitmap::setHeight(int height) {
    setSize(Width(), height);
}

void TBitmap::setSize(int width, int height) {
    const Content& old = content();
    if (width == old.width && height == old.height) {
        return;
    }
    const Layout layout = checkedLayout(width, height, old.format);
    auto resized = makeContent(width, height, old.format, layout, copyOf(old.palette));
    // Going from 5 x 3 to 3 x 4 in pf8bit copies 3 rows of 3 bytes and leaves the fourth row 0.
    // The copy runs row by row because the strides differ, here 8 and 4.
    const int commonRows = std::min(height, old.height);
    const auto commonBytes =
        static_cast<std::size_t>(std::min(width, old.width) * bytesPerPixelOf(old.format));
    for (int y = 0; y < commonRows && commonBytes > 0; ++y) {
        std::memcpy(resized->row(y), old.row(y), commonBytes);
    }
    m_content = std::move(resized);
}

TPixelFormat TBitmap::PixelFormat() const {
    return m_content ? m_content->format : TPixelFormat::pfDevice;
}

void TBitmap::setPixelFormat(TPixelFormat format) {
    const Content& old = content();
    if (format == old.format) {
        return;
    }
    const Layout layout = checkedLayout(old.width, old.height, format);
    if (format == TPixelFormat::pf8bit) {
        auto converted =
            makeContent(old.width, old.height, format, layout, createHalftonePalette());
        if (!old.pixels.empty()) {
            const ColorMatcher matcher(converted->palette->entries());
            for (int y = 0; y < old.height; ++y) {
                const std::uint8_t* from = old.row(y);
                std::uint8_t* to = converted->row(y);
                for (int x = 0; x < old.width; ++x) {
                    to[x] = matcher.indexOf(readDevicePixel(from + 4 * x));
                }
            }
        }
        m_content = std::move(converted);
    } else {
        auto converted = makeContent(old.width, old.height, format, layout, HPALETTE{});
        // Only a pf8bit bitmap gets here. The array has a colour for all 256 values, so a pixel
        // value past the end of a short palette still finds an entry, black.
        const std::array<TRgb, 256> colors = colorsOfValues(entriesOf(old.palette));
        for (int y = 0; y < old.height; ++y) {
            const std::uint8_t* from = old.row(y);
            std::uint8_t* to = converted->row(y);
            for (int x = 0; x < old.width; ++x) {
                writeDevicePixel(to + 4 * x, colors[from[x]]);
            }
        }
        m_content = std::move(converted);
    }
}

void TBitmap::setPalette(HPALETTE palette) {
    if (!palette) {
        return;
    }
    // Gives an empty bitmap a content too, so that it can hold the palette.
    detach();
    Content& bitmap = *m_content;
    if (bitmap.format == TPixelFormat::pf8bit) {
        const ColorMatcher matcher(palette->entries());
        // Reads the old palette, so it must run before the new one replaces it below. If red was
        // entry 7 and is entry 2 in the new palette, each 7 becomes 2. Device pixels hold colours
        // themselves and need no translation.
        const std::array<std::uint8_t, 256> translation =
            valueTranslation(entriesOf(bitmap.palette), matcher);
        for (int y = 0; y < bitmap.height; ++y) {
            std::uint8_t* row = bitmap.row(y);
            for (int x = 0; x < bitmap.width; ++x) {
                row[x] = translation[row[x]];
            }
        }
    }
    bitmap.palette = std::move(palette);
}

const std::vector<TRgb>& TBitmap::colorTable() const {
    return m_content ? entriesOf(m_content->palette) : noEntries();
}

int TBitmap::bytesPerLine() const {
    return m_content ? m_content->bytesPerLine : 0;
}

int TBitmap::bytesPerPixel() const {
    return bytesPerPixelOf(PixelFormat());
}

std::uint8_t* TBitmap::ScanLine(int row) {
    if (row < 0 || row >= Height()) {
        throw EInvalidGraphicOperation("Scan line index out of range");
    }
    // Comes after the range check, so a bad row costs no copy. A copy of the bitmap made later
    // shares the returned bytes, so call ScanLine again before writing more.
    detach();
    return m_content->row(row);
}

const std::uint8_t* TBitmap::constScanLine(int row) const {
    if (row < 0 || row >= Height()) {
        throw EInvalidGraphicOperation("Scan line index out of range");
    }
    // A row exists, so the bitmap has content.
    return m_content->row(row);
}

void TBitmap::Assign(const TBitmap& source) {
    m_content = source.m_content;
}

void TBitmap::assignPrivateCopy(const TBitmap& source) {
    if (!source.m_content) {
        m_content.reset();
        return;
    }
    const Content& from = *source.m_content;
    // The pointer comparison matters when the source is this very bitmap: it can be the sole
    // owner, yet std::copy must not write a range onto itself, so it gets a new content.
    const bool reusable = m_content && ownsContentAlone() && m_content != source.m_content &&
                          m_content->width == from.width && m_content->height == from.height &&
                          m_content->format == from.format &&
                          sameEntries(m_content->palette, from.palette);
    if (!reusable) {
        m_content = makeContent(from);
        return;
    }
    // Equal size and format give equal strides, so both vectors have the same length.
    std::copy(from.pixels.begin(), from.pixels.end(), m_content->pixels.begin());
}

void TBitmap::FillRect(const TRect& rect, TRgb color) {
    // Right and Bottom are exclusive: on a bitmap 10 wide, Left -2 and Right 4 fill columns 0 to
    // 3. Clipping before detach() spares a shared bitmap the copy when nothing is left to fill.
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, Width());
    const int bottom = std::min(rect.Bottom, Height());
    if (left >= right || top >= bottom) {
        return;
    }
    detach();
    Content& bitmap = *m_content;
    if (bitmap.format == TPixelFormat::pf8bit) {
        const std::uint8_t value = ColorMatcher(entriesOf(bitmap.palette)).indexOf(color);
        for (int y = top; y < bottom; ++y) {
            std::memset(bitmap.row(y) + left, value, static_cast<std::size_t>(right - left));
        }
    } else {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                writeDevicePixel(bitmap.row(y) + 4 * x, color);
            }
        }
    }
}

// Two empty bitmaps share nothing and give false.
bool TBitmap::sharesContentWith(const TBitmap& other) const {
    return m_content != nullptr && m_content == other.m_content;
}

} // namespace niteiru
