/*
 * Builds palette objects from a record, from a list of colours or from the halftone table.
 * Whatever the source, the entries end in a shared, constant vector, so copying a palette copies a
 * pointer and comparing two can stop at that pointer. A new entry list must hold 1 to 256 colours.
 * Each construction announces its allocation to ResourceSeam before it reports the palette as
 * created, and the destructor reports the matching release.
 */
#include "palette.h"

#include "errors.h"
#include "resource_seam.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace niteiru {

namespace {

constexpr std::size_t MaxPaletteEntries = 256;

void checkEntryCount(std::size_t count) {
    if (count == 0 || count > MaxPaletteEntries) {
        throw EInvalidGraphicOperation("A palette holds 1 to 256 entries, not " +
                                       std::to_string(count));
    }
}

// Entries 0-215: the colour cube with the levels 0, 51, ..., 255 on each
// channel (red slowest); entries 216-255: the 40 grays round(255 * k / 41),
// k = 1 .. 40, none of which the cube already holds.
std::vector<TRgb> buildHalftoneColorTable() {
    std::vector<TRgb> table;
    table.reserve(MaxPaletteEntries);
    for (int red = 0; red < 6; ++red) {
        for (int green = 0; green < 6; ++green) {
            for (int blue = 0; blue < 6; ++blue) {
                table.push_back({static_cast<std::uint8_t>(51 * red),
                                 static_cast<std::uint8_t>(51 * green),
                                 static_cast<std::uint8_t>(51 * blue)});
            }
        }
    }
    // Adding 20, half of 41 rounded down, makes the integer division round to nearest: k = 1 gives
    // 275 / 41 = 6 and k = 40 gives 10220 / 41 = 249. With the cube's 216 entries this fills the
    // table to exactly 256.
    for (int k = 1; k <= 40; ++k) {
        table.push_back(grayLevel(static_cast<std::uint8_t>((255 * k + 20) / 41)));
    }
    return table;
}

// Copying the vector itself would go entry by entry; std::copy moves the whole
// table at once.
std::vector<TRgb> copyOfEntries(const std::vector<TRgb>& entries) {
    std::vector<TRgb> copy(entries.size());
    std::copy(entries.begin(), entries.end(), copy.begin());
    return copy;
}

// Entries are plain bytes, so one memcmp compares two tables.
static_assert(std::has_unique_object_representations_v<TRgb>);

} // namespace

PaletteObject::PaletteObject(std::vector<TRgb> entries)
    : m_entries(std::make_shared<const std::vector<TRgb>>(std::move(entries))) {
    // The size is read from m_entries because `entries` has been moved from. A throw here or in
    // allocate() leaves no finished object, so no destructor runs; paletteCreated() therefore
    // comes last, or a failed palette would count as created but never released.
    checkEntryCount(m_entries->size());
    ResourceSeam::allocate();
    ResourceSeam::paletteCreated();
}

PaletteObject::PaletteObject(const PaletteObject& other) : m_entries(other.m_entries) {
    ResourceSeam::allocate();
    ResourceSeam::paletteCreated();
}

bool PaletteObject::hasSameEntriesAs(const PaletteObject& other) const {
    // Copies share one vector, so the pointer test settles them at once. Otherwise the sizes must
    // agree before memcmp runs, or it could read past the shorter table.
    return m_entries == other.m_entries || (m_entries->size() == other.m_entries->size() &&
                                            std::memcmp(m_entries->data(), other.m_entries->data(),
                                                        m_entries->size() * sizeof(TRgb)) == 0);
}

PaletteObject::~PaletteObject() {
    ResourceSeam::paletteReleased();
}

HPALETTE CreatePalette(const TLogPalette& record) {
    // Checked before the loop, since palPalEntry has room for 256 entries and a larger count would
    // index past it. peFlags is not carried over.
    checkEntryCount(record.palNumEntries);
    std::vector<TRgb> entries(record.palNumEntries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TPaletteEntry& entry = record.palPalEntry[i];
        entries[i] = {entry.peRed, entry.peGreen, entry.peBlue};
    }
    return std::make_unique<PaletteObject>(std::move(entries));
}

const std::vector<TRgb>& halftoneColorTable() {
    static const std::vector<TRgb> table = buildHalftoneColorTable();
    return table;
}

TLogPalette grayRampRecord(GrayRamp ramp) {
    TLogPalette record;
    record.palVersion = LogPaletteVersion;
    record.palNumEntries = static_cast<std::uint16_t>(record.palPalEntry.size());
    for (std::size_t i = 0; i < record.palPalEntry.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(ramp == GrayRamp::rising ? i : 255 - i);
        record.palPalEntry[i] = {level, level, level, 0};
    }
    return record;
}

HPALETTE createHalftonePalette() {
    // The constructor takes over the vector it is given, so it gets a copy and the static table
    // stays whole for later callers.
    return std::make_unique<PaletteObject>(copyOfEntries(halftoneColorTable()));
}

} // namespace niteiru
