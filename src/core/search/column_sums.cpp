#include "search/column_sums.h"

#include "instruction_sets.h"

namespace niteiru {

namespace {

// Unsigned arithmetic wraps round and back exactly, so a line is taken away
// by adding it times -1.
NITEIRU_FOR_EACH_INSTRUCTION_SET
void addValues(const std::uint8_t* values, std::size_t count, std::uint32_t times,
               std::uint32_t* sums) {
    for (std::size_t x = 0; x < count; ++x) {
        sums[x] += times * values[x];
    }
}

NITEIRU_FOR_EACH_INSTRUCTION_SET
void addSquares(const std::uint8_t* values, std::size_t count, std::uint64_t times,
                std::uint64_t* squares) {
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint32_t value = values[x];
        squares[x] += times * (value * value);
    }
}

// The windows' sums built from those of windows of 1, 2, 4 … columns, each
// pass of whole rows of sums at once: windows of 2^b columns from two of
// 2^(b - 1), and the windows of `width` columns from those of the powers of
// two that make it up, one after the other along the row.
template <typename Sum>
[[gnu::always_inline]] inline void doublingSums(const Sum* columns, int width, int count,
                                                Sum* windows, std::vector<Sum>& scratch) {
    const auto reach = static_cast<std::size_t>(count + width - 1);
    scratch.assign(columns, columns + reach);
    Sum* powers = scratch.data();
    std::size_t length = reach;
    std::size_t offset = 0;
    bool started = false;
    for (std::size_t span = 1; span <= static_cast<std::size_t>(width); span *= 2) {
        if ((static_cast<std::size_t>(width) & span) != 0) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(count); ++x) {
                windows[x] = (started ? windows[x] : Sum{0}) + powers[x + offset];
            }
            started = true;
            offset += span;
        }
        if (span * 2 <= static_cast<std::size_t>(width)) {
            length -= span;
            for (std::size_t x = 0; x < length; ++x) {
                powers[x] += powers[x + span];
            }
        }
    }
}

// Each compiled for every instruction set, with doublingSums in it.
NITEIRU_FOR_EACH_INSTRUCTION_SET
void narrowWindows(const std::uint32_t* columns, int width, int count, std::uint32_t* windows,
                   std::vector<std::uint32_t>& scratch) {
    doublingSums(columns, width, count, windows, scratch);
}

NITEIRU_FOR_EACH_INSTRUCTION_SET
void wideWindows(const std::uint64_t* columns, int width, int count, std::uint64_t* windows,
                 std::vector<std::uint64_t>& scratch) {
    doublingSums(columns, width, count, windows, scratch);
}

} // namespace

ColumnSums::ColumnSums(const SearchOperands& operands, int columns, int lines, int firstLine,
                       bool withSquares)
    : m_operands(operands), m_lines(lines), m_top(firstLine),
      m_sums(static_cast<std::size_t>(columns)),
      m_squares(withSquares ? static_cast<std::size_t>(columns) : 0) {
    for (int line = firstLine; line < firstLine + lines; ++line) {
        add(line, +1);
    }
}

void ColumnSums::moveDown() {
    add(m_top, -1);
    add(m_top + m_lines, +1);
    ++m_top;
}

void ColumnSums::add(int line, int sign) {
    const std::uint8_t* values = m_operands.picture() + line * m_operands.stride();
    addValues(values, m_sums.size(), static_cast<std::uint32_t>(sign), m_sums.data());
    if (!m_squares.empty()) {
        addSquares(values, m_squares.size(),
                   static_cast<std::uint64_t>(static_cast<std::int64_t>(sign)), m_squares.data());
    }
}

void WindowSums::of(const std::uint32_t* columns, int width, int count, std::uint32_t* windows) {
    narrowWindows(columns, width, count, windows, m_narrow);
}

void WindowSums::of(const std::uint64_t* columns, int width, int count, std::uint64_t* windows) {
    wideWindows(columns, width, count, windows, m_wide);
}

} // namespace niteiru
