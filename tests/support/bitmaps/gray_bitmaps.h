#pragma once

// Small builders and readers of bitmaps shared by the tests. They stand on the
// bitmap's own public operations, not on the program's helpers, so that they
// can serve as references for them.

#include "bitmap.h"
#include "color.h"
#include "device_pixel.h"
#include "palette.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace niteiru::test {

// Pixel values row by row, row 0 at the top.
using Values = std::vector<std::vector<int>>;

// A record whose entry i is gray 255 - i: the inverted gray palette.
inline TLogPalette invertedGrayRecord() {
    TLogPalette record;
    record.palVersion = 0x300;
    record.palNumEntries = 256;
    for (std::size_t i = 0; i < record.palPalEntry.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(255 - i);
        record.palPalEntry[i] = {level, level, level, 0};
    }
    return record;
}

inline std::vector<TRgb> invertedGrayTable() {
    std::vector<TRgb> table;
    for (int i = 0; i < 256; ++i) {
        table.push_back(grayLevel(static_cast<std::uint8_t>(255 - i)));
    }
    return table;
}

// Whether `bitmap` is a gray work bitmap: 8 bits with the inverted gray palette.
inline bool isGrayWorkBitmap(const TBitmap& bitmap) {
    return bitmap.PixelFormat() == TPixelFormat::pf8bit &&
           bitmap.colorTable() == invertedGrayTable();
}

// The colour that the pixel at (x, y) shows; values past the end of the colour
// table show black.
inline TRgb colorAt(const TBitmap& bitmap, int x, int y) {
    const std::uint8_t* row = bitmap.constScanLine(y);
    if (bitmap.PixelFormat() == TPixelFormat::pfDevice) {
        return readDevicePixel(row + 4 * x);
    }
    const std::vector<TRgb>& table = bitmap.colorTable();
    return row[x] < table.size() ? table[row[x]] : clBlack;
}

// A gray work bitmap holding `values`.
inline TBitmap grayWorkBitmap(const Values& values) {
    const auto height = static_cast<int>(values.size());
    const int width = height == 0 ? 0 : static_cast<int>(values[0].size());
    TBitmap bitmap = TBitmap::create8bit(width, height, CreatePalette(invertedGrayRecord()));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<std::uint8_t>(
                values[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        }
    }
    return bitmap;
}

inline Values uniformValues(int width, int height, int value) {
    return Values(static_cast<std::size_t>(height),
                  std::vector<int>(static_cast<std::size_t>(width), value));
}

inline Values randomValues(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, 255);
    Values values = uniformValues(width, height, 0);
    for (auto& row : values) {
        for (int& value : row) {
            value = level(random);
        }
    }
    return values;
}

// Read without detaching.
inline Values valuesOf(const TBitmap& bitmap) {
    Values values;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.constScanLine(y);
        values.emplace_back(row, row + bitmap.Width());
    }
    return values;
}

// A record whose entry g is gray g, as the source picture's colour table.
inline TLogPalette linearGrayRecord() {
    TLogPalette record;
    record.palVersion = 0x300;
    record.palNumEntries = 256;
    for (std::size_t g = 0; g < record.palPalEntry.size(); ++g) {
        const auto level = static_cast<std::uint8_t>(g);
        record.palPalEntry[g] = {level, level, level, 0};
    }
    return record;
}

// An 8-bit picture with a linear gray colour table, like the source picture.
inline TBitmap grayPicture(int width, int height, const std::function<int(int, int)>& grayAt) {
    TBitmap picture = TBitmap::create8bit(width, height, CreatePalette(linearGrayRecord()));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<std::uint8_t>(grayAt(x, y));
        }
    }
    return picture;
}

} // namespace niteiru::test
