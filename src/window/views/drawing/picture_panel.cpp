#include "drawing/picture_panel.h"

#include "bitmap_image.h"
#include "drawing/tool_tip_placement.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <limits>

namespace niteiru {

namespace {

// Space around the content, between pictures, and between the parts.
constexpr int Margin = 6;
constexpr int Gap = 8;

// A frame of one logical pixel along the inside of `frame`, filled rather
// than stroked: drawn at twice the size, it stays on the pixels it frames,
// where a pen's line would stand half a pixel off them.
void drawFrame(QPainter& painter, const QRect& frame, const QColor& colour) {
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), colour);
    painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), colour);
    painter.fillRect(QRect(frame.left(), frame.top(), 1, frame.height()), colour);
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), colour);
}

// The free area of the screen that holds `point`, or else of the screen
// nearest to it: a window past a screen's edge has its tool tips there, not
// on a screen far away.
QRect screenAreaAt(QPoint point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        int nearest = std::numeric_limits<int>::max();
        for (const QScreen* candidate : QGuiApplication::screens()) {
            const QRect area = candidate->geometry();
            const QPoint inside(std::clamp(point.x(), area.left(), area.right()),
                                std::clamp(point.y(), area.top(), area.bottom()));
            if (const int distance = (point - inside).manhattanLength(); distance < nearest) {
                nearest = distance;
                screen = candidate;
            }
        }
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

} // namespace

