/*
 * Lets the user draw, move and resize the template's rectangle on the pane. It lies over the pane
 * as a widget the mouse passes through, and gets the pane's events through an event filter. A drag
 * lives in m_anchor and m_reach until the button is released; then, as with each arrow key, the
 * result goes to TemplateChoice, which fits it and signals back for a repaint.
 */
#include "search/template_rectangle_editor.h"

#include "search/template_choice.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace niteiru {

TemplateRectangleEditor::TemplateRectangleEditor(QWidget& owner, QWidget& pane,
                                                 TemplateChoice& choice)
    : QWidget(&owner), m_pane(pane), m_choice(choice), m_paneFocus(pane.focusPolicy()) {
    setObjectName(QStringLiteral("templateRectangle"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Having the pane's geometry, the overlay can draw at pane positions without converting them.
    setGeometry(pane.geometry());
    hide();
    m_pane.installEventFilter(this);
    connect(&m_choice, &TemplateChoice::regionChanged, this, [this] { update(); });
}

// Drops a drag left unfinished and switches the pane's focus policy: strong while active, so that
// a click or Tab brings it the arrow keys, and otherwise the policy it had at construction.
void TemplateRectangleEditor::setActive(bool active) {
    m_active = active;
    m_anchor.reset();
    m_pane.setFocusPolicy(active ? Qt::StrongFocus : m_paneFocus);
    setVisible(active);
    raise();
    update();
}

// Pane positions count as picture pixels one to one. A drag beyond the edge stops at the last
// pixel, 359 in a picture 360 wide.
QPoint TemplateRectangleEditor::onPicture(QPoint panePosition) const {
    const QSize picture = m_choice.pictureSize();
    return {std::clamp(panePosition.x(), 0, picture.width() - 1),
            std::clamp(panePosition.y(), 0, picture.height() - 1)};
}

// Needs m_anchor to be set. A QRect made from two corners counts both, so a drag from x 10 to x 17
// is 8 wide.
QRect TemplateRectangleEditor::dragged() const {
    // Both the pixel pressed on and the one released on lie inside.
    return QRect(*m_anchor, m_reach).normalized();
}

// Mouse events are watched and then passed on, so the pane still handles them; only an arrow key
// that was used ends here.
bool TemplateRectangleEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_pane || !m_active) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            m_anchor = onPicture(press->position().toPoint());
            m_reach = *m_anchor;
            update();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_anchor) {
            m_reach = onPicture(static_cast<QMouseEvent*>(event)->position().toPoint());
            update();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_anchor && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_reach = onPicture(static_cast<QMouseEvent*>(event)->position().toPoint());
            // Taken before the anchor is cleared, since dragged() reads it.
            const QRect rect = dragged();
            m_anchor.reset();
            update();
            // A click, or a drag too short for a template, leaves it as it is.
            if (rect.width() >= LeastTemplateSide && rect.height() >= LeastTemplateSide) {
                m_choice.setOwnRegion({rect.x(), rect.y(), rect.width(), rect.height()});
            }
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (keyPress(key->key(), key->modifiers())) {
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    // The rectangle in use is painted only while the pane has the focus, so gaining or losing it
    // needs a repaint.
    case QEvent::FocusOut:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Arrows move the rectangle by 1 pixel, or by 10 with Ctrl; with Shift they change its size from
// the right and bottom edges. An arrow key counts as used even when the limits leave the rectangle
// unchanged.
bool TemplateRectangleEditor::keyPress(int key, Qt::KeyboardModifiers modifiers) {
    const int step = modifiers.testFlag(Qt::ControlModifier) ? 10 : 1;
    QPoint along;
    switch (key) {
    case Qt::Key_Left:
        along = {-step, 0};
        break;
    case Qt::Key_Right:
        along = {step, 0};
        break;
    case Qt::Key_Up:
        along = {0, -step};
        break;
    case Qt::Key_Down:
        along = {0, step};
        break;
    default:
        return false;
    }
    // Starts from the rectangle in use, so the first arrow key turns the tile into the user's own
    // rectangle.
    TemplateRegion region = m_choice.regionInUse();
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        region.width += along.x();
        region.height += along.y();
    } else {
        region.x += along.x();
        region.y += along.y();
    }
    // Fitting settles the limits: at x 320 and width 40 in a picture 360 wide, Shift+Right gives
    // width 41 and moves x to 319.
    m_choice.setOwnRegion(region);
    return true;
}

void TemplateRectangleEditor::paintEvent(QPaintEvent* /*event*/) {
    QRect shown;
    // A drag under way is shown in place of the rectangle in use, which stays unchanged until the
    // release.
    if (m_anchor) {
        shown = dragged();
    } else if (m_pane.hasFocus()) {
        const TemplateRegion region = m_choice.regionInUse();
        shown = QRect(region.x, region.y, region.width, region.height);
    }
    if (shown.isNull()) {
        return;
    }
    QPainter painter(this);
    // White dashes over black, seen on any gray.
    const QRectF edge = QRectF(shown).adjusted(0.5, 0.5, -0.5, -0.5);
    // Moved in by half a pixel, the one-pixel line covers the rectangle's outermost pixels: x 10
    // with width 8 is drawn from 10.5 to 17.5, on pixels 10 and 17.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(edge);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(edge);
}

} // namespace niteiru
