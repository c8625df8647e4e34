#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace niteiru {

class TemplateChoice;

// The search's template drawn on the pane: while it is active, dragging
// with the left button over the picture makes the rectangle dragged over
// the template (from 8 x 8 pixels), and with the pane in the focus the
// arrow keys move the rectangle in use by a pixel, with Shift size it
// (Right and Down wider and higher, Left and Up narrower and lower), with
// Ctrl by ten. The rectangle being dragged, and the one in use while the
// pane has the focus, are drawn dashed over the pane. A layer over the pane
// that lets the pointer through.
class TemplateRectangleEditor : public QWidget {
    Q_OBJECT

public:
    // Belongs to `owner`; must go before the pane does.
    TemplateRectangleEditor(QWidget& owner, QWidget& pane, TemplateChoice& choice);

    // While active, the pane takes the focus by the keyboard and the mouse.
    void setActive(bool active);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QPoint onPicture(QPoint panePosition) const;
    [[nodiscard]] QRect dragged() const;
    bool keyPress(int key, Qt::KeyboardModifiers modifiers);

    QWidget& m_pane;
    TemplateChoice& m_choice;
    Qt::FocusPolicy m_paneFocus;
    bool m_active = false;
    std::optional<QPoint> m_anchor;
    QPoint m_reach;
};

} // namespace niteiru
