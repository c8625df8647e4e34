// A JPEG file: markers from the start of the picture to its end, the frame
// header with the size, and after each scan header the entropy-coded data,
// in which a marker byte is followed by a stuffed zero, a restart marker or
// the next marker. The decoder that Qt uses makes a file cut short into a
// picture whose missing part is gray, so the end-of-picture marker must be in
// the file, after a scan of every component (for a progressive file, the
// first scan of each component's DC coefficients).

#include "format_inspections.h"

#include <array>
#include <cstdint>

namespace niteiru {

namespace {

constexpr std::uint8_t MarkerByte = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;

bool isFrameMarker(std::uint8_t marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning)
    // lie among the frame markers without being one.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(std::uint8_t marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

bool standsAlone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

struct Frame {
    bool seen = false;
    bool progressive = false;
    // The components' identifiers, and whether a scan has covered each.
    std::array<int, 256> componentIndex{};
    int components = 0;
    std::array<bool, 256> covered{};
};

class JpegWalk {
public:
    explicit JpegWalk(const PictureBytes& bytes) : m_bytes(bytes), m_stream(bytes, 0) {}

    PictureInspection run();

private:
    PictureInspection damaged(std::string_view finding) const {
        return PictureInspection::damaged(m_size, finding);
    }
    // The next marker after any bytes between segments, or nothing at the
    // end of the file.
    std::optional<std::uint8_t> nextMarker();
    // A segment's bytes after its length, or nothing when the file ends first.
    std::optional<QByteArray> segment();
    // Passes the entropy-coded data; the marker after it, or nothing.
    std::optional<std::uint8_t> passEntropyCodedData();
    std::string_view readFrame(const QByteArray& data, std::uint8_t marker);
    std::string_view readScan(const QByteArray& data);
    bool everyComponentScanned() const;

    const PictureBytes& m_bytes;
    ByteStream m_stream;
    std::optional<QSize> m_size;
    Frame m_frame;
};

std::optional<std::uint8_t> JpegWalk::nextMarker() {
    std::optional<std::uint8_t> byte = m_stream.next();
    // The decoder passes over bytes between segments (with a warning).
    while (byte && *byte != MarkerByte) {
        byte = m_stream.next();
    }
    while (byte && *byte == MarkerByte) {
        byte = m_stream.next();
    }
    return byte;
}

std::optional<QByteArray> JpegWalk::segment() {
    const std::optional<std::uint8_t> high = m_stream.next();
    const std::optional<std::uint8_t> low = m_stream.next();
    if (!high || !low) {
        return std::nullopt;
    }
    const qint64 length = (qint64{*high} << 8) | *low;
    if (length < 2) {
        return QByteArray();
    }
    const qint64 start = m_stream.position();
    if (start + length - 2 > m_bytes.size()) {
        return std::nullopt;
    }
    QByteArray data = m_bytes.read(start, length - 2);
    if (!m_stream.skip(length - 2)) {
        return std::nullopt;
    }
    return data;
}

std::optional<std::uint8_t> JpegWalk::passEntropyCodedData() {
    for (;;) {
        std::optional<std::uint8_t> byte = m_stream.next();
        while (byte && *byte != MarkerByte) {
            byte = m_stream.next();
        }
        while (byte && *byte == MarkerByte) {
            byte = m_stream.next();
        }
        if (!byte) {
            return std::nullopt;
        }
        if (*byte != 0x00 && !(*byte >= 0xD0 && *byte <= 0xD7)) {
            return byte;
        }
    }
}

std::string_view JpegWalk::readFrame(const QByteArray& data, std::uint8_t marker) {
    if (m_frame.seen) {
        return "there is a second frame header";
    }
    if (data.size() < 6) {
        return "the frame header is too short";
    }
    const std::uint32_t height = bigEndian(data, 1, 2);
    const std::uint32_t width = bigEndian(data, 3, 2);
    if (width == 0 || height == 0) {
        // A height of 0, to be given after the first scan, is not decoded.
        return "the frame header gives no size";
    }
    m_size = claimedSize(width, height);
    const int components = static_cast<std::uint8_t>(data[5]);
    if (components == 0 || data.size() < 6 + 3 * components) {
        return "the frame header's components are missing";
    }
    m_frame.seen = true;
    m_frame.progressive = isProgressive(marker);
    m_frame.components = components;
    m_frame.componentIndex.fill(-1);
    for (int i = 0; i < components; ++i) {
        const int id = static_cast<std::uint8_t>(data[6 + 3 * i]);
        if (m_frame.componentIndex[id] >= 0) {
            return "two components have the same identifier";
        }
        m_frame.componentIndex[id] = i;
    }
    return {};
}

std::string_view JpegWalk::readScan(const QByteArray& data) {
    if (!m_frame.seen) {
        return "a scan comes before the frame header";
    }
    if (data.isEmpty()) {
        return "the scan header is too short";
    }
    const int components = static_cast<std::uint8_t>(data[0]);
    if (components == 0 || data.size() < 1 + 2 * components + 3) {
        return "the scan header is too short";
    }
    const int spectralStart = static_cast<std::uint8_t>(data[1 + 2 * components]);
    const int approximationHigh = static_cast<std::uint8_t>(data[3 + 2 * components]) >> 4;
    // A progressive file's DC coefficients come first, in a scan of their
    // own; later scans only refine them or add the rest.
    const bool covers = !m_frame.progressive || (spectralStart == 0 && approximationHigh == 0);
    for (int i = 0; i < components; ++i) {
        const int index = m_frame.componentIndex[static_cast<std::uint8_t>(data[1 + 2 * i])];
        if (index < 0) {
            return "a scan names a component the frame does not have";
        }
        if (covers) {
            m_frame.covered[static_cast<std::size_t>(index)] = true;
        }
    }
    return {};
}

bool JpegWalk::everyComponentScanned() const {
    for (int i = 0; i < m_frame.components; ++i) {
        if (!m_frame.covered[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

PictureInspection JpegWalk::run() {
    const std::optional<std::uint8_t> first = m_stream.next();
    const std::optional<std::uint8_t> second = m_stream.next();
    if (first != MarkerByte || second != StartOfImage) {
        return damaged("the file does not begin with the start of a picture");
    }
    std::optional<std::uint8_t> marker = nextMarker();
    for (;;) {
        if (!marker) {
            return damaged("the file ends before the end of its picture");
        }
        if (*marker == EndOfImage) {
            if (!m_frame.seen) {
                return damaged("the picture has no frame header");
            }
            if (!everyComponentScanned()) {
                return damaged("the picture ends before a scan of every component");
            }
            return PictureInspection::whole(m_size);
        }
        if (*marker == StartOfImage) {
            return damaged("a second picture begins inside the first");
        }
        if (standsAlone(*marker)) {
            marker = nextMarker();
            continue;
        }
        const std::optional<QByteArray> data = segment();
        if (!data) {
            return damaged("the file ends inside a segment");
        }
        if (isFrameMarker(*marker)) {
            const std::string_view fault = readFrame(*data, *marker);
            if (!fault.empty()) {
                return damaged(fault);
            }
        } else if (*marker == StartOfScan) {
            const std::string_view fault = readScan(*data);
            if (!fault.empty()) {
                return damaged(fault);
            }
            marker = passEntropyCodedData();
            continue;
        }
        marker = nextMarker();
    }
}

} // namespace

PictureInspection inspectJpeg(const PictureBytes& bytes) {
    return JpegWalk(bytes).run();
}

} // namespace niteiru
