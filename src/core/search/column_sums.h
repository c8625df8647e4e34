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
               bool withSquares);

    // From lines top … top + lines - 1 to top + 1 … top + lines.
    void moveDown();

    [[nodiscard]] const std::uint32_t* sums() const { return m_sums.data(); }
    [[nodiscard]] const std::uint64_t* squares() const { return m_squares.data(); }

private:
    void add(int line, int sign);

    const SearchOperands& m_operands;
    int m_lines;
    int m_top;
    std::vector<std::uint32_t> m_sums;
    std::vector<std::uint64_t> m_squares;
};

// The sums of `width` consecutive column sums from each of `count` columns
// on: windows[x] = columns[x] + … + columns[x + width - 1], with room of its
// own for the sums on the way.
class WindowSums {
public:
    void of(const std::uint32_t* columns, int width, int count, std::uint32_t* windows);
    void of(const std::uint64_t* columns, int width, int count, std::uint64_t* windows);

private:
    std::vector<std::uint32_t> m_narrow;
    std::vector<std::uint64_t> m_wide;
};

} // namespace niteiru
