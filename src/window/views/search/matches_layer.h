#pragma once

#include "search/found_matches.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace niteiru {

// The matches drawn over the pane: each match that reaches the threshold
// boxed where the template lies there, black outside white, its rank in its
// top left corner. It tells of the offset under the pointer, the one that
// puts the template's middle there. A layer over the pane that lets the
// pointer through.
class MatchesLayer : public QWidget {
    Q_OBJECT

public:
    // How many matches it draws at most, the best.
    static constexpr std::size_t MostDrawn = 500;

    // Belongs to `owner`; must go before the pane does.
    MatchesLayer(QWidget& owner, QWidget& pane);

    void setMatches(std::shared_ptr<const FoundMatches> found, double threshold);

signals:
    // The pointer rests over the template's middle of `offset`.
    void pointedAt(Offset offset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget& m_pane;
    std::shared_ptr<const FoundMatches> m_found;
    double m_threshold = 1.0;
};

} // namespace niteiru
