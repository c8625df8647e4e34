#include "difference_tool_tip.h"

#include "application.h"
#include "list_box.h"
#include "picture_tool_tip.h"
#include "qt_geometry.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace niteiru {

DifferenceToolTip::DifferenceToolTip(TListBox& list, ViewSource source, QWidget& owner)
    : m_list(list), m_source(std::move(source)),
      m_window(new PictureToolTip(&owner)) { // owned by `owner`
    m_window->setObjectName(QStringLiteral("differenceToolTip"));
    // The view's tool tip events, its pointer and the list's keys come here
    // before the list sees them.
    m_list.installEventFilter(this);
    m_list.viewport()->installEventFilter(this);
    connect(m_list.verticalScrollBar(), &QScrollBar::valueChanged, this,
            &DifferenceToolTip::followScrolling);
}

void DifferenceToolTip::hide() {
    QCoreApplication::instance()->removeEventFilter(this);
    m_window->hide();
    m_row = -1;
}

bool DifferenceToolTip::showRow(int row) {
    std::optional<DifferenceView> view;
    TApplication::invokeHandler([&] { view = m_source(row); });
    if (!view) {
        hide();
        return false;
    }
    const QStringList captions = view->captions();
    m_window->setContent({{view->templateBitmap(), captions.value(0)},
                          {view->tileBitmap(), captions.value(1)},
                          {view->differenceBitmap(), captions.value(2)}},
                         view->lines());
    m_window->setAccessibleName(view->name());
    m_row = row;
    return true;
}

void DifferenceToolTip::openAtPointer(QPoint viewPosition, QPoint globalPosition) {
    m_opener = Opener::Pointer;
    m_pointer = viewPosition;
    if (showRow(m_list.ItemAtPos(viewPosition))) {
        m_window->showNearPointer(globalPosition);
        // The view sees the pointer move only while a button is down; the
        // application sees every move.
        QCoreApplication::instance()->installEventFilter(this);
    }
}

void DifferenceToolTip::openForCurrentRow() {
    m_opener = Opener::Keyboard;
    const int row = m_list.ItemIndex();
    if (!showRow(row)) {
        return;
    }
    // Level with the row where it shows, else with the nearest edge of the
    // view; beside the whole list, so that the list stays in sight.
    QWidget* view = m_list.viewport();
    QRect shown = toQRect(m_list.ItemRect(row));
    shown.moveTop(std::clamp(shown.top(), 0, std::max(0, view->height() - shown.height())));
    const int top = view->mapToGlobal(shown.topLeft()).y();
    const int left = m_list.mapToGlobal(QPoint(0, 0)).x();
    m_window->showBeside(QRect(left, top, m_list.width(), shown.height()));
}

void DifferenceToolTip::followScrolling() {
    if (!m_window->isVisible()) {
        return;
    }
    if (m_opener == Opener::Keyboard) {
        hide();
        return;
    }
    const QPoint place = m_window->pos();
    if (showRow(m_list.ItemAtPos(m_pointer))) {
        m_window->move(place);
    }
}

bool DifferenceToolTip::listKeyPress(QKeyEvent& event) {
    if (event.key() == Qt::Key_F1 && event.modifiers() == Qt::ControlModifier) {
        openForCurrentRow();
        return true;
    }
    if (!m_window->isVisible()) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return false;
    default:
        // Any other key acts on the list, and the view no longer fits it.
        hide();
        return false;
    }
}

bool DifferenceToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list.viewport()) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            openAtPointer(help->pos(), help->globalPos());
            return true;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            m_pointer = move->position().toPoint();
            if (m_window->isVisible() && m_opener == Opener::Pointer &&
                m_list.ItemAtPos(m_pointer) != m_row) {
                openAtPointer(m_pointer, move->globalPosition().toPoint());
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::Leave:
            if (m_opener == Opener::Pointer || event->type() == QEvent::MouseButtonPress) {
                hide();
            }
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == &m_list) {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Escape belongs to the open tool tip before any shortcut.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && m_window->isVisible()) {
                key->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            return listKeyPress(*static_cast<QKeyEvent*>(event));
        case QEvent::FocusOut:
            if (m_opener == Opener::Keyboard) {
                hide();
            }
            break;
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace niteiru
