#include "difference_tool_tip.h"

#include "application.h"
#include "list_box.h"
#include "modifier_keys.h"
#include "picture_tool_tip.h"
#include "qt_geometry.h"
#include "rows_drawn.h"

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
    // The view's tool tip events, its pointer, its drawings and the list's
    // keys come here before the list sees them.
    m_list.installEventFilter(this);
    m_list.viewport()->installEventFilter(this);
    followRowDrawings(m_list, *this, [this] { refresh(); });
    // The pointer's moves without a button pressed reach the view too; the
    // list itself acts only on those with the button held.
    m_list.viewport()->setMouseTracking(true);
    // Scrolling moves the rows under the pointer or away from the view at
    // once, while their drawing waits for the next paint.
    connect(m_list.verticalScrollBar(), &QScrollBar::valueChanged, this,
            &DifferenceToolTip::refresh);
}

void DifferenceToolTip::hide() {
    m_window->hide();
    m_row = -1;
}

void DifferenceToolTip::endBrowsing() {
    if (m_opener == Opener::Keyboard) {
        m_list.setCaretIndex(-1);
    }
    hide();
}

bool DifferenceToolTip::showRow(int row) {
    std::optional<DifferenceView> view;
    TApplication::invokeHandler([&] { view = m_source(row); });
    if (!view) {
        endBrowsing();
        return false;
    }
    m_window->setContent(view->content());
    m_row = row;
    return true;
}

void DifferenceToolTip::openAtPointer(QPoint viewPosition, QPoint globalPosition) {
    m_opener = Opener::Pointer;
    m_pointer = viewPosition;
    if (showRow(m_list.ItemAtPos(viewPosition))) {
        m_window->showNearPointer(globalPosition);
    }
}

void DifferenceToolTip::openForKeyboard(int row) {
    if (m_opener == Opener::Pointer) {
        hide();
    }
    m_opener = Opener::Keyboard;
    if (showRow(row)) {
        placeBesideRow(row);
    }
}

void DifferenceToolTip::placeBesideRow(int row) {
    // Beside the whole list, so that the list stays in sight.
    QWidget* view = m_list.viewport();
    QRect shown = toQRect(m_list.ItemRect(row));
    shown.moveTop(std::clamp(shown.top(), 0, std::max(0, view->height() - shown.height())));
    const int top = view->mapToGlobal(shown.topLeft()).y();
    const int left = m_list.mapToGlobal(QPoint(0, 0)).x();
    m_window->showBeside(QRect(left, top, m_list.width(), shown.height()));
}

void DifferenceToolTip::refresh() {
    if (!m_window->isVisible()) {
        return;
    }
    if (m_opener == Opener::Keyboard) {
        const int row = m_list.CaretIndex();
        if (showRow(row)) {
            placeBesideRow(row);
        }
        return;
    }
    // The row under the pointer, which scrolling may have changed; the tool
    // tip keeps its place.
    const QPoint place = m_window->pos();
    if (showRow(m_list.ItemAtPos(m_pointer))) {
        m_window->move(place);
    }
}

bool DifferenceToolTip::browseKeyPress(QKeyEvent& event) {
    if (const int row = m_list.rowAfterKey(m_list.CaretIndex(), event.key()); row >= 0) {
        m_list.setCaretIndex(row);
        if (showRow(row)) {
            placeBesideRow(row);
        }
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The selection draws the list, which shows the view of its row.
        m_list.ClickItem(m_list.CaretIndex());
        refresh();
        return true;
    case Qt::Key_Escape:
        endBrowsing();
        return true;
    default:
        if (isModifierKey(event.key())) {
            return false;
        }
        // Any other key acts on the list as it does without the view.
        endBrowsing();
        return false;
    }
}

bool DifferenceToolTip::listKeyPress(QKeyEvent& event) {
    if (event.key() == Qt::Key_F1 && event.modifiers() == Qt::ControlModifier) {
        openForKeyboard(m_window->isVisible() && m_opener == Opener::Keyboard ? m_list.CaretIndex()
                                                                              : m_list.ItemIndex());
        return true;
    }
    if (!m_window->isVisible()) {
        return false;
    }
    if (m_opener == Opener::Keyboard) {
        return browseKeyPress(event);
    }
    if (event.key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    if (!isModifierKey(event.key())) {
        // Any other key acts on the list, and the view no longer fits it.
        hide();
    }
    return false;
}

bool DifferenceToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list.viewport()) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            if (!(m_window->isVisible() && m_opener == Opener::Keyboard)) {
                openAtPointer(help->pos(), help->globalPos());
            }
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
            endBrowsing();
            break;
        case QEvent::Leave:
            if (m_opener == Opener::Pointer) {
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
            // The keys that browse belong to the open tool tip before any shortcut.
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
                endBrowsing();
            }
            break;
        case QEvent::Hide:
            endBrowsing();
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace niteiru
