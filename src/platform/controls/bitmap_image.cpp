/*
 * Wraps a bitmap's pixels in a QImage without copying them, so that painters can read from the
 * bitmap's own memory or draw into it. A device bitmap is viewed as 32-bit RGB; any other format
 * is read as one index byte per pixel, with a colour table built for the view. The writable view
 * takes device bitmaps alone, as a painter cannot draw on an indexed image.
 */
#include "bitmap_image.h"

#include "errors.h"

#include <QList>

namespace niteiru {

namespace {

QList<QRgb> qtColorTable(const TBitmap& bitmap) {
    QList<QRgb> table;
    table.reserve(static_cast<qsizetype>(bitmap.colorTable().size()));
    for (const TRgb& entry : bitmap.colorTable()) {
        table.append(qRgb(entry.red, entry.green, entry.blue));
    }
    // An index beyond the table shows black rather than reading past it.
    while (table.size() < 256) {
        table.append(qRgb(0, 0, 0));
    }
    return table;
}

} // namespace

QImage constImageView(const TBitmap& bitmap) {
    // Leaves before row 0 is asked for, since an empty bitmap has none; callers test the result
    // with isNull().
    if (bitmap.Width() == 0 || bitmap.Height() == 0) {
        return {};
    }
    const uchar* bits = bitmap.constScanLine(0);
    if (bitmap.PixelFormat() == TPixelFormat::pfDevice) {
        return QImage(bits, bitmap.Width(), bitmap.Height(), bitmap.bytesPerLine(),
                      QImage::Format_RGB32);
    }
    QImage image(bits, bitmap.Width(), bitmap.Height(), bitmap.bytesPerLine(),
                 QImage::Format_Indexed8);
    image.setColorTable(qtColorTable(bitmap));
    return image;
}

QImage writableImageView(TBitmap& bitmap) {
    if (bitmap.PixelFormat() != TPixelFormat::pfDevice) {
        throw EInvalidGraphicOperation("Only a device bitmap can be drawn on");
    }
    if (bitmap.Width() == 0 || bitmap.Height() == 0) {
        return {};
    }
    return QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bitmap.bytesPerLine(),
                  QImage::Format_RGB32);
}

} // namespace niteiru
