#pragma once

// The inspection of each format whose header says what its pixels are; each
// reads from the start of the file, through bounded reads.

#include "picture_bytes.h"
#include "picture_inspection.h"

namespace niteiru {

[[nodiscard]] PictureInspection inspectBmp(const PictureBytes& bytes);
[[nodiscard]] PictureInspection inspectJpeg(const PictureBytes& bytes);
[[nodiscard]] PictureInspection inspectGif(const PictureBytes& bytes);
[[nodiscard]] PictureInspection inspectTga(const PictureBytes& bytes);
// XBM is text read line by line as Qt's reader reads it, through the device.
[[nodiscard]] PictureInspection inspectXbm(QIODevice& device);
// The formats whose reader refuses every file cut short, but hides the size
// of one too large: only the claimed size.
[[nodiscard]] PictureInspection inspectPngSize(const PictureBytes& bytes);
[[nodiscard]] PictureInspection inspectPortableAnymapSize(const PictureBytes& bytes);
[[nodiscard]] PictureInspection inspectXpmSize(const PictureBytes& bytes);

// The sizes claimed by files that no reader takes, of the formats whose
// reader refuses a size larger than it reads: an XBM's definitions (read
// through the device, from its start) and a TGA's header with its footer.
[[nodiscard]] std::optional<QSize> xbmClaimedSize(QIODevice& device);
[[nodiscard]] std::optional<QSize> tgaClaimedSize(const PictureBytes& bytes);

// The largest side that a claimed size holds: a larger claim is kept as
// this, which is too large all the same.
inline constexpr qint64 LargestClaimedSide = 0x7FFFFFFF;

// A claimed size of whole numbers as large as any format stores, each side at
// least 1 and kept within LargestClaimedSide.
[[nodiscard]] inline QSize claimedSize(qint64 width, qint64 height) {
    const auto side = [](qint64 value) {
        return static_cast<int>(value > LargestClaimedSide ? LargestClaimedSide : value);
    };
    return {side(width), side(height)};
}

} // namespace niteiru
