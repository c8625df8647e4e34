#pragma once

#include "errors.h"

#include <cstddef>
#include <string>
#include <vector>

namespace niteiru {

// Where the template's top left pixel lies on the picture.
struct Offset {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Offset&, const Offset&) = default;
};

// One value for every offset at which the template lies wholly on the picture:
// (picture width - template width + 1) across and as many down, row by row.
template <typename Value> class OffsetSurface {
public:
    // No offsets at all.
    OffsetSurface() = default;

    // width x height offsets, every value Value{}. Throws EInvalidGraphicOperation
    // for a negative size.
    OffsetSurface(int width, int height) : m_width(width), m_height(height) {
        if (width < 0 || height < 0) {
            throw EInvalidGraphicOperation("A surface of " + std::to_string(width) + " x " +
                                           std::to_string(height) + " offsets cannot be");
        }
        m_values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }

    [[nodiscard]] bool contains(Offset offset) const {
        return offset.x >= 0 && offset.x < m_width && offset.y >= 0 && offset.y < m_height;
    }

    // The value at `offset`; throws EInvalidGraphicOperation for an offset
    // outside the surface.
    [[nodiscard]] Value at(Offset offset) const { return m_values[indexOf(offset)]; }
    void set(Offset offset, Value value) { m_values[indexOf(offset)] = value; }

    // Every value, row y starting at y * width().
    [[nodiscard]] const std::vector<Value>& values() const { return m_values; }
    [[nodiscard]] std::vector<Value>& values() { return m_values; }

private:
    [[nodiscard]] std::size_t indexOf(Offset offset) const {
        if (!contains(offset)) {
            throw EInvalidGraphicOperation("Offset (" + std::to_string(offset.x) + ", " +
                                           std::to_string(offset.y) + ") is off the surface");
        }
        return static_cast<std::size_t>(offset.y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(offset.x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Value> m_values;
};

} // namespace niteiru
