/*
 * Draws numbered boxes for the best matches on a layer over another widget and reports which
 * offset the pointer is at. Painting reads the result and threshold kept by setMatches, while the
 * pointer is followed through an event filter on the pane, since the layer itself takes no mouse
 * events.
 */
#include "search/matches_layer.h"

#include "search/search_map.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace niteiru {

MatchesLayer::MatchesLayer(QWidget& owner, QWidget& pane) : QWidget(&owner), m_pane(pane) {
    setObjectName(QStringLiteral("matchesLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(pane.geometry());
    hide();
    m_pane.installEventFilter(this);
}

void MatchesLayer::setMatches(std::shared_ptr<const FoundMatches> found, double threshold) {
    m_found = std::move(found);
    m_threshold = threshold;
    update();
}

bool MatchesLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_pane && event->type() == QEvent::MouseMove && isVisible() && m_found) {
        // The offset names the template's top left corner, so its middle is taken off the
        // pointer's position: with a middle of 8, 8 the point 30, 20 gives offset 22, 12. It may
        // lie outside the surface, which is left to the receiver to check.
        const QPoint middle = SearchMapPicture::middleFromOffset(m_found->surface());
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint() - middle;
        emit pointedAt(Offset{at.x(), at.y()});
    }
    return QWidget::eventFilter(watched, event);
}

void MatchesLayer::paintEvent(QPaintEvent* /*event*/) {
    if (!m_found) {
        return;
    }
    const SearchSurface& surface = m_found->surface();
    const MatchDetection& detection = m_found->detection;
    const std::size_t shown = std::min(m_found->matchesAt(m_threshold), MostDrawn);
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (std::size_t match = 0; match < shown; ++match) {
        const Offset at = detection.candidates[detection.matches[match]].offset;
        const QRect box(at.x, at.y, surface.templateWidth(), surface.templateHeight());
        painter.setPen(QPen(Qt::black, 1));
        // A one pixel pen draws a rectangle one pixel wider and higher than its size, hence the
        // -1. A template 16 wide at x 10 gets black on columns 10 and 25, and white just inside on
        // 11 and 24.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(box.adjusted(1, 1, -2, -2));
        const QString rank = QString::number(match + 1);
        const QRect label(box.topLeft() + QPoint(2, 2),
                          QSize(metrics.horizontalAdvance(rank) + 2, metrics.height()));
        painter.fillRect(label, Qt::black);
        painter.drawText(label, Qt::AlignCenter, rank);
    }
}

} // namespace niteiru