PicturePanel::PicturePanel(QWidget* parent, Role role)
    : QWidget(parent, role == Role::toolTip
                          ? Qt::ToolTip | Qt::FramelessWindowHint | Qt::BypassGraphicsProxyWidget
                          : Qt::Widget),
      m_role(role) {
    if (m_role == Role::toolTip) {
        setAttribute(Qt::WA_ShowWithoutActivating);
    } else {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(QToolTip::font());
    setPalette(QToolTip::palette());
}

void PicturePanel::setContent(Content content) {
    m_content = std::move(content);
    setAccessibleName(m_content.name);
    setAccessibleDescription(m_content.description);
    resize(sizeHint());
    if (isVisible() && m_placement) {
        move(m_placement(size()).topLeft());
    }
    update();
    if (isVisible() && QAccessible::isActive()) {
        // Assistive technology keeps what it read; it reads the new content.
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

QString PicturePanel::spokenCaption(int index) const {
    if (index < 0 || index >= pictureCount()) {
        return {};
    }
    const Picture& picture = m_content.pictures[static_cast<std::size_t>(index)];
    return picture.spokenCaption.isEmpty() ? picture.caption : picture.spokenCaption;
}

int PicturePanel::columnWidth(int index) const {
    const Picture& picture = m_content.pictures[static_cast<std::size_t>(index)];
    return std::max(picture.bitmap.Width() * PictureScale,
                    fontMetrics().horizontalAdvance(picture.caption));
}

QRect PicturePanel::pictureRect(int index) const {
    if (index < 0 || index >= pictureCount()) {
        return {};
    }
    // Each picture stands in the middle of a column as wide as it or its
    // caption, whichever is wider.
    int left = Margin;
    for (int i = 0; i < index; ++i) {
        left += columnWidth(i) + Gap;
    }
    const TBitmap& bitmap = m_content.pictures[static_cast<std::size_t>(index)].bitmap;
    const int width = bitmap.Width() * PictureScale;
    return {left + (columnWidth(index) - width) / 2, Margin, width, bitmap.Height() * PictureScale};
}

int PicturePanel::picturesWidth() const {
    int width = 0;
    for (int i = 0; i < pictureCount(); ++i) {
        width += (i > 0 ? Gap : 0) + columnWidth(i);
    }
    return width;
}

bool PicturePanel::factsBesideThePictures() const {
    return !m_room.isEmpty() && m_roomSide == RoomSide::BesideTheChartFactsBesideThePictures;
}

int PicturePanel::linesWidth() const {
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (const QString& line : m_content.lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    return width;
}

int PicturePanel::linesLeft() const {
    const int pictures = picturesWidth();
    // Beside the pictures, as near as the pictures stand to each other, so
    // that the shape is no wider than it must be.
    return factsBesideThePictures() && pictures > 0 ? Margin + pictures + Gap : Margin;
}

int PicturePanel::linesHeight(int width) const {
    const QFontMetrics metrics = fontMetrics();
    int height = 0;
    for (const QString& line : m_content.lines) {
        height += metrics.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, line).height();
    }
    return height;
}

int PicturePanel::linesColumnWidth() const {
    const int widest = linesWidth();
    if (!factsBesideThePictures() || pictureCount() == 0) {
        return widest;
    }
    // Beside the pictures the lines wrap as far as the pictures' height, and
    // one line more, holds them: the shape grows narrower, hardly higher.
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.height();
    const int beside = captionTop() + lineHeight - Margin;
    const int most =
        std::max(static_cast<int>(m_content.lines.size()) * lineHeight, beside) + lineHeight;
    const int step = std::max(1, metrics.averageCharWidth());
    int width = widest;
    while (width - step >= widest / 2 && linesHeight(width - step) <= most) {
        width -= step;
    }
    return width;
}

int PicturePanel::chartWidth() const {
    if (!m_content.chart) {
        return 0;
    }
    return std::max(chartRect().width(), fontMetrics().horizontalAdvance(m_content.chart->name()));
}

int PicturePanel::picturesHeight() const {
    int height = 0;
    for (const Picture& picture : m_content.pictures) {
        height = std::max(height, picture.bitmap.Height() * PictureScale);
    }
    return height;
}

int PicturePanel::captionTop() const {
    return Margin + picturesHeight() + Margin / 2;
}

int PicturePanel::chartTop() const {
    const int captionsHeight = m_content.pictures.empty() ? 0 : fontMetrics().height() + Gap;
    const int underThePictures = captionTop() + captionsHeight;
    if (!factsBesideThePictures() || m_content.lines.isEmpty()) {
        return underThePictures;
    }
    // Under the pictures and under the lines beside them, whichever reach lower.
    return std::max(underThePictures, linesTop() + linesHeight(linesColumnWidth()) + Gap);
}

QRect PicturePanel::chartRect() const {
    if (!m_content.chart) {
        return {};
    }
    // Under its name, which heads it.
    return {QPoint(Margin, chartTop() + fontMetrics().height()), m_content.chart->size(font())};
}

int PicturePanel::linesTop() const {
    if (factsBesideThePictures()) {
        return Margin;
    }
    return m_content.chart ? chartRect().bottom() + 1 + Gap : chartTop();
}

std::optional<QPoint> PicturePanel::pixelAt(QPoint position) const {
    for (int i = 0; i < pictureCount(); ++i) {
        const QRect place = pictureRect(i);
        if (place.contains(position)) {
            const QPoint offset = position - place.topLeft();
            return QPoint(offset.x() / PictureScale, offset.y() / PictureScale);
        }
    }
    return std::nullopt;
}

void PicturePanel::setMarkedPixel(std::optional<QPoint> pixel, const QString& spoken) {
    const bool moved = pixel != m_markedPixel;
    const bool respoken = spoken != m_markedPixelSpoken;
    m_markedPixel = pixel;
    m_markedPixelSpoken = spoken;
    if (moved) {
        update();
    }
    if (!(moved || respoken) || !m_markedPixel || !hasFocus() || !QAccessible::isActive() ||
        m_markablePixels.isEmpty()) {
        return;
    }
    // A screen reader reads an object as the focus reaches it; every pixel
    // is one of the parts, after the pictures and the chart.
    const int parts = pictureCount() + (chart() != nullptr ? 1 : 0);
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(parts + m_markedPixel->y() * m_markablePixels.width() + m_markedPixel->x());
    QAccessible::updateAccessibility(&focus);
}

void PicturePanel::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit pressed();
    }
}

void PicturePanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit pointerLeft();
}

int PicturePanel::contentWidth() const {
    const int lines = linesColumnWidth();
    return std::max({picturesWidth(), chartWidth(), lines > 0 ? linesLeft() - Margin + lines : 0});
}

int PicturePanel::contentBottom() const {
    if (factsBesideThePictures()) {
        return m_content.chart ? chartRect().bottom() + 1 : chartTop() - Gap;
    }
    return linesTop() + static_cast<int>(m_content.lines.size()) * fontMetrics().height();
}

void PicturePanel::setRoom(QSize room, RoomSide side) {
    if (room == m_room && side == m_roomSide) {
        return;
    }
    m_room = room;
    m_roomSide = side;
    updateGeometry();
    update();
}

