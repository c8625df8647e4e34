/*
 * Steps through the Huffman-coded bits of one JPEG scan and tells whether each block the layout
 * calls for is there, without keeping coefficient values. walkScan() sets up a ScanWalk, whose
 * run() goes through the MCUs in order and hands each block to the routine for its kind of scan.
 * Those routines draw bits from EntropyBits and look codes up in a HuffmanTable. End-of-band runs
 * pass from block to block in ScanWalk, and the not-zero bits pass from scan to scan in
 * CoefficientHistory, so a progressive file's scans must be walked in file order with the same
 * history. An empty finding means a complete block; the first other finding ends the walk.
 */
#include "jpeg_entropy.h"

namespace niteiru {

// Codes are given out in counting order, and doubled at each step to the next length. With counts
// 0, 1, 5 for the lengths 1 to 3, the one code of 2 bits is 00, the five of 3 bits are 010 to 110,
// and codes of 4 bits would begin at 1110. `counts` must hold 16 entries and `values` at least
// `valueCount`; both are copied.
std::optional<HuffmanTable> HuffmanTable::fromSegment(const std::uint8_t* counts,
                                                      const std::uint8_t* values, int valueCount) {
    HuffmanTable table;
    int code = 0;
    int offset = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = counts[length - 1];
        table.m_first[static_cast<std::size_t>(length)] = code;
        table.m_count[static_cast<std::size_t>(length)] = count;
        table.m_offset[static_cast<std::size_t>(length)] = offset;
        code += count;
        offset += count;
        // Codes of a length must fit in it.
        if (code > (1 << length)) {
            return std::nullopt;
        }
        code <<= 1;
    }
    // The counts alone say how many values there are; were there fewer values than that, valueOf()
    // would index past the end of m_values.
    if (offset != valueCount) {
        return std::nullopt;
    }
    table.m_values.assign(values, values + valueCount);
    return table;
}

// The distance from the first code of this length is also the distance into its values. With the
// counts 0, 1, 5, code 100 of 3 bits is 4 - 2 = 2 places in, and the values of that length begin
// at 1, so it gives value 3. `length` must be at most 16.
std::optional<std::uint8_t> HuffmanTable::valueOf(int length, int code) const {
    const auto at = static_cast<std::size_t>(length);
    const int index = code - m_first[at];
    if (index < 0 || index >= m_count[at]) {
        return std::nullopt;
    }
    return m_values[static_cast<std::size_t>(m_offset[at] + index)];
}

namespace {

// The bits of entropy-coded data, most significant first, with the zero
// byte stuffed after each 0xFF taken out; it stops at a marker.
class EntropyBits {
public:
    explicit EntropyBits(ByteStream& stream) : m_stream(stream) {}

    // The next `count` bits (at most 16), or nothing where the data ends.
    std::optional<int> bits(int count) {
        // A count of 0 reads nothing and gives 0, not an empty result, so callers can test for the
        // end of the data even where a symbol asks for no extra bits.
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_left == 0 && !fetch()) {
                return std::nullopt;
            }
            --m_left;
            value = (value << 1) | ((m_byte >> m_left) & 1);
        }
        return value;
    }

    // Lengthens the code a bit at a time and takes the first length at which the table knows it.
    // When 16 bits match nothing, m_badCode is set, since the empty result alone would look like
    // the end of the data.
    std::optional<std::uint8_t> decode(const HuffmanTable& table) {
        int code = 0;
        for (int length = 1; length <= 16; ++length) {
            const std::optional<int> bit = bits(1);
            if (!bit) {
                return std::nullopt;
            }
            code = (code << 1) | *bit;
            if (const std::optional<std::uint8_t> value = table.valueOf(length, code)) {
                return value;
            }
        }
        m_badCode = true;
        return std::nullopt;
    }

    // Leaves the rest of the byte, as a restart or the end of a scan does.
    void align() { m_left = 0; }

    // The marker at which the data stopped, reading on to it when it has not.
    std::optional<std::uint8_t> marker() {
        // Whole bytes still before the marker are read and dropped here.
        while (!m_marker && fetch()) {
        }
        return m_marker;
    }

    // Until the marker is passed, fetch() refuses to read on, so this must come before the data
    // that follows a restart marker.
    void passMarker() { m_marker.reset(); }

    [[nodiscard]] bool hadBadCode() const { return m_badCode; }

