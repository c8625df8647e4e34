#pragma once

#include "color.h"

#include <array>
#include <cstdint>
#include <vector>

namespace niteiru {

// Finds the entry of a colour table (1 to 256 entries) for a colour: the entry
// of the same colour with the lowest index, or where none is equal the nearest
// (smallest squared RGB distance, lowest index on a tie). The table must
// outlive the matcher.
class ColorMatcher {
public:
    explicit ColorMatcher(const std::vector<TRgb>& table);

    [[nodiscard]] std::uint8_t indexOf(TRgb color) const;

private:
    [[nodiscard]] std::uint8_t nearestIndexOf(TRgb color) const;

    static constexpr std::uint16_t NoEntry = 256;

    const std::vector<TRgb>& m_table;
    // Entries chained by red value, lowest index first, so that an exact match
    // only looks at the entries of one red value.
    std::array<std::uint16_t, 256> m_firstWithRed;
    std::array<std::uint16_t, 256> m_nextWithSameRed;
};

// The colour that each of the 256 possible values shows with `table`; values
// past the end of the table show black.
[[nodiscard]] std::array<TRgb, 256> colorsOfValues(const std::vector<TRgb>& table);

// For each of the 256 possible values under `from`, the value under `to` that
// shows the same colour, or the nearest one.
[[nodiscard]] std::array<std::uint8_t, 256> valueTranslation(const std::vector<TRgb>& from,
                                                             const ColorMatcher& to);

} // namespace niteiru