QRect PicturePanel::roomRect() const {
    if (m_room.isEmpty()) {
        return {};
    }
    if (m_roomSide == RoomSide::Below) {
        return {QPoint(Margin, contentBottom() + Gap), m_room};
    }
    // Right of whatever the chart and the lines under it take, under the
    // captions, or right of the chart alone.
    int below = chartWidth();
    int apart = 2 * Gap;
    if (factsBesideThePictures()) {
        apart = Gap;
    } else {
        below = std::max(below, linesWidth());
    }
    return {QPoint(Margin + below + (below > 0 ? apart : 0), chartTop()), m_room};
}

QSize PicturePanel::sizeHint() const {
    int right = Margin + contentWidth();
    int bottom = contentBottom();
    if (const QRect room = roomRect(); !room.isEmpty()) {
        right = std::max(right, room.right() + 1);
        bottom = std::max(bottom, room.bottom() + 1);
    }
    return {right + Margin, bottom + Margin};
}

void PicturePanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    drawFrame(painter, rect(), palette().color(QPalette::ToolTipText));

    // Each pixel becomes a block: scaled without smoothing, so by repetition.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QFontMetrics metrics = fontMetrics();
    for (int i = 0; i < pictureCount(); ++i) {
        const Picture& picture = m_content.pictures[static_cast<std::size_t>(i)];
        const QRect place = pictureRect(i);
        const QImage image = constImageView(picture.bitmap);
        if (!image.isNull()) {
            painter.drawImage(place, image);
        }
        if (picture.edge == Edge::outlined) {
            // One logical pixel outside the picture, so that no pixel of it is hidden.
            drawFrame(painter, place.adjusted(-1, -1, 1, 1),
                      palette().color(QPalette::ToolTipText));
        }
        paintMarkedPixel(painter, place, picture.bitmap);
        const QRect caption(place.left() + place.width() / 2 - columnWidth(i) / 2, captionTop(),
                            columnWidth(i), metrics.height());
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         picture.caption);
    }
    if (m_content.chart) {
        painter.save();
        painter.drawText(QRect(Margin, chartTop(), width() - 2 * Margin, metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         m_content.chart->name());
        m_content.chart->paint(painter, chartRect(), palette());
        painter.restore();
    }
    if (factsBesideThePictures()) {
        // Wrapped as linesColumnWidth measured them.
        const int column = linesColumnWidth();
        int top = linesTop();
        for (const QString& text : m_content.lines) {
            const int height =
                metrics.boundingRect(QRect(0, 0, column, 0), Qt::TextWordWrap, text).height();
            painter.drawText(QRect(linesLeft(), top, column, height),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            top += height;
        }
        return;
    }
    for (int i = 0; i < static_cast<int>(m_content.lines.size()); ++i) {
        const QRect line(linesLeft(), linesTop() + i * metrics.height(),
                         width() - linesLeft() - Margin, metrics.height());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         m_content.lines[i]);
    }
}

void PicturePanel::paintMarkedPixel(QPainter& painter, const QRect& place,
                                    const TBitmap& bitmap) const {
    if (!m_markedPixel || m_markedPixel->x() >= bitmap.Width() ||
        m_markedPixel->y() >= bitmap.Height()) {
        return;
    }
    // Around the pixel's block, never on it: a dark and a light frame, so that
    // it shows on any gray.
    const QRect block(place.topLeft() + *m_markedPixel * PictureScale,
                      QSize(PictureScale, PictureScale));
    drawFrame(painter, block.adjusted(-1, -1, 1, 1), Qt::white);
    drawFrame(painter, block.adjusted(-2, -2, 2, 2), Qt::black);
}

void PicturePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt tells assistive technology of every window shown but a tool tip, for
    // a screen reader elsewhere that would read it twice; a screen reader here
    // reads a tool tip when it is told.
    if (m_role == Role::toolTip && QAccessible::isActive()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void PicturePanel::showPlaced(Placement placement) {
    m_placement = std::move(placement);
    move(m_placement(size()).topLeft());
    show();
}

void PicturePanel::showNearPointer(QPoint globalPosition, std::vector<QRect> keepClear) {
    showPlaced([globalPosition, keepClear = std::move(keepClear)](QSize size) {
        return toolTipNearPointer(size, globalPosition, screenAreaAt(globalPosition), keepClear);
    });
}

void PicturePanel::showBeside(const QRect& globalArea, std::vector<QRect> keepClear) {
    showPlaced([globalArea, keepClear = std::move(keepClear)](QSize size) {
        return toolTipBeside(size, globalArea, screenAreaAt(globalArea.center()), keepClear);
    });
}

} // namespace niteiru