private:
    // Loads the next data byte. FF 00 gives the data byte FF, while FF FF D9 skips the fill byte
    // and keeps D9 as the marker. The marker's bytes have then been taken from the stream, so
    // marker() is the way to learn of it.
    bool fetch() {
        if (m_marker) {
            return false;
        }
        std::optional<std::uint8_t> byte = m_stream.next();
        if (!byte) {
            return false;
        }
        if (*byte == 0xFF) {
            std::optional<std::uint8_t> next = m_stream.next();
            while (next && *next == 0xFF) {
                next = m_stream.next();
            }
            if (!next) {
                return false;
            }
            if (*next != 0x00) {
                m_marker = *next;
                return false;
            }
        }
        m_byte = *byte;
        m_left = 8;
        return true;
    }

    // Held by reference, so the caller's stream moves along with the walk.
    ByteStream& m_stream;
    int m_byte = 0;
    int m_left = 0;
    std::optional<std::uint8_t> m_marker;
    bool m_badCode = false;
};

// Walks one scan and is then done with. It keeps references to the layout, the tables and the
// history, which must outlive it.
class ScanWalk {
public:
    ScanWalk(ByteStream& stream, const ScanLayout& layout,
             const std::array<std::optional<HuffmanTable>, 4>& dc,
             const std::array<std::optional<HuffmanTable>, 4>& ac, CoefficientHistory& history)
        : m_bits(stream), m_layout(layout), m_dc(dc), m_ac(ac), m_history(history) {}

    ScanEnd run();

private:
    // A finding for a block that the data does not hold whole.
    std::string_view block(const ScanComponent& component, qint64 blockIndex);
    std::string_view sequentialBlock(const ScanComponent& component);
    std::string_view firstAcBlock(const ScanComponent& component, qint64 blockIndex);
    std::string_view refiningAcBlock(const ScanComponent& component, qint64 blockIndex);
    // Both causes reach the block routines as the same empty result; the flag in m_bits tells them
    // apart.
    std::string_view shortOfData() const {
        return m_bits.hadBadCode() ? "a Huffman code is not in its table"
                                   : "the scan's data ends before its last block";
    }

    EntropyBits m_bits;
    const ScanLayout& m_layout;
    const std::array<std::optional<HuffmanTable>, 4>& m_dc;
    const std::array<std::optional<HuffmanTable>, 4>& m_ac;
    CoefficientHistory& m_history;
    // How many more blocks end at once, in a progressive scan of AC
    // coefficients.
    qint64 m_endOfBands = 0;
};

std::string_view ScanWalk::sequentialBlock(const ScanComponent& component) {
    // The tables are used without a test, so they must be set; JpegWalk::readScan() refuses a scan
    // that needs a table not defined.
    const HuffmanTable& dc = *m_dc[static_cast<std::size_t>(component.dcTable)];
    const HuffmanTable& ac = *m_ac[static_cast<std::size_t>(component.acTable)];
    const std::optional<std::uint8_t> size = m_bits.decode(dc);
    // The symbol says how many extra bits the DC difference takes. They are read only to move past
    // them.
    if (!size || !m_bits.bits(*size & 0x0F)) {
        return shortOfData();
    }
    for (int k = 1; k < 64; ++k) {
        const std::optional<std::uint8_t> symbol = m_bits.decode(ac);
        if (!symbol) {
            return shortOfData();
        }
        // The high half of a symbol counts the zeros skipped, the low half the bits of the
        // coefficient after them. Symbol 0x35 at k = 1 skips 1 to 3, reads 5 bits for coefficient
        // 4, and the loop goes on at 5.
        const int run = *symbol >> 4;
        const int bits = *symbol & 0x0F;
        if (bits != 0) {
            k += run;
            if (!m_bits.bits(bits)) {
                return shortOfData();
            }
        } else if (run == 15) {
            // Symbol 0xF0 stands for 16 zeros: 15 are added here and one by the loop.
            k += 15;
        } else {
            break;
        }
    }
    return {};
}

