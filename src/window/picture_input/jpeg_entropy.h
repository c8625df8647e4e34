#pragma once

// The entropy-coded data of a JPEG scan, walked block by block as the
// decoder that Qt uses decodes it, without the arithmetic of the pixels: the
// Huffman codes, the extra bits and the restart markers, to learn whether the
// data holds every block the scan promises. Where the data ends before its
// last block, that decoder gives the blocks it lacks as gray, with no more
// than a warning.

#include "picture_bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace niteiru {

// A Huffman table as a segment defines it: how many codes of each length
// from 1 to 16 bits, and the values in the order of their codes.
class HuffmanTable {
public:
    // Nothing when the counts and the values do not make a table.
    [[nodiscard]] static std::optional<HuffmanTable>
    fromSegment(const std::uint8_t* counts, const std::uint8_t* values, int valueCount);

    // The value of a code of `length` bits whose bits are `code`, or
    // nothing when no code of that length is.
    [[nodiscard]] std::optional<std::uint8_t> valueOf(int length, int code) const;

private:
    std::array<int, 17> m_first{};  // the first code of each length
    std::array<int, 17> m_count{};  // how many codes of each length
    std::array<int, 17> m_offset{}; // where the values of each length begin
    std::vector<std::uint8_t> m_values;
};

struct ScanComponent {
    // The component's place in the frame, its sampling factors, and its
    // tables.
    int index = 0;
    int horizontal = 1;
    int vertical = 1;
    int dcTable = 0;
    int acTable = 0;
};

struct ScanLayout {
    std::vector<ScanComponent> components;
    // How many MCUs the scan holds, and across a row of them; for a scan of
    // one component each MCU is one block.
    qint64 mcus = 0;
    qint64 mcusAcross = 0;
    int spectralStart = 0;
    int spectralEnd = 63;
    int approximationHigh = 0;
    bool progressive = false;
    int restartInterval = 0;
};

// For a progressive file, which coefficients of each block are not zero,
// kept across its scans: a refinement scan's bits depend on them.
struct CoefficientHistory {
    // For each component, a bit for each of a block's 64 coefficients.
    std::vector<std::vector<std::uint64_t>> nonZero;
};

// Walks the scan's data from `stream`, which stands at its first byte, with
// the tables `dc` and `ac` (4 of each, unset where not defined). Gives the
// marker after the data, or a finding when the data is not what the scan
// promises; the stream then stands past that marker.
struct ScanEnd {
    std::optional<std::uint8_t> marker;
    std::string_view finding;
};
[[nodiscard]] ScanEnd walkScan(ByteStream& stream, const ScanLayout& layout,
                               const std::array<std::optional<HuffmanTable>, 4>& dc,
                               const std::array<std::optional<HuffmanTable>, 4>& ac,
                               CoefficientHistory& history);

} // namespace niteiru
