#pragma once

#include "search/search_outcome.h"
#include "tiles.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class QPainter;

namespace niteiru {

// How the search draws over the picture: the score of every offset in the
// measure in use at the pixel where the template's middle then lies (half its
// width right of and half its height below the offset, rounded down),
// tinted on the shared colour scale spread over the scores' range at the
// score map's opacity; the template's own place framed in black three pixels
// wide; and each of the best offsets of the measure in use ringed, black
// outside white.
class SearchMapPicture {
public:
    // How far the middle of the template of `surface` lies from its offset.
    [[nodiscard]] static QPoint middleFromOffset(const SearchSurface& surface);
    static constexpr int RingRadius = 5;

    explicit SearchMapPicture(const SearchOutcome& outcome) : m_outcome(outcome) {}

    void paint(QPainter& painter) const;

private:
    const SearchOutcome& m_outcome;
};

// The layer over the pane that shows the last search; lets the pointer through.
class SearchMapLayer : public QWidget {
    Q_OBJECT

public:
    SearchMapLayer(QWidget& owner, const QWidget& pane);

    void setOutcome(std::shared_ptr<const SearchOutcome> outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const SearchOutcome> m_outcome;
};

} // namespace niteiru
