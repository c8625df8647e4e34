/*
 * Matches the format name the reader chose to a header check, or seeks a claimed size when no
 * reader takes the file. Both functions borrow the caller's device and restore its position on
 * return. readPicture relies on this, as its reader decodes from the same device after the
 * inspection.
 */
#include "picture_inspection.h"

#include "format_inspections.h"

#include <QIODevice>

namespace niteiru {

namespace {

// Puts the device back where it was, whatever the inspection read.
class PositionKept {
public:
    explicit PositionKept(QIODevice& device) : m_device(device), m_position(device.pos()) {}
    ~PositionKept() { m_device.seek(m_position); }
    // A copy would seek the device a second time when destroyed.
    PositionKept(const PositionKept&) = delete;
    PositionKept& operator=(const PositionKept&) = delete;

private:
    QIODevice& m_device;
    qint64 m_position;
};

} // namespace

PictureInspection inspectPicture(QIODevice& device, const QByteArray& format) {
    const PositionKept kept(device);
    const PictureBytes bytes(device);
    if (format == "bmp") {
        return inspectBmp(bytes);
    }
    if (format == "jpeg" || format == "jpg") {
        return inspectJpeg(bytes);
    }
    if (format == "gif") {
        return inspectGif(bytes);
    }
    if (format == "xbm") {
        return inspectXbm(device);
    }
    if (format == "tga") {
        return inspectTga(bytes);
    }
    if (format == "png") {
        return inspectPngSize(bytes);
    }
    if (format == "pbm" || format == "pgm" || format == "ppm") {
        return inspectPortableAnymapSize(bytes);
    }
    if (format == "xpm") {
        return inspectXpmSize(bytes);
    }
    // Other formats pass as whole without a claimed size, so readPicture judges them by the
    // reader's size and the decoded image.
    return {};
}

std::optional<QSize> sizeClaimedByUnreadFile(QIODevice& device) {
    const PositionKept kept(device);
    const PictureBytes bytes(device);
    if (const std::optional<QSize> size = tgaClaimedSize(bytes)) {
        return size;
    }
    // Reached only when the bytes give no TGA size.
    return xbmClaimedSize(device);
}

} // namespace niteiru
