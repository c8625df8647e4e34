#pragma once

#include "search/template_sampling.h"

#include <QSize>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace niteiru {

// Which part of the picture the search takes as its template: the selected
// tile, as the list has it, or a rectangle of the user's own, from 8 x 8 to
// 200 x 200 picture pixels and wholly on the picture, made by dragging on the
// pane, by the keys on the pane, or in its four boxes (x, y, width, height).
// "Use the selected tile" goes back to the tile. It says in a sentence which
// template the search uses.
class TemplateChoice : public QWidget {
    Q_OBJECT

public:
    explicit TemplateChoice(QWidget* parent);

    // The picture's size and the selected tile's rectangle and row, as the
    // search has them now. A rectangle of the user's that no longer fits is
    // moved, then shrunk, onto the picture.
    void setPicture(QSize picture, const TemplateRegion& tile, int tileRow);

    // The user's own rectangle, or none while the tile is used.
    [[nodiscard]] const std::optional<TemplateRegion>& ownRegion() const { return m_own; }
    // The rectangle in use: the user's, or else the tile's.
    [[nodiscard]] TemplateRegion regionInUse() const { return m_own.value_or(m_tile); }
    [[nodiscard]] QSize pictureSize() const { return m_picture; }

    // Takes `region` as the user's own, fitted as fitted() says.
    void setOwnRegion(const TemplateRegion& region);
    // Goes back to the selected tile.
    void useTile();

    // `region` moved onto the picture and its sides kept to 8 … 200 pixels
    // and to the picture's own.
    [[nodiscard]] TemplateRegion fitted(TemplateRegion region) const;

    // "Template x 112, y 64, 72 by 72."
    [[nodiscard]] QString sentence() const;

signals:
    // The rectangle in use has changed by the user's doing.
    void regionChanged();

private:
    void showRegion();
    void takeBoxes(const QSpinBox& changed);

    QSpinBox* m_x;
    QSpinBox* m_y;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QPushButton* m_useTile;
    QLabel* m_sentence;
    QSize m_picture{360, 480};
    TemplateRegion m_tile{0, 0, 40, 40};
    int m_tileRow = 0;
    std::optional<TemplateRegion> m_own;
    // While the boxes are written from the rectangle, not by the user.
    bool m_showing = false;
};

} // namespace niteiru
