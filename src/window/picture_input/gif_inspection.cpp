// A GIF file, up to the end of its first picture, which is all that Qt's
// reader shows: the screen's size and colour table, the blocks before the
// picture, its descriptor and colour table, and its LZW-coded pixels, walked
// code by code as the reader decodes them. The reader makes a stream that
// ends early into a picture whose missing part is black, shows a colour index
// beyond the colour table as white, and fills the screen round a picture
// that does not cover it before it has read that picture's own colour table.

#include "format_inspections.h"

#include <array>
#include <cstdint>

namespace niteiru {

namespace {

constexpr int LargestCodeBits = 12;
constexpr int TableSize = 1 << LargestCodeBits;

PictureInspection damaged(std::optional<QSize> size, std::string_view finding) {
    return PictureInspection::damaged(size, finding);
}

// The LZW codes of one picture, as Qt's reader takes them: what matters is
// how many pixels each code gives and whether any of them is a colour index
// that the colour table does not have.
class LzwWalk {
public:
    LzwWalk(int rootBits, qint64 pixelsNeeded, int colours, int transparent)
        : m_rootBits(rootBits), m_clear(1 << rootBits), m_needed(pixelsNeeded), m_colours(colours),
          m_transparent(transparent) {
        for (int root = 0; root < m_clear; ++root) {
            m_length[static_cast<std::size_t>(root)] = 1;
            m_firstRoot[static_cast<std::size_t>(root)] = static_cast<std::int16_t>(root);
            m_beyondTable[static_cast<std::size_t>(root)] = beyondTable(root);
        }
        restart();
    }

    // Takes the next byte of the coded data; a finding when the codes are
    // not ones the reader decodes to pixels of the file.
    std::string_view take(std::uint8_t byte);

    [[nodiscard]] bool allPixelsGiven() const { return m_given >= m_needed; }

private:
    bool beyondTable(int root) const {
        return root >= 256 || (root >= m_colours && root != m_transparent);
    }
    void restart() {
        m_codeBits = m_rootBits + 1;
        m_nextCode = m_clear + 2;
        m_codeLimit = 2 * m_clear;
        m_needFirst = true;
    }
    std::string_view takeCode(int code);
    std::string_view give(int code);

    const int m_rootBits;
    const int m_clear;
    const qint64 m_needed;
    const int m_colours;
    const int m_transparent;
    int m_codeBits = 0;
    int m_nextCode = 0;
    int m_codeLimit = 0;
    bool m_needFirst = true;
    bool m_ended = false;
    int m_previous = 0;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
    qint64 m_given = 0;
    // For each code: how many pixels it gives, its first pixel, and whether
    // any of its pixels is beyond the colour table.
    std::array<qint64, TableSize> m_length{};
    std::array<std::int16_t, TableSize> m_firstRoot{};
    std::array<bool, TableSize> m_beyondTable{};
};

std::string_view LzwWalk::take(std::uint8_t byte) {
    if (m_ended || allPixelsGiven()) {
        return {};
    }
    m_bits |= std::uint32_t{byte} << m_bitCount;
    m_bitCount += 8;
    while (m_bitCount >= m_codeBits && !m_ended && !allPixelsGiven()) {
        const int code = static_cast<int>(m_bits & ((1u << m_codeBits) - 1));
        m_bits >>= m_codeBits;
        m_bitCount -= m_codeBits;
        const std::string_view finding = takeCode(code);
        if (!finding.empty()) {
            return finding;
        }
    }
    return {};
}

std::string_view LzwWalk::takeCode(int code) {
    if (code == m_clear) {
        restart();
        return {};
    }
    if (code == m_clear + 1) {
        m_ended = true;
        return {};
    }
    if (m_needFirst) {
        if (code > m_clear) {
            return "the first code after a clear is not a colour";
        }
        m_needFirst = false;
        m_previous = code;
        return give(code);
    }
    if (code > m_nextCode) {
        return "a code is not in the table yet";
    }
    const auto previous = static_cast<std::size_t>(m_previous);
    // A code the table does not hold yet is the previous string and its
    // first pixel again.
    const bool repeatsPrevious = code == m_nextCode;
    const auto current = static_cast<std::size_t>(repeatsPrevious ? m_previous : code);
    if (m_nextCode < TableSize) {
        const auto added = static_cast<std::size_t>(m_nextCode);
        m_length[added] = m_length[previous] + 1;
        m_firstRoot[added] = m_firstRoot[previous];
        m_beyondTable[added] = m_beyondTable[previous] ||
                               m_beyondTable[static_cast<std::size_t>(m_firstRoot[current])];
        ++m_nextCode;
        if (m_nextCode >= m_codeLimit && m_codeLimit < TableSize) {
            m_codeLimit *= 2;
            ++m_codeBits;
        }
    }
    m_previous = code;
    if (repeatsPrevious) {
        if (m_beyondTable[previous] && m_given < m_needed) {
            return "a pixel's colour index is beyond the colour table";
        }
        m_given += m_length[previous] + 1;
        return {};
    }
    return give(code);
}

std::string_view LzwWalk::give(int code) {
    const auto entry = static_cast<std::size_t>(code);
    if (m_beyondTable[entry]) {
        return "a pixel's colour index is beyond the colour table";
    }
    m_given += m_length[entry];
    return {};
}

class GifWalk {
public:
    explicit GifWalk(const PictureBytes& bytes) : m_stream(bytes, 0) {}

