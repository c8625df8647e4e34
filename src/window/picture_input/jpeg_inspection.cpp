// A JPEG file: markers from the start of the picture to its end, the frame
// header with the size, the Huffman tables, and after each scan header its
// entropy-coded data, walked block by block. The decoder that Qt uses makes
// a file cut short, or a scan whose data ends before its last block, into a
// picture whose missing part is gray, so every scan must hold all its blocks
// and the end-of-picture marker must be in the file, after a scan of every
// component (for a progressive file, the first scan of each component's DC
// coefficients). Only Huffman coding, sequential or progressive, is walked.

#include "format_inspections.h"
#include "jpeg_entropy.h"
#include "picture_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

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

// Frames other than C2 are asked about too, because readFrame() runs before run() turns away the
// kinds that isWalked() does not list.
bool isProgressive(std::uint8_t marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// No length follows these markers; segment() would take the next two bytes for one.
bool standsAlone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

bool isWalked(std::uint8_t marker) {
    // Baseline, extended sequential and progressive, Huffman coded.
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
}

// Sampling factors are 1 to 4. The block counts stay 0 until readFrame() knows the largest factors
// of the whole frame.
struct FrameComponent {
    int horizontal = 1;
    int vertical = 1;
    // The blocks of the component across and down, as a scan of it alone
    // holds them.
    qint64 blocksAcross = 0;
    qint64 blocksDown = 0;
};

// What readFrame() learns, used by later scans. Until `seen` is set, componentIndex holds zeros
// that look like a valid place, so readScan() tests `seen` before it looks anything up.
struct Frame {
    bool seen = false;
    bool progressive = false;
    qint64 width = 0;
    qint64 height = 0;
    int largestHorizontal = 1;
    int largestVertical = 1;
    // The components' places by identifier, and whether a scan has covered
    // each.
    std::array<int, 256> componentIndex{};
    std::vector<FrameComponent> components;
    // Indexed by the component's place in `components`, not by its identifier.
    std::array<bool, 256> covered{};
};

// Rounds up, for values not negative: 17 by 8 gives 3, as a partly filled block is still coded
// whole.
qint64 dividedUp(qint64 value, qint64 by) {
    return (value + by - 1) / by;
}

// Serves one call of run(), since the stream only moves forward. Tables and the restart interval
// stay in force from scan to scan until another segment replaces them.
class JpegWalk {
public:
    explicit JpegWalk(const PictureBytes& bytes) : m_bytes(bytes), m_stream(bytes, 0) {}

    PictureInspection run();

private:
    // m_size is unset until the frame header has been read, so earlier findings carry no size.
    PictureInspection damaged(std::string_view finding) const {
        return PictureInspection::damaged(m_size, finding);
    }
    // The next marker after any bytes between segments, or nothing at the
    // end of the file.
    std::optional<std::uint8_t> nextMarker();
    // A segment's bytes after its length, or nothing when the file ends first.
    std::optional<QByteArray> segment();
    std::string_view readFrame(const QByteArray& data, std::uint8_t marker);
    std::string_view readTables(const QByteArray& data);
    std::string_view readRestartInterval(const QByteArray& data);
    // The scan's layout from its header, or a finding.
    std::string_view readScan(const QByteArray& data, ScanLayout& layout);
    bool everyComponentScanned() const;

    // Kept by reference: the bytes must outlive the walk.
    const PictureBytes& m_bytes;
    // Shared by the marker search, segment() and walkScan(), each of which goes on where the one
    // before it stopped.
    ByteStream m_stream;
    std::optional<QSize> m_size;
    Frame m_frame;
    std::array<std::optional<HuffmanTable>, 4> m_dcTables;
    std::array<std::optional<HuffmanTable>, 4> m_acTables;
    // 0 means that the scans have no restart markers.
    int m_restartInterval = 0;
    // Filled in by run() for a progressive frame, one list for each component in frame order; it
    // stays empty for a sequential one, whose blocks do not use it.
    CoefficientHistory m_history;
};

std::optional<std::uint8_t> JpegWalk::nextMarker() {
    std::optional<std::uint8_t> byte = m_stream.next();
    // The decoder passes over bytes between segments (with a warning).
    while (byte && *byte != MarkerByte) {
        byte = m_stream.next();
    }
    // A marker may have several FF bytes before it: FF FF C4 gives C4.
    while (byte && *byte == MarkerByte) {
        byte = m_stream.next();
    }
    return byte;
}

// The length counts its own two bytes: 00 11 is 17, so 15 bytes of data follow. On success the
// stream stands just after the segment, which is where a scan's data begins.
std::optional<QByteArray> JpegWalk::segment() {
    const std::optional<std::uint8_t> high = m_stream.next();
    const std::optional<std::uint8_t> low = m_stream.next();
    if (!high || !low) {
        return std::nullopt;
    }
    const qint64 length = (qint64{*high} << 8) | *low;
    // Too small to cover even its own two bytes, the length is taken as an empty segment and
    // nothing more is skipped; the readers of frame, restart interval and scan headers then find
    // it too short.
    if (length < 2) {
        return QByteArray();
    }
    const qint64 start = m_stream.position();
    // Tested before the read, so that a length reaching past the end of the file counts as a file
    // cut short.
    if (start + length - 2 > m_bytes.size()) {
        return std::nullopt;
    }
    QByteArray data = m_bytes.read(start, length - 2);
    if (!m_stream.skip(length - 2)) {
        return std::nullopt;
    }
    return data;
}

// The data is one byte of sample precision, two of height, two of width, the number of components,
// then three bytes for each component: identifier, sampling factors and quantization table.
// Precision and quantization tables do not matter to the walk.
std::string_view JpegWalk::readFrame(const QByteArray& data, std::uint8_t marker) {
    if (m_frame.seen) {
        return "there is a second frame header";
    }
    if (data.size() < 6) {
        return "the frame header is too short";
    }
    m_frame.height = bigEndian(data, 1, 2);
    m_frame.width = bigEndian(data, 3, 2);
    if (m_frame.width == 0 || m_frame.height == 0) {
        // A height of 0, to be given after the first scan, is not decoded.
        return "the frame header gives no size";
    }
    // Set before the components are checked, so that findings about them already carry the size.
    m_size = claimedSize(m_frame.width, m_frame.height);
    const int components = static_cast<std::uint8_t>(data[5]);
    // Three components need 6 + 9 = 15 bytes.
    if (components == 0 || data.size() < 6 + 3 * components) {
        return "the frame header's components are missing";
    }
    m_frame.seen = true;
    m_frame.progressive = isProgressive(marker);
    // Places begin at 0, so -1 marks an identifier the frame does not have.
    m_frame.componentIndex.fill(-1);
    for (int i = 0; i < components; ++i) {
        const int id = static_cast<std::uint8_t>(data[6 + 3 * i]);
        const int sampling = static_cast<std::uint8_t>(data[7 + 3 * i]);
        if (m_frame.componentIndex[static_cast<std::size_t>(id)] >= 0) {
            return "two components have the same identifier";
        }
        // The high half is across and the low half down: 0x21 is 2 across and 1 down.
        FrameComponent component{sampling >> 4, sampling & 0x0F, 0, 0};
        if (component.horizontal < 1 || component.horizontal > 4 || component.vertical < 1 ||
            component.vertical > 4) {
            return "a component's sampling is not one that is decoded";
        }
        m_frame.largestHorizontal = std::max(m_frame.largestHorizontal, component.horizontal);
        m_frame.largestVertical = std::max(m_frame.largestVertical, component.vertical);
        m_frame.componentIndex[static_cast<std::size_t>(id)] = i;
        m_frame.components.push_back(component);
    }
    // A second loop, because the largest factors are known only after each component has been
    // read. For a width of 17 and a largest factor of 2, a component with factor 2 has 17 samples
    // and 3 blocks across; one with factor 1 has 9 samples, rounded up, and 2 blocks.
    for (FrameComponent& component : m_frame.components) {
        component.blocksAcross = dividedUp(
            dividedUp(m_frame.width * component.horizontal, m_frame.largestHorizontal), 8);
        component.blocksDown =
            dividedUp(dividedUp(m_frame.height * component.vertical, m_frame.largestVertical), 8);
    }
    return {};
}

// One segment may define several tables, one after another: a byte of kind and slot, 16 counts,
// then as many values as the counts add up to. Tables read before a faulty one stay set, but run()
// ends at the finding.
std::string_view JpegWalk::readTables(const QByteArray& data) {
    qsizetype at = 0;
    while (at < data.size()) {
        if (data.size() - at < 17) {
            return "a Huffman table is too short";
        }
        // Kind 0 is DC and 1 is AC, so 0x11 is AC table 1. There are four slots of each kind, and
        // the test below keeps `slot` inside those arrays.
        const int kind = static_cast<std::uint8_t>(data[at]) >> 4;
        const int slot = static_cast<std::uint8_t>(data[at]) & 0x0F;
        if (kind > 1 || slot > 3) {
            return "a Huffman table is of a kind or a place that is not decoded";
        }
        const auto* counts = reinterpret_cast<const std::uint8_t*>(data.constData() + at + 1);
        int values = 0;
        for (int i = 0; i < 16; ++i) {
            values += counts[i];
        }
        // fromSegment() reads `values` bytes without knowing where the segment ends, so this test
        // must come before it.
        if (values > 256 || data.size() - at - 17 < values) {
            return "a Huffman table is too short";
        }
        std::optional<HuffmanTable> table = HuffmanTable::fromSegment(
            counts, reinterpret_cast<const std::uint8_t*>(data.constData() + at + 17), values);
        if (!table) {
            return "a Huffman table's codes do not fit their lengths";
        }
        (kind == 0 ? m_dcTables : m_acTables)[static_cast<std::size_t>(slot)] = std::move(table);
        // A table with 12 values takes 29 bytes, and the next one begins right after it.
        at += 17 + values;
    }
    return {};
}

std::string_view JpegWalk::readRestartInterval(const QByteArray& data) {
    if (data.size() < 2) {
        return "the restart interval is too short";
    }
    // Takes effect from the next scan header, as readScan() copies it into the layout. An interval
    // of 0 turns restarts off again.
    m_restartInterval = static_cast<int>(bigEndian(data, 0, 2));
    return {};
}

// The header is a count, two bytes for each component (identifier and tables), then the first and
// last coefficient and a byte with the two approximation halves. `layout` must come in fresh,
// since components are added to it, and is only partly filled in when there is a finding.
std::string_view JpegWalk::readScan(const QByteArray& data, ScanLayout& layout) {
    if (!m_frame.seen) {
        return "a scan comes before the frame header";
    }
    if (data.isEmpty()) {
        return "the scan header is too short";
    }
    const int components = static_cast<std::uint8_t>(data[0]);
    // Three components need 1 + 6 + 3 = 10 bytes; the last three then stand at 7, 8 and 9.
    if (components == 0 || components > 4 || data.size() < 1 + 2 * components + 3) {
        return "the scan header is too short";
    }
    layout.progressive = m_frame.progressive;
    layout.restartInterval = m_restartInterval;
    layout.spectralStart = static_cast<std::uint8_t>(data[1 + 2 * components]);
    layout.spectralEnd = static_cast<std::uint8_t>(data[2 + 2 * components]);
    layout.approximationHigh = static_cast<std::uint8_t>(data[3 + 2 * components]) >> 4;
    const int approximationLow = static_cast<std::uint8_t>(data[3 + 2 * components]) & 0x0F;
    if (m_frame.progressive) {
        // A progressive scan holds either DC alone or a band of AC coefficients of a single
        // component. The walk relies on both rules: a block's bits are indexed by coefficient, up
        // to 63, and interleaved blocks have no index into the history.
        const bool dc = layout.spectralStart == 0;
        if (layout.spectralEnd > 63 || layout.spectralStart > layout.spectralEnd ||
            (dc && layout.spectralEnd != 0) || (!dc && components != 1) || approximationLow > 13) {
            return "the scan's coefficients are not ones a progressive file gives";
        }
    } else if (layout.spectralStart != 0 || layout.spectralEnd != 63 ||
               layout.approximationHigh != 0 || approximationLow != 0) {
        return "the scan's coefficients are not ones a sequential file gives";
    }
    // The first DC scan needs a DC table, but refining DC reads plain bits and needs none. Each AC
    // scan needs an AC table, refinements included. A sequential scan needs both, as its start and
    // approximation have just been held to 0.
    const bool needsDc = layout.spectralStart == 0 && layout.approximationHigh == 0;
    const bool needsAc = !m_frame.progressive || layout.spectralStart > 0;
    // A progressive file's DC coefficients come first, in a scan of their
    // own; later scans only refine them or add the rest.
    const bool covers = !m_frame.progressive || needsDc;
    int blocksInMcu = 0;
    for (int i = 0; i < components; ++i) {
        // The index table has 256 places, so whatever the identifier byte is, the lookup stays
        // inside it.
        const int index = m_frame.componentIndex[static_cast<std::uint8_t>(data[1 + 2 * i])];
        if (index < 0) {
            return "a scan names a component the frame does not have";
        }
        const int tables = static_cast<std::uint8_t>(data[2 + 2 * i]);
        const FrameComponent& frameComponent = m_frame.components[static_cast<std::size_t>(index)];
        ScanComponent component{index, frameComponent.horizontal, frameComponent.vertical,
                                tables >> 4, tables & 0x0F};
        // The slots come from four bits each and may be as high as 15, so they are held to 3
        // before they are used as indexes. Both must be in range even where the scan needs only
        // one of the tables.
        if (component.dcTable > 3 || component.acTable > 3 ||
            (needsDc && !m_dcTables[static_cast<std::size_t>(component.dcTable)]) ||
            (needsAc && !m_acTables[static_cast<std::size_t>(component.acTable)])) {
            return "a scan uses a Huffman table that is not defined";
        }
        blocksInMcu += component.horizontal * component.vertical;
        layout.components.push_back(component);
        // Marked before the data is walked; a scan found short ends run() as damaged, so the mark
        // never vouches for it.
        if (covers) {
            m_frame.covered[static_cast<std::size_t>(index)] = true;
        }
    }
    // A component alone in its scan is coded without padding to whole MCUs. At a width of 17 with
    // factor 2, it has 3 blocks across, where an interleaved scan has 2 MCUs of 2 blocks, so 4.
    if (components == 1) {
        const FrameComponent& only =
            m_frame.components[static_cast<std::size_t>(layout.components.front().index)];
        layout.mcusAcross = only.blocksAcross;
        layout.mcus = only.blocksAcross * only.blocksDown;
    } else {
        // The usual 2 by 2, 1 by 1 and 1 by 1 sampling makes 4 + 1 + 1 = 6 blocks. The limit is
        // for interleaved scans; a component alone has one block to the MCU.
        if (blocksInMcu > 10) {
            return "an MCU holds more blocks than are decoded";
        }
        // An MCU is 8 pixels times the largest factor wide: 17 pixels with a factor of 2 take 2
        // MCUs of 16.
        layout.mcusAcross = dividedUp(m_frame.width, 8 * qint64{m_frame.largestHorizontal});
        layout.mcus =
            layout.mcusAcross * dividedUp(m_frame.height, 8 * qint64{m_frame.largestVertical});
    }
    return {};
}

// Would be true for a frame with no components, so run() first makes sure that a frame was seen,
// which means at least one.
bool JpegWalk::everyComponentScanned() const {
    for (int i = 0; i < static_cast<int>(m_frame.components.size()); ++i) {
        if (!m_frame.covered[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

// Each turn of the loop handles one marker, which comes either from nextMarker() or from the end
// of a scan. The walk ends at the first finding, at a size over the limits, at a coding that is
// not walked, or at the end-of-picture marker; bytes after that marker are not looked at.
PictureInspection JpegWalk::run() {
    const std::optional<std::uint8_t> first = m_stream.next();
    const std::optional<std::uint8_t> second = m_stream.next();
    // An empty result differs from either marker byte, so a file of fewer than two bytes ends here
    // too.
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
        // A thumbnail inside an application segment does not lead here, because segment() passes
        // over that data whole.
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
            // A size too large refuses the file whatever its pixels.
            if (m_frame.width > LargestPictureSide || m_frame.height > LargestPictureSide ||
                m_frame.width * m_frame.height > LargestPicturePixels) {
                return PictureInspection::whole(m_size);
            }
            // Comes after the size test, so a picture over the limits is answered by its size even
            // if its coding is not walked.
            if (!isWalked(*marker)) {
                return PictureInspection::unreadable(
                    m_size, "the picture is coded in a way whose data cannot be walked");
            }
            // Must come after the size test, which bounds the memory taken here: eight bytes for
            // each block of each component. All bits begin at 0, as no coefficient has been given
            // yet. The order is that of the frame, which ScanComponent::index follows.
            if (m_frame.progressive) {
                for (const FrameComponent& component : m_frame.components) {
                    m_history.nonZero.emplace_back(
                        static_cast<std::size_t>(component.blocksAcross * component.blocksDown), 0);
                }
            }
        } else if (*marker == 0xC4) {
            const std::string_view fault = readTables(*data);
            if (!fault.empty()) {
                return damaged(fault);
            }
        } else if (*marker == 0xDD) {
            const std::string_view fault = readRestartInterval(*data);
            if (!fault.empty()) {
                return damaged(fault);
            }
        } else if (*marker == StartOfScan) {
            ScanLayout layout;
            const std::string_view fault = readScan(*data, layout);
            if (!fault.empty()) {
                return damaged(fault);
            }
            // The stream stands at the first byte of coded data, where segment() left it.
            const ScanEnd end = walkScan(m_stream, layout, m_dcTables, m_acTables, m_history);
            if (!end.finding.empty()) {
                return damaged(end.finding);
            }
            // The walk has already taken this marker from the stream. Calling nextMarker() instead
            // would pass over it and could miss the end of the picture; an empty one means the
            // file ended.
            marker = end.marker;
            continue;
        }
        // Segments without a branch above, such as quantization tables and comments, have been
        // read past and are left at that.
        marker = nextMarker();
    }
}

} // namespace

PictureInspection inspectJpeg(const PictureBytes& bytes) {
    return JpegWalk(bytes).run();
}

} // namespace niteiru
