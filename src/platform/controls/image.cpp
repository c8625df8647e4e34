/*
 * Loads a stored picture block into a bitmap and paints it unscaled from the widget's top-left
 * corner. Assigning through the picture's bitmap reference also schedules a repaint, and each
 * paint takes a fresh view of the pixels, so no view is kept across a change of the bitmap.
 */
#include "image.h"

#include "bitmap_image.h"
#include "errors.h"
#include "picture_block.h"

#include <QFile>
#include <QPainter>

#include <span>

namespace niteiru {

void TPicture::TBitmapReference::Assign(const TBitmap& source) {
    m_picture.m_bitmap.Assign(source);
    m_picture.m_owner.update();
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPictureResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInvalidGraphic("Cannot open the picture " + path.toStdString());
    }
    const QByteArray block = file.readAll();
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(block.constData()),
                                 static_cast<std::size_t>(block.size()));
    // The block is decoded before anything is assigned: if decoding throws, the old picture and
    // its path both stay.
    Picture().Bitmap().Assign(decodePictureBlock(bytes));
    m_pictureResource = path;
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    const QImage image = constImageView(m_picture.Bitmap());
    if (image.isNull()) {
        return;
    }
    QPainter painter(this);
    // Unscaled in layout pixels; a dense display scales by nearest neighbour.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), image.size()), image);
}

} // namespace niteiru