std::string_view ScanWalk::firstAcBlock(const ScanComponent& component, qint64 blockIndex) {
    // This block lies in a run of ended bands begun by an earlier block, so it has no bits of its
    // own.
    if (m_endOfBands > 0) {
        --m_endOfBands;
        return {};
    }
    const HuffmanTable& ac = *m_ac[static_cast<std::size_t>(component.acTable)];
    // The index must be a real one, not the -1 that run() gives for interleaved blocks; readScan()
    // allows AC scans of one component only.
    std::uint64_t& nonZero = m_history.nonZero[static_cast<std::size_t>(component.index)]
                                              [static_cast<std::size_t>(blockIndex)];
    for (int k = m_layout.spectralStart; k <= m_layout.spectralEnd; ++k) {
        const std::optional<std::uint8_t> symbol = m_bits.decode(ac);
        if (!symbol) {
            return shortOfData();
        }
        const int run = *symbol >> 4;
        const int bits = *symbol & 0x0F;
        if (bits != 0) {
            k += run;
            if (!m_bits.bits(bits)) {
                return shortOfData();
            }
            // A run can carry k past 63, and shifting a 64-bit value by 64 or more is undefined,
            // so the place is held to 63.
            nonZero |= std::uint64_t{1} << std::min(k, 63);
        } else if (run == 15) {
            k += 15;
        } else {
            // The run of ended bands is 2 to the power `run`, plus that many extra bits. Symbol
            // 0x30 with the bits 101 gives 8 + 5 = 13 blocks; this block is one of them, so 12 are
            // left.
            m_endOfBands = qint64{1} << run;
            if (run != 0) {
                const std::optional<int> extra = m_bits.bits(run);
                if (!extra) {
                    return shortOfData();
                }
                m_endOfBands += *extra;
            }
            --m_endOfBands;
            break;
        }
    }
    return {};
}

// Coefficients already not zero take one correction bit each as they are passed, so what is read
// depends on the history of earlier scans. Only zeros count towards a run.
std::string_view ScanWalk::refiningAcBlock(const ScanComponent& component, qint64 blockIndex) {
    const HuffmanTable& ac = *m_ac[static_cast<std::size_t>(component.acTable)];
    std::uint64_t& nonZero = m_history.nonZero[static_cast<std::size_t>(component.index)]
                                              [static_cast<std::size_t>(blockIndex)];
    const auto isNonZero = [&nonZero](int k) { return (nonZero >> k & 1u) != 0; };
    int k = m_layout.spectralStart;
    const int end = m_layout.spectralEnd;
    if (m_endOfBands == 0) {
        for (; k <= end; ++k) {
            const std::optional<std::uint8_t> symbol = m_bits.decode(ac);
            if (!symbol) {
                return shortOfData();
            }
            int run = *symbol >> 4;
            const int bits = *symbol & 0x0F;
            if (bits != 0) {
                if (bits != 1) {
                    return "a refinement gives a coefficient more than one bit";
                }
                // The sign bit of the new coefficient comes before the correction bits of those
                // passed on the way to it.
                if (!m_bits.bits(1)) {
                    return shortOfData();
                }
            } else if (run != 15) {
                m_endOfBands = qint64{1} << run;
                if (run != 0) {
                    const std::optional<int> extra = m_bits.bits(run);
                    if (!extra) {
                        return shortOfData();
                    }
                    m_endOfBands += *extra;
                }
                break;
            }
            // Past the coefficients already not zero, each with a bit of
            // its own, and `run` of those still zero.
            do {
                // With a run of 2 from k = 5 and only 6 already not zero, 5 and 7 use up the run,
                // 6 takes a bit, and the loop stops at 8, where the new coefficient goes. A run of
                // 15 without a coefficient stops at the sixteenth zero, which the outer loop then
                // passes.
                if (isNonZero(k)) {
                    if (!m_bits.bits(1)) {
                        return shortOfData();
                    }
                } else if (--run < 0) {
                    break;
                }
                ++k;
            } while (k <= end);
            if (bits != 0) {
                nonZero |= std::uint64_t{1} << std::min(k, 63);
            }
        }
    }
    // Unlike in a first scan, a block in a run of ended bands still has data: a correction bit for
    // each coefficient not zero from k on. This serves both the block that began the run, from
    // where it broke off, and later ones, from the start of the band.
    if (m_endOfBands > 0) {
        for (; k <= end; ++k) {
            if (isNonZero(k) && !m_bits.bits(1)) {
                return shortOfData();
            }
        }
        --m_endOfBands;
    }
    return {};
}

