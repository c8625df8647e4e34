#pragma once

#include "bitmap.h"
#include "picture_block.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace niteiru::test {

// The program's built-in picture as its block decodes it (gray levels through
// a linear gray colour table); empty when the file cannot be read.
inline const TBitmap& builtInPicture() {
    static const TBitmap picture = [] {
        std::ifstream file(NITEIRU_SOURCE_PICTURE, std::ios::binary);
        if (!file) {
            return TBitmap{};
        }
        const std::vector<std::uint8_t> block{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        return decodePictureBlock(block);
    }();
    return picture;
}

} // namespace niteiru::test
