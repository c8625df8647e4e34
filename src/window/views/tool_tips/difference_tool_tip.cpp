#include "tool_tips/difference_tool_tip.h"

#include "contents/difference_view.h"
#include "drawing/modifier_keys.h"
#include "drawing/picture_panel.h"
#include "feed/view_feed.h"
#include "list_box.h"
#include "pinned/pinned_views.h"
#include "qt_geometry.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace niteiru {

DifferenceToolTip::DifferenceToolTip(TListBox& list, ViewFeed& feed, QWidget& owner)
    : ViewToolTip(feed, owner, QStringLiteral("differenceToolTip")), m_list(list),
      m_followLater(new QTimer(this)) { // owned by this
    // The view's tool tip events, its pointer and the list's keys come here
    // before the list sees them.
    m_list.installEventFilter(this);
    m_list.viewport()->installEventFilter(this);
    // The pointer's moves without a button pressed reach the view too; the
    // list itself acts only on those with the button held.
    m_list.viewport()->setMouseTracking(true);
    // Scrolling moves the rows under the pointer or away from the view at
    // once, while their drawing waits for the next paint.
    connect(m_list.verticalScrollBar(), &QScrollBar::valueChanged, this,
            &DifferenceToolTip::followScrolling);
    // A pause in the pointer's way to the tool tip ends its way there.
    m_followLater->setSingleShot(true);
    m_followLater->setInterval(400);
    connect(m_followLater, &QTimer::timeout, this, [this] {
        if (window().isVisible() && m_opener == Opener::pointer && !pointerOnToolTip() &&
            m_list.ItemAtPos(m_pointer) != m_row) {
            openAtPointer(m_pointer, m_globalPointer);
        }
    });
}

void DifferenceToolTip::pinAt(PinnedViews& pins, QPoint place) {
    pins.pinRow(m_row, place);
}

void DifferenceToolTip::pointerMoved(QPoint viewPosition, QPoint globalPosition) {
    const QPoint from = m_globalPointer;
    m_pointer = viewPosition;
    m_globalPointer = globalPosition;
    if (!window().isVisible() || m_opener != Opener::pointer ||
        m_list.ItemAtPos(m_pointer) == m_row) {
        return;
    }
    if (headsForToolTip(from, globalPosition)) {
        m_followLater->start();
        return;
    }
    m_followLater->stop();
    openAtPointer(m_pointer, globalPosition);
}

bool DifferenceToolTip::browsing() const {
    return window().isVisible() && m_opener == Opener::keyboard;
}

void DifferenceToolTip::close() {
    m_followLater->stop();
    if (m_opener == Opener::keyboard) {
        m_list.setCaretIndex(-1);
    }
    ViewToolTip::close();
    m_row = -1;
}

bool DifferenceToolTip::showRow(int row) {
    const bool shown = showContent([&]() -> std::optional<PicturePanel::Content> {
        std::optional<RowFacts> facts = feed().rowFacts(row, ViewFeed::PassScores::included);
        if (!facts) {
            return std::nullopt;
        }
        return DifferenceView(std::move(*facts)).content();
    });
    if (shown) {
        m_row = row;
    }
    return shown;
}

void DifferenceToolTip::openAtPointer(QPoint viewPosition, QPoint globalPosition) {
    m_opener = Opener::pointer;
    m_pointer = viewPosition;
    m_globalPointer = globalPosition;
    if (showRow(m_list.ItemAtPos(viewPosition))) {
        window().showNearPointer(globalPosition, keptClear());
    }
}

void DifferenceToolTip::openForKeyboard(int row) {
    if (m_opener == Opener::pointer) {
        close();
    }
    m_opener = Opener::keyboard;
    // The row comes into view, with the focus rectangle, before the view
    // opens beside it.
    m_list.ensureVisible(row);
    m_list.Repaint();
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
    window().showBeside(QRect(left, top, m_list.width(), shown.height()), keptClear());
}

void DifferenceToolTip::refresh() {
    if (m_opener == Opener::keyboard) {
        const int row = m_list.CaretIndex();
        if (showRow(row)) {
            placeBesideRow(row);
        }
        return;
    }
    // The row under the pointer, which scrolling may have changed; the tool
    // tip stays where it opened, as far as its size allows.
    showRow(m_list.ItemAtPos(m_pointer));
}

void DifferenceToolTip::followScrolling() {
    if (window().isVisible()) {
        refresh();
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
    if (event.key() == PinKey && event.modifiers() == Qt::NoModifier) {
        pin();
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The selection changes the views' inputs, and the view follows.
        m_list.ClickItem(m_list.CaretIndex());
        refresh();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        if (isModifierKey(event.key())) {
            return false;
        }
        // Any other key acts on the list as it does without the view.
        close();
        return false;
    }
}

bool DifferenceToolTip::listKeyPress(QKeyEvent& event) {
    if (event.key() == Qt::Key_F1 && event.modifiers() == Qt::ControlModifier) {
        openForKeyboard(browsing() ? m_list.CaretIndex() : m_list.ItemIndex());
        return true;
    }
    if (!window().isVisible()) {
        return false;
    }
    if (m_opener == Opener::keyboard) {
        return browseKeyPress(event);
    }
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (!isModifierKey(event.key())) {
        // Any other key acts on the list, and the view no longer fits it.
        close();
    }
    return false;
}

bool DifferenceToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list.viewport()) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            // Open, it follows the pointer's moves, and waits for the
            // pointer on its way to it.
            if (!window().isVisible()) {
                openAtPointer(help->pos(), help->globalPos());
            }
            return true;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            pointerMoved(move->position().toPoint(), move->globalPosition().toPoint());
            break;
        }
        case QEvent::MouseButtonPress:
            close();
            break;
        case QEvent::Leave:
            // Onto the tool tip, the pointer's way to pin it ends there.
            if (m_opener == Opener::pointer && !pointerOnToolTip()) {
                close();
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
            if (key->key() == Qt::Key_Escape && window().isVisible()) {
                key->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            return listKeyPress(*static_cast<QKeyEvent*>(event));
        case QEvent::FocusOut:
            if (m_opener == Opener::keyboard) {
                close();
            }
            break;
        case QEvent::Hide:
            close();
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace niteiru
