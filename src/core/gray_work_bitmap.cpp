#include "gray_work_bitmap.h"

#include <cstddef>
#include <cstdint>

namespace niteiru {

void fillInvertedGrayPalette(TLogPalette& record) {
    record.palVersion = 0x300;
    record.palNumEntries = 256;
    for (std::size_t i = 0; i < record.palPalEntry.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(255 - i);
        record.palPalEntry[i] = {level, level, level, 0};
    }
}

void makeGrayWorkBitmap(TBitmap& bitmap, int width, int height) {
    TLogPalette record;
    fillInvertedGrayPalette(record);
    bitmap = TBitmap::create8bit(width, height, CreatePalette(record));
}

} // namespace niteiru
