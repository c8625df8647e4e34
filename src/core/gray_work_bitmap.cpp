/*
 * Makes 8-bit bitmaps whose colour table is the falling gray ramp, creating a new palette on each
 * call.
 */
#include "gray_work_bitmap.h"

namespace niteiru {

void fillInvertedGrayPalette(TLogPalette& record) {
    record = grayRampRecord(GrayRamp::falling);
}

void makeGrayWorkBitmap(TBitmap& bitmap, int width, int height) {
    TLogPalette record;
    fillInvertedGrayPalette(record);
    bitmap = TBitmap::create8bit(width, height, CreatePalette(record));
}

} // namespace niteiru
