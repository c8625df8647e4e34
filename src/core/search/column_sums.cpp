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

// Each window from the one before it: one column in, one out.
template <typename Sum> void slidingSums(const Sum* columns, int width, int count, Sum* windows) {
    Sum sum = 0;
    for (int x = 0; x < width; ++x) {
        sum += columns[x];
    }
    windows[0] = sum;
    for (int x = 1; x < count; ++x) {
        sum += columns[x + width - 1] - columns[x - 1];
        windows[x] = sum;
    }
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

void windowSums(const std::uint32_t* columns, int width, int count, std::uint32_t* windows) {
    slidingSums(columns, width, count, windows);
}

void windowSums(const std::uint64_t* columns, int width, int count, std::uint64_t* windows) {
    slidingSums(columns, width, count, windows);
}

} // namespace niteiru
