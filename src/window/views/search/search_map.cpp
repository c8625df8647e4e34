/*
 * Draws a search's outcome over the picture. The layer keeps a shared outcome, and each paint
 * event wraps it in a short-lived picture object that paints the tint, then the frame, then the
 * rings, so that later marks lie on top. Until an outcome is set, painting does nothing.
 */
#include "search/search_map.h"

#include "score_map/score_map.h"

#include <QPainter>

namespace niteiru {

namespace {

constexpr int FrameWidth = 3;

} // namespace

QPoint SearchMapPicture::middleFromOffset(const SearchSurface& surface) {
    // Whole-number division: a template 33 wide and 32 high gives (16, 16).
    return {surface.templateWidth() / 2, surface.templateHeight() / 2};
}

void SearchMapPicture::paint(QPainter& painter) const {
    const SearchMeasure measure = m_outcome.settings.measure;
    const SearchSurface& surface = surfaceOf(m_outcome, measure);
    const ScoreScale scale = scoreScaleOf(m_outcome);
    const QPoint middle = middleFromOffset(surface);
    // One pixel for each offset; QImage starts uninitialised, but the loops write every pixel.
    QImage tint(surface.width(), surface.height(), QImage::Format_ARGB32);
    for (int y = 0; y < surface.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(tint.scanLine(y));
        for (int x = 0; x < surface.width(); ++x) {
            const QColor colour = scale.color(surface.score({x, y}));
            line[x] =
                qRgba(colour.red(), colour.green(), colour.blue(), ScoreMapPicture::TintAlpha);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(middle, tint);

    const TemplateRegion region = templateRegionOf(m_outcome.settings);
    const QRect tile(region.x, region.y, region.width, region.height);
    // Filled, not stroked, so that the frame keeps its width at any scale.
    painter.fillRect(QRect(tile.topLeft(), QSize(tile.width(), FrameWidth)), Qt::black);
    // bottom() is the last row inside: top 10 and height 20 give 29, so the strip covers rows 27
    // to 29.
    painter.fillRect(QRect(tile.left(), tile.bottom() + 1 - FrameWidth, tile.width(), FrameWidth),
                     Qt::black);
    painter.fillRect(QRect(tile.topLeft(), QSize(FrameWidth, tile.height())), Qt::black);
    painter.fillRect(QRect(tile.right() + 1 - FrameWidth, tile.top(), FrameWidth, tile.height()),
                     Qt::black);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (const RankedOffset& best : m_outcome.best[measure]) {
        // The half reaches the pixel's centre: offset 10 with middle 16 gives 26.5.
        const QPointF centre(best.offset.x + middle.x() + 0.5, best.offset.y + middle.y() + 0.5);
        // The wider black pen goes first, leaving about one pixel of black on either side of the
        // white.
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(centre, RingRadius, RingRadius);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(centre, RingRadius, RingRadius);
    }
    painter.restore();
}

SearchMapLayer::SearchMapLayer(QWidget& owner, const QWidget& pane) : QWidget(&owner) {
    setObjectName(QStringLiteral("searchMap"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // In the coordinates of the pane's parent, and taken only once, here.
    setGeometry(pane.geometry());
    hide();
}

void SearchMapLayer::setOutcome(std::shared_ptr<const SearchOutcome> outcome) {
    m_outcome = std::move(outcome);
    update();
}

void SearchMapLayer::paintEvent(QPaintEvent* /*event*/) {
    if (!m_outcome) {
        return;
    }
    QPainter painter(this);
    // The picture holds only a reference, which m_outcome keeps alive.
    SearchMapPicture(*m_outcome).paint(painter);
}

} // namespace niteiru
