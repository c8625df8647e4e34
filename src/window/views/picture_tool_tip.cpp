/*
 * Lays out and paints a row of enlarged pictures with captions, then lines of text, and places the
 * window on a screen. Setting the content also resizes the window from sizeHint(), which measures
 * with the same geometry helpers that paintEvent() draws by, so a change to a helper moves both.
 * Placement goes by the window's present size, so the content has to be set before the tool tip is
 * shown.
 */
#include "picture_tool_tip.h"

#include "bitmap_image.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace niteiru {

namespace {

// Space around the content, between pictures, and between the captions and
// the lines of text.
constexpr int Margin = 6;
constexpr int Gap = 8;
// How far from the pointer a tool tip opens, as the platform's own do.
constexpr QPoint PointerOffset(2, 16);

} // namespace

PictureToolTip::PictureToolTip(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::BypassGraphicsProxyWidget |
                          // Clicks go through to the window under it.
                          Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt clears no background under this attribute, so paintEvent() has to fill the whole window
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(QToolTip::font());
    setPalette(QToolTip::palette());
}

void PictureToolTip::setContent(std::vector<Picture> pictures, QStringList lines) {
    m_pictures = std::move(pictures);
    m_lines = std::move(lines);
    //: Joins the lines of a tool tip for assistive technology.
    setAccessibleDescription(m_lines.join(tr("; ")));
    resize(sizeHint());
    // A resize to the same size repaints nothing, so new content that needs equal room depends on
    // this call.
    update();
}

QString PictureToolTip::caption(int index) const {
    if (index < 0 || index >= pictureCount()) {
        return {};
    }
    return m_pictures[static_cast<std::size_t>(index)].caption;
}

QRect PictureToolTip::pictureRect(int index) const {
    if (index < 0 || index >= static_cast<int>(m_pictures.size())) {
        return {};
    }
    // Sums the enlarged widths before this picture: after one 10 pixels wide, the next starts at 6
    // + 10 * 2 + 8 = 34.
    int left = Margin;
    for (int i = 0; i < index; ++i) {
        left += m_pictures[static_cast<std::size_t>(i)].bitmap.Width() * PictureScale + Gap;
    }
    const TBitmap& bitmap = m_pictures[static_cast<std::size_t>(index)].bitmap;
    return {left, Margin, bitmap.Width() * PictureScale, bitmap.Height() * PictureScale};
}

int PictureToolTip::picturesHeight() const {
    int height = 0;
    for (const Picture& picture : m_pictures) {
        height = std::max(height, picture.bitmap.Height() * PictureScale);
    }
    return height;
}

int PictureToolTip::captionTop() const {
    return Margin + picturesHeight() + Margin / 2;
}

int PictureToolTip::linesTop() const {
    // Without pictures there is no caption row, and the lines start at 6 + 0 + 3 = 9.
    const int captionsHeight = m_pictures.empty() ? 0 : fontMetrics().height() + Gap;
    return captionTop() + captionsHeight;
}

QSize PictureToolTip::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (int i = 0; i < static_cast<int>(m_pictures.size()); ++i) {
        const QRect picture = pictureRect(i);
        const int captionWidth =
            metrics.horizontalAdvance(m_pictures[static_cast<std::size_t>(i)].caption);
        // `width` leaves out both margins, which are added at the end. QRect::right() is the last
        // pixel inside, hence the + 1: a picture 10 pixels wide covers 6 to 25 and needs 25 + 1 -
        // 6 = 20.
        width = std::max(width, picture.right() + 1 - Margin);
        // A caption is centred under its picture and may reach further right: 50 wide under that
        // picture, centre 15, it needs 15 + 25 - 6 = 34.
        width = std::max(width, picture.center().x() + (captionWidth + 1) / 2 - Margin);
    }
    for (const QString& line : m_lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const int height = linesTop() + static_cast<int>(m_lines.size()) * metrics.height();
    return {width + 2 * Margin, height + Margin};
}

void PictureToolTip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    // A one-pixel outline is drawn one pixel beyond the rectangle's right and bottom, so the
    // rectangle is shrunk to keep them inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // Each pixel becomes a block: scaled without smoothing, so by repetition.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QFontMetrics metrics = fontMetrics();
    for (int i = 0; i < static_cast<int>(m_pictures.size()); ++i) {
        const Picture& picture = m_pictures[static_cast<std::size_t>(i)];
        const QRect place = pictureRect(i);
        const QImage image = constImageView(picture.bitmap);
        if (!image.isNull()) {
            painter.drawImage(place, image);
        }
        // Twice the window's width around the picture's centre, so that a caption wider than its
        // picture is still centred and not cut to the picture's width.
        const QRect caption(place.center().x() - width(), captionTop(), 2 * width(),
                            metrics.height());
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         picture.caption);
    }
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        const QRect line(Margin, linesTop() + i * metrics.height(), width() - 2 * Margin,
                         metrics.height());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_lines[i]);
    }
}

void PictureToolTip::showAt(QPoint globalTopLeft, QPoint anchor) {
    // The anchor, not the wished corner, picks the screen: near an edge that corner may already
    // lie on the next screen or on none.
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    QPoint place = globalTopLeft;
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. A tool tip wider than the screen then starts at its left edge.
        place.setX(
            std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        place.setY(
            std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(place);
    show();
}

void PictureToolTip::showNearPointer(QPoint globalPosition) {
    showAt(globalPosition + PointerOffset, globalPosition);
}

void PictureToolTip::showBeside(const QRect& globalArea) {
    QPoint place(globalArea.right() + 1 + Gap, globalArea.top());
    const QScreen* screen = QGuiApplication::screenAt(globalArea.center());
    // Compares the ends just past the last pixel, so a tool tip that ends exactly at the screen's
    // edge still stays on the right.
    if (screen != nullptr && place.x() + width() > screen->availableGeometry().right() + 1) {
        place.setX(globalArea.left() - Gap - width());
    }
    showAt(place, globalArea.center());
}

} // namespace niteiru
