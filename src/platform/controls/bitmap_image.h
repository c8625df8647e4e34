#pragma once

#include "bitmap.h"

#include <QImage>

namespace niteiru {

// A read-only QImage over the bitmap's pixels, in the colours of its colour
// table. It shares the bitmap's memory: it must not outlive the bitmap or any
// change to it.
[[nodiscard]] QImage constImageView(const TBitmap& bitmap);

// A writable QImage over the pixels of a pfDevice bitmap, which is detached
// first. The same lifetime rule applies.
[[nodiscard]] QImage writableImageView(TBitmap& bitmap);

} // namespace niteiru
