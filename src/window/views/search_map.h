#pragma once

#include "search_outcome.h"
#include "tiles.h"

#include <QWidget>

#include <memory>

class QPainter;

namespace niteiru {

// How the search draws over the picture: the score of every offset at the
// pixel where the template's middle then lies (20 pixels right of and below
// the offset), tinted on the shared colour scale spread over the scores'
// range at the score map's opacity; the template's own tile framed in black
// three pixels wide; and each of the best offsets by the sum of absolute
// differences ringed, black outside white.
class SearchMapPicture {
public:
    // How far the template's middle lies from its offset.
    static constexpr int MiddleFromOffset = TileSize / 2;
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