std::string_view ScanWalk::block(const ScanComponent& component, qint64 blockIndex) {
    if (!m_layout.progressive) {
        return sequentialBlock(component);
    }
    if (m_layout.spectralStart == 0) {
        if (m_layout.approximationHigh == 0) {
            const HuffmanTable& dc = *m_dc[static_cast<std::size_t>(component.dcTable)];
            const std::optional<std::uint8_t> size = m_bits.decode(dc);
            if (!size || !m_bits.bits(*size & 0x0F)) {
                return shortOfData();
            }
            return {};
        }
        // Refining DC takes one plain bit a block and no Huffman table.
        return m_bits.bits(1) ? std::string_view() : shortOfData();
    }
    return m_layout.approximationHigh == 0 ? firstAcBlock(component, blockIndex)
                                           : refiningAcBlock(component, blockIndex);
}

ScanEnd ScanWalk::run() {
    int expectedRestart = 0;
    for (qint64 mcu = 0; mcu < m_layout.mcus; ++mcu) {
        // The marker stands between intervals: with an interval of 4 and 8 MCUs, one is needed
        // before MCU 4 and none after the last.
        if (m_layout.restartInterval > 0 && mcu > 0 && mcu % m_layout.restartInterval == 0) {
            // Bits left over in the interval's last byte would otherwise be read as the start of
            // the next block.
            m_bits.align();
            const std::optional<std::uint8_t> marker = m_bits.marker();
            // The markers count D0 to D7 and begin again. An empty marker, where the file ended,
            // also differs.
            if (marker != 0xD0 + expectedRestart) {
                return {marker, "a restart marker is missing"};
            }
            m_bits.passMarker();
            expectedRestart = (expectedRestart + 1) % 8;
            // A run of ended bands does not reach across a restart.
            m_endOfBands = 0;
        }
        // In a scan of one component an MCU is one block whatever the sampling factors, so the
        // MCU's number is the block's index.
        if (m_layout.components.size() == 1) {
            const std::string_view finding = block(m_layout.components.front(), mcu);
            if (!finding.empty()) {
                return {std::nullopt, finding};
            }
            continue;
        }
        for (const ScanComponent& component : m_layout.components) {
            for (int i = 0; i < component.horizontal * component.vertical; ++i) {
                // Interleaved blocks get no index; those scans hold sequential or DC data, which
                // does not use the history.
                const std::string_view finding = block(component, -1);
                if (!finding.empty()) {
                    return {std::nullopt, finding};
                }
            }
        }
    }
    m_bits.align();
    // The decoder passes over what lies between the last block and the
    // next marker, restart markers among it.
    std::optional<std::uint8_t> marker = m_bits.marker();
    while (marker && *marker >= 0xD0 && *marker <= 0xD7) {
        m_bits.passMarker();
        marker = m_bits.marker();
    }
    return {marker, {}};
}

} // namespace

ScanEnd walkScan(ByteStream& stream, const ScanLayout& layout,
                 const std::array<std::optional<HuffmanTable>, 4>& dc,
                 const std::array<std::optional<HuffmanTable>, 4>& ac,
                 CoefficientHistory& history) {
    return ScanWalk(stream, layout, dc, ac, history).run();
}

} // namespace niteiru
