#include "block_copy.h"

#include "color_match.h"
#include "device_pixel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace niteiru {

namespace {

// Where a block lands along one axis once clipped to both bitmaps.
struct Span {
    int to = 0;
    int from = 0;
    int length = 0;
};

// Wide arithmetic, so that no position or length can overflow.
Span clipSpan(int to, int from, int length, int toSize, int fromSize) {
    std::int64_t clippedTo = to;
    std::int64_t clippedFrom = from;
    std::int64_t clippedLength = length;
    if (clippedTo < 0) {
        clippedFrom -= clippedTo;
        clippedLength += clippedTo;
        clippedTo = 0;
    }
    if (clippedFrom < 0) {
        clippedTo -= clippedFrom;
        clippedLength += clippedFrom;
        clippedFrom = 0;
    }
    clippedLength = std::min({clippedLength, toSize - clippedTo, fromSize - clippedFrom});
    if (clippedLength <= 0) {
        return {};
    }
    return {static_cast<int>(clippedTo), static_cast<int>(clippedFrom),
            static_cast<int>(clippedLength)};
}

// How the values of one colour table map onto those of another.
enum class Translation {
    Unchanged,
    Reversed,
    LookedUp,
};

constexpr std::array<std::uint8_t, 256> valuesMappedBy(std::uint8_t (*map)(std::size_t)) {
    std::array<std::uint8_t, 256> values{};
    for (std::size_t value = 0; value < values.size(); ++value) {
        values[value] = map(value);
    }
    return values;
}

constexpr auto UnchangedValues =
    valuesMappedBy([](std::size_t value) { return static_cast<std::uint8_t>(value); });
constexpr auto ReversedValues =
    valuesMappedBy([](std::size_t value) { return static_cast<std::uint8_t>(255 - value); });

Translation kindOf(const std::array<std::uint8_t, 256>& translation) {
    if (translation == UnchangedValues) {
        return Translation::Unchanged;
    }
    return translation == ReversedValues ? Translation::Reversed : Translation::LookedUp;
}

// The two full gray tables: value v shows gray v, or gray 255 - v.
constexpr std::array<TRgb, 256> grayTable(bool falling) {
    std::array<TRgb, 256> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        table[value] = grayLevel(static_cast<std::uint8_t>(falling ? 255 - value : value));
    }
    return table;
}

constexpr auto RisingGrays = grayTable(false);
constexpr auto FallingGrays = grayTable(true);

// Entries are plain bytes, so one memcmp compares two tables.
static_assert(std::has_unique_object_representations_v<TRgb>);

bool isTable(const std::vector<TRgb>& table, const std::array<TRgb, 256>& entries) {
    return table.size() == entries.size() &&
           std::memcmp(table.data(), entries.data(), sizeof entries) == 0;
}

enum class Grays {
    None,
    Rising,
    Falling,
};

Grays graysOf(const std::vector<TRgb>& table) {
    if (isTable(table, RisingGrays)) {
        return Grays::Rising;
    }
    return isTable(table, FallingGrays) ? Grays::Falling : Grays::None;
}

// Between two full gray tables every colour is found, once, at its own value or
// at the mirrored one. Comparing the tables with the two known ones costs far
// less than searching 256 colours, and the region copy of every tile goes from
// one gray table to the other.
Translation grayTranslation(const std::vector<TRgb>& from, const std::vector<TRgb>& to) {
    const Grays fromGrays = graysOf(from);
    if (fromGrays == Grays::None) {
        return Translation::LookedUp;
    }
    const Grays toGrays = graysOf(to);
    if (toGrays == Grays::None) {
        return Translation::LookedUp;
    }
    return fromGrays == toGrays ? Translation::Unchanged : Translation::Reversed;
}

// The region copy takes a gray picture into a gray work bitmap, whose table runs
// the other way: every value is reversed. Computing that instead of looking it
// up lets the compiler copy many pixels at once.
void translateRow(const std::uint8_t* in, std::uint8_t* out, int length, Translation kind,
                  const std::array<std::uint8_t, 256>& translation) {
    switch (kind) {
    case Translation::Unchanged:
        std::memcpy(out, in, static_cast<std::size_t>(length));
        break;
    case Translation::Reversed:
        for (int column = 0; column < length; ++column) {
            out[column] = static_cast<std::uint8_t>(255 - in[column]);
        }
        break;
    case Translation::LookedUp:
        for (int column = 0; column < length; ++column) {
            out[column] = translation[in[column]];
        }
        break;
    }
}

} // namespace

void BitBlt(TBitmap& destination, int x, int y, int width, int height, const TBitmap& source,
            int sourceX, int sourceY) {
    // Holding the source's content keeps it unchanged while the destination
    // detaches, even when both are one bitmap.
    const TBitmap from = source;
    const Span columns = clipSpan(x, sourceX, width, destination.Width(), from.Width());
    const Span rows = clipSpan(y, sourceY, height, destination.Height(), from.Height());
    if (columns.length == 0 || rows.length == 0) {
        return;
    }
    const bool fromIndexed = from.PixelFormat() == TPixelFormat::pf8bit;
    const bool toIndexed = destination.PixelFormat() == TPixelFormat::pf8bit;
    // Rows lie bytesPerLine apart in one block: one checked row access per
    // bitmap, then steps from row to row. The destination detaches at the first.
    std::uint8_t* out = destination.ScanLine(rows.to) + columns.to * destination.bytesPerPixel();
    const std::uint8_t* in = from.constScanLine(rows.from) + columns.from * from.bytesPerPixel();
    const std::ptrdiff_t outStep = destination.bytesPerLine();
    const std::ptrdiff_t inStep = from.bytesPerLine();

    if (fromIndexed && toIndexed) {
        // One colour search per table entry, not per pixel: the region copy runs
        // for every tile of every list repaint. Between gray tables there is
        // nothing to search.
        Translation kind = grayTranslation(from.colorTable(), destination.colorTable());
        std::array<std::uint8_t, 256> translation{};
        if (kind == Translation::LookedUp) {
            translation =
                valueTranslation(from.colorTable(), ColorMatcher(destination.colorTable()));
            kind = kindOf(translation);
        }
        for (int row = 0; row < rows.length; ++row, in += inStep, out += outStep) {
            translateRow(in, out, columns.length, kind, translation);
        }
    } else if (fromIndexed) {
        const std::array<TRgb, 256> colors = colorsOfValues(from.colorTable());
        for (int row = 0; row < rows.length; ++row, in += inStep, out += outStep) {
            for (int column = 0; column < columns.length; ++column) {
                writeDevicePixel(out + 4 * column, colors[in[column]]);
            }
        }
    } else if (toIndexed) {
        const ColorMatcher matcher(destination.colorTable());
        for (int row = 0; row < rows.length; ++row, in += inStep, out += outStep) {
            for (int column = 0; column < columns.length; ++column) {
                out[column] = matcher.indexOf(readDevicePixel(in + 4 * column));
            }
        }
    } else {
        const auto rowBytes = static_cast<std::size_t>(4 * columns.length);
        for (int row = 0; row < rows.length; ++row, in += inStep, out += outStep) {
            std::memcpy(out, in, rowBytes);
        }
    }
}

void copyRegion(const TBitmap& source, int sourceX, int sourceY, TBitmap& destination) {
    BitBlt(destination, 0, 0, destination.Width(), destination.Height(), source, sourceX, sourceY);
}

} // namespace niteiru
