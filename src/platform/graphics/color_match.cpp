/*
 * Maps colours to indexes of a colour table, and the values of one table to those of another. The
 * constructor chains the entries by red value; indexOf() follows one chain for an exact match and
 * only then measures the distance to the entries. valueTranslation() does this search ahead, so
 * that callers can convert pixels by plain lookup.
 */
#include "color_match.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace niteiru {

ColorMatcher::ColorMatcher(const std::vector<TRgb>& table) : m_table(table) {
    m_firstWithRed.fill(NoEntry);
    const std::size_t count = table.size() < 256 ? table.size() : 256;
    // Going backwards puts the lowest index at the head of its chain: of entries 2 and 9 with the
    // same red, 9 goes in first, then 2 in front of it.
    for (std::size_t i = count; i-- > 0;) {
        m_nextWithSameRed[i] = m_firstWithRed[table[i].red];
        m_firstWithRed[table[i].red] = static_cast<std::uint16_t>(i);
    }
}

std::uint8_t ColorMatcher::indexOf(TRgb color) const {
    for (std::uint16_t index = m_firstWithRed[color.red]; index != NoEntry;
         index = m_nextWithSameRed[index]) {
        if (m_table[index] == color) {
            return static_cast<std::uint8_t>(index);
        }
    }
    return nearestIndexOf(color);
}

std::uint8_t ColorMatcher::nearestIndexOf(TRgb color) const {
    const std::size_t count = m_table.size() < 256 ? m_table.size() : 256;
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < count; ++i) {
        const int red = m_table[i].red - color.red;
        const int green = m_table[i].green - color.green;
        const int blue = m_table[i].blue - color.blue;
        const int distance = red * red + green * green + blue * blue;
        // Strictly less, so that the lowest index wins a tie.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::array<TRgb, 256> colorsOfValues(const std::vector<TRgb>& table) {
    std::array<TRgb, 256> colors{};
    for (std::size_t value = 0; value < colors.size() && value < table.size(); ++value) {
        colors[value] = table[value];
    }
    return colors;
}

std::array<std::uint8_t, 256> valueTranslation(const std::vector<TRgb>& from,
                                               const ColorMatcher& to) {
    std::array<std::uint8_t, 256> translation{};
    const std::size_t entries = from.size() < 256 ? from.size() : 256;
    for (std::size_t value = 0; value < entries; ++value) {
        translation[value] = to.indexOf(from[value]);
    }
    // Values past the end of the table show black, so one search for black serves them all.
    if (entries < translation.size()) {
        std::fill(translation.begin() + static_cast<std::ptrdiff_t>(entries), translation.end(),
                  to.indexOf(clBlack));
    }
    return translation;
}

} // namespace niteiru