    PictureInspection run();

private:
    std::optional<QByteArray> take(int count);
    // Passes sub-blocks up to the empty one that ends them; false when the
    // file ends first.
    bool passSubBlocks();
    PictureInspection readPicture();

    ByteStream m_stream;
    std::optional<QSize> m_size;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_globalColours = 0;
    int m_background = -1;
    int m_transparent = -1;
};

std::optional<QByteArray> GifWalk::take(int count) {
    QByteArray bytes;
    bytes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const std::optional<std::uint8_t> byte = m_stream.next();
        if (!byte) {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

bool GifWalk::passSubBlocks() {
    for (;;) {
        const std::optional<std::uint8_t> size = m_stream.next();
        if (!size) {
            return false;
        }
        if (*size == 0) {
            return true;
        }
        if (!m_stream.skip(*size)) {
            return false;
        }
    }
}

PictureInspection GifWalk::readPicture() {
    const std::optional<QByteArray> descriptor = take(9);
    if (!descriptor) {
        return damaged(m_size, "the file ends inside the picture's descriptor");
    }
    const int left = static_cast<int>(littleEndian(*descriptor, 0, 2));
    const int top = static_cast<int>(littleEndian(*descriptor, 2, 2));
    const int width = static_cast<int>(littleEndian(*descriptor, 4, 2));
    const int height = static_cast<int>(littleEndian(*descriptor, 6, 2));
    const auto flags = static_cast<std::uint8_t>((*descriptor)[8]);
    // The reader's picture is the screen, or where the screen gives no size,
    // as far as the picture reaches.
    const int screenWidth = m_screenWidth > 0 ? m_screenWidth : left + width;
    const int screenHeight = m_screenHeight > 0 ? m_screenHeight : top + height;
    m_size = claimedSize(screenWidth, screenHeight);
    if (screenWidth <= 0 || screenHeight <= 0) {
        return damaged(std::nullopt, "the picture has no pixels");
    }
    const bool localTable = (flags & 0x80u) != 0;
    const int localColours = localTable ? 2 << (flags & 0x07u) : 0;
    const bool coversScreen =
        left == 0 && top == 0 && width >= screenWidth && height >= screenHeight;
    const int fill = m_transparent >= 0 ? m_transparent : m_background;
    if (!coversScreen && localTable && fill >= 0 && fill < localColours) {
        return PictureInspection::unreadable(
            m_size,
            "the screen round the picture would be filled from a colour table not yet read");
    }
    if (localTable && !m_stream.skip(3 * qint64{localColours})) {
        return damaged(m_size, "the file ends inside the picture's colour table");
    }
    const std::optional<std::uint8_t> rootBits = m_stream.next();
    if (!rootBits) {
        return damaged(m_size, "the file ends before the picture's pixels");
    }
    if (*rootBits > LargestCodeBits) {
        return damaged(m_size, "the codes are wider than 12 bits");
    }
    LzwWalk codes(*rootBits, qint64{width} * height, localTable ? localColours : m_globalColours,
                  m_transparent);
    for (;;) {
        const std::optional<std::uint8_t> size = m_stream.next();
        if (!size) {
            return damaged(m_size, "the file ends inside the picture's pixels");
        }
        if (*size == 0) {
            break;
        }
        for (int i = 0; i < *size; ++i) {
            const std::optional<std::uint8_t> byte = m_stream.next();
            if (!byte) {
                return damaged(m_size, "the file ends inside the picture's pixels");
            }
            const std::string_view finding = codes.take(*byte);
            if (!finding.empty()) {
                return damaged(m_size, finding);
            }
        }
    }
    if (!codes.allPixelsGiven()) {
        return damaged(m_size, "the picture's codes end before its last pixel");
    }
    return PictureInspection::whole(m_size);
}

PictureInspection GifWalk::run() {
    const std::optional<QByteArray> header = take(13);
    if (!header) {
        return damaged(std::nullopt, "the file ends inside its header");
    }
    m_screenWidth = static_cast<int>(littleEndian(*header, 6, 2));
    m_screenHeight = static_cast<int>(littleEndian(*header, 8, 2));
    if (m_screenWidth > 0 && m_screenHeight > 0) {
        m_size = claimedSize(m_screenWidth, m_screenHeight);
    }
    const auto flags = static_cast<std::uint8_t>((*header)[10]);
    if ((flags & 0x80u) != 0) {
        m_globalColours = 2 << (flags & 0x07u);
        m_background = static_cast<std::uint8_t>((*header)[11]);
        if (!m_stream.skip(3 * qint64{m_globalColours})) {
            return damaged(m_size, "the file ends inside its colour table");
        }
    }
    for (;;) {
        const std::optional<std::uint8_t> introducer = m_stream.next();
        if (!introducer) {
            return damaged(m_size, "the file ends before its picture");
        }
        if (*introducer == ',') {
            return readPicture();
        }
        if (*introducer == ';') {
            return damaged(m_size, "the file ends before its picture");
        }
        if (*introducer != '!') {
            return damaged(m_size, "a block of an unknown kind comes before the picture");
        }
        const std::optional<std::uint8_t> label = m_stream.next();
        if (!label) {
            return damaged(m_size, "the file ends inside a block");
        }
        if (*label == 0xF9) {
            // The reader takes the first sub-block whatever its size, then
            // the rest.
            const std::optional<std::uint8_t> size = m_stream.next();
            if (!size || *size < 4) {
                return damaged(m_size, "a graphic control block is too short");
            }
            const std::optional<QByteArray> control = take(*size);
            if (!control) {
                return damaged(m_size, "the file ends inside a block");
            }
            const bool transparent = (static_cast<std::uint8_t>((*control)[0]) & 0x01u) != 0;
            m_transparent = transparent ? static_cast<std::uint8_t>((*control)[3]) : -1;
        } else if (*label == 0xFF) {
            const std::optional<std::uint8_t> size = m_stream.next();
            if (!size || !m_stream.skip(*size)) {
                return damaged(m_size, "the file ends inside a block");
            }
        }
        if (!passSubBlocks()) {
            return damaged(m_size, "the file ends inside a block");
        }
    }
}

} // namespace

PictureInspection inspectGif(const PictureBytes& bytes) {
    return GifWalk(bytes).run();
}

} // namespace niteiru
