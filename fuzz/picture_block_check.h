#pragma once

// What the picture reader owes any block of bytes, checked the same way by the
// fuzzer and by the test that replays its seeds: the block is either refused
// with EInvalidGraphic or read into an 8-bit picture of exactly the size its
// header states, the same every time, which can be shown and copied.

#include "bitmap.h"
#include "block_copy.h"
#include "errors.h"
#include "palette.h"
#include "picture_block.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <span>
#include <string>

namespace niteiru::fuzzing {

struct PictureBlockOutcome {
    // Whether the reader made a picture of the block.
    bool read = false;
    // Empty when the reader did what it owes; otherwise what went wrong.
    std::string fault;
};

namespace detail {

// Where an accepted block's bitmap file starts: its class name is "TBitmap".
constexpr std::size_t BitmapFileOffset = 12;

inline std::int32_t storedInt32(std::span<const std::uint8_t> block, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::uint32_t{block[offset + i]} << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

inline bool samePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.colorTable() != b.colorTable()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                        static_cast<std::size_t>(a.Width())) != 0) {
            return false;
        }
    }
    return true;
}

inline std::string faultOfPicture(std::span<const std::uint8_t> block, const TBitmap& picture) {
    if (block.size() < BitmapFileOffset + 26) {
        return "a block too short for its headers was read";
    }
    const std::int32_t width = storedInt32(block, BitmapFileOffset + 18);
    const std::int32_t height = storedInt32(block, BitmapFileOffset + 22);
    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    if (picture.Width() != width || picture.Height() != rows) {
        return "the picture is " + std::to_string(picture.Width()) + " x " +
               std::to_string(picture.Height()) + ", its header says " + std::to_string(width) +
               " x " + std::to_string(height);
    }
    if (picture.PixelFormat() != TPixelFormat::pf8bit) {
        return "the picture is not 8-bit";
    }
    if (!samePixels(picture, decodePictureBlock(block))) {
        return "a second reading gave another picture";
    }
    // Whatever indices the picture holds, showing and copying it stays inside
    // its colour table.
    TBitmap tile = TBitmap::create8bit(40, 40, createHalftonePalette());
    copyRegion(picture, 0, 0, tile);
    TBitmap shown = picture;
    shown.setPixelFormat(TPixelFormat::pfDevice);
    return {};
}

} // namespace detail

inline PictureBlockOutcome checkPictureBlock(std::span<const std::uint8_t> block) {
    PictureBlockOutcome outcome;
    TBitmap picture;
    try {
        picture = decodePictureBlock(block);
    } catch (const EInvalidGraphic&) {
        return outcome;
    } catch (const std::exception& error) {
        outcome.fault = std::string("refused with another error: ") + error.what();
        return outcome;
    }
    outcome.read = true;
    try {
        outcome.fault = detail::faultOfPicture(block, picture);
    } catch (const std::exception& error) {
        outcome.fault = std::string("the picture read could not be used: ") + error.what();
    }
    return outcome;
}

} // namespace niteiru::fuzzing
