#pragma once

#include "color.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace niteiru {

struct TPaletteEntry {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
};

// The palette description handed to CreatePalette. Only the first palNumEntries
// entries count; a record may serve for any number of palettes.
struct TLogPalette {
    std::uint16_t palVersion = 0;
    std::uint16_t palNumEntries = 0;
    std::array<TPaletteEntry, 256> palPalEntry{};
};

// The version that every palette record is written with.
inline constexpr std::uint16_t LogPaletteVersion = 0x300;

// How the 256 grays lie in a record: entry g is gray g (rising, as a gray
// picture's colour table), or entry i is gray 255 - i (falling).
enum class GrayRamp { rising, falling };

// A record of the 256 grays in the order `ramp` says.
[[nodiscard]] TLogPalette grayRampRecord(GrayRamp ramp);

// A palette object: at most 256 colours, which never change. Creations and
// releases are reported to the resource seam.
class PaletteObject {
public:
    explicit PaletteObject(std::vector<TRgb> entries);
    // A palette of its own with the same entries; the entries themselves are
    // shared, as nothing can change them.
    PaletteObject(const PaletteObject& other);
    PaletteObject& operator=(const PaletteObject&) = delete;
    ~PaletteObject();

    [[nodiscard]] const std::vector<TRgb>& entries() const { return *m_entries; }
    [[nodiscard]] bool hasSameEntriesAs(const PaletteObject& other) const;

private:
    std::shared_ptr<const std::vector<TRgb>> m_entries;
};

// Ownership passes to whoever takes the handle; a bitmap that takes it over
// keeps the palette inside its content and releases it with that content.
using HPALETTE = std::unique_ptr<PaletteObject>;

// A new palette with the record's entries. Throws EInvalidGraphicOperation when
// palNumEntries is 0 or above 256, EOutOfResources when the palette cannot be had.
[[nodiscard]] HPALETTE CreatePalette(const TLogPalette& record);

// The standard 256-colour halftone colour table that a bitmap converted to 8 bits
// per pixel receives.
[[nodiscard]] const std::vector<TRgb>& halftoneColorTable();

// A new palette with the halftone colour table. Throws EOutOfResources when the
// palette cannot be had.
[[nodiscard]] HPALETTE createHalftonePalette();

} // namespace niteiru
