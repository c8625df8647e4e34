#pragma once

#include "search/search_operands.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace niteiru {

// The sums of the picture's values over `lines` consecutive lines in each of
// its first `columns` columns (those past the picture's width, up to its rows'
// slack, sum to zero), and of their squares when asked for: from the lines
// starting at `firstLine`, then moved down a line at a time.
class ColumnSums {
public:
    ColumnSums(const SearchOperands& operands, int columns, int lines, int firstLine,
               bool withSquares)
        : m_operands(operands), m_lines(lines), m_top(firstLine),
          m_sums(static_cast<std::size_t>(columns)),
          m_squares(withSquares ? static_cast<std::size_t>(columns) : 0) {
        for (int line = firstLine; line < firstLine + lines; ++line) {
            add(line, +1);
        }
    }

    // From lines top … top + lines - 1 to top + 1 … top + lines.
    void moveDown() {
        add(m_top, -1);
        add(m_top + m_lines, +1);
        ++m_top;
    }

    [[nodiscard]] const std::uint32_t* sums() const { return m_sums.data(); }
    [[nodiscard]] const std::uint64_t* squares() const { return m_squares.data(); }

private:
    // Unsigned arithmetic wraps round and back exactly.
    void add(int line, int sign) {
        const std::uint8_t* values = m_operands.picture() + line * m_operands.stride();
        const auto times = static_cast<std::uint32_t>(sign);
        for (std::size_t x = 0; x < m_sums.size(); ++x) {
            m_sums[x] += times * values[x];
        }
        const auto wideTimes = static_cast<std::uint64_t>(static_cast<std::int64_t>(sign));
        for (std::size_t x = 0; x < m_squares.size(); ++x) {
            m_squares[x] += wideTimes * (std::uint64_t{values[x]} * values[x]);
        }
    }

    const SearchOperands& m_operands;
    int m_lines;
    int m_top;
    std::vector<std::uint32_t> m_sums;
    std::vector<std::uint64_t> m_squares;
};

} // namespace niteiru
