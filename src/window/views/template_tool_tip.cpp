/*
 * Opens and closes the template's tool tip from two sources of events. The picture's own events
 * serve the pointer; the window-wide action serves the keyboard, and for as long as a tool tip
 * opened that way stays up, this object also filters the events of the whole application.
 * `m_byKeyboard` tells the two ways apart, and `close` ends both, taking the application's filter
 * away again.
 */
#include "template_tool_tip.h"

#include "modifier_keys.h"
#include "picture_tool_tip.h"
#include "pinned_views.h"
#include "template_view.h"
#include "view_feed.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>

namespace niteiru {

TemplateToolTip::TemplateToolTip(QWidget& picture, ViewFeed& feed, QWidget& owner)
    : ViewToolTip(feed, owner, QStringLiteral("templateToolTip")), m_picture(picture) {
    m_picture.installEventFilter(this);
    auto* open = new QAction(this); // owned by this
    open->setObjectName(QStringLiteral("showTheTemplate"));
    open->setShortcut(QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_F1));
    open->setShortcutContext(Qt::WindowShortcut);
    owner.addAction(open);
    connect(open, &QAction::triggered, this, &TemplateToolTip::openFromTheKeyboard);
}

bool TemplateToolTip::showView() {
    // The facts are fetched from the feed at each call, so a refresh never shows an earlier table;
    // no facts mean no content and a false result.
    return showContent([this]() -> std::optional<PictureToolTip::Content> {
        std::optional<TableFacts> facts = feed().tableFacts();
        if (!facts) {
            return std::nullopt;
        }
        return TemplateView(std::move(*facts)).content();
    });
}

void TemplateToolTip::refresh() {
    showView();
}

void TemplateToolTip::pinAt(PinnedViews& pins, QPoint place) {
    pins.pinTemplate(place);
}

QString TemplateToolTip::pinHint() const {
    return m_byKeyboard ? tr("Press P to pin this view, or A to see every tile across the passes.")
                        : ViewToolTip::pinHint();
}

void TemplateToolTip::openFromTheKeyboard() {
    // Before its content is made, which tells the keyboard's keys.
    m_byKeyboard = true;
    // With nothing to show, the flag goes back, or the pointer's next tool tip would be refused
    // and the hint would name the wrong keys.
    if (!showView()) {
        m_byKeyboard = false;
        return;
    }
    const QRect picture(m_picture.mapToGlobal(QPoint(0, 0)), m_picture.size());
    window().showBeside(picture);
    // The keys, clicks and focus of the whole window end it.
    QCoreApplication::instance()->installEventFilter(this);
}

// The flag goes down with the filter, so the two stay in step. Every way of closing has to come
// through here, or the filter would go on taking the application's keys.
void TemplateToolTip::close() {
    if (m_byKeyboard) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_byKeyboard = false;
    }
    ViewToolTip::close();
}

// Returning true ends an event here; returning false lets it reach its receiver, so a click or an
// ordinary key that closes the tool tip still does its usual work.
bool TemplateToolTip::eventFilter(QObject* watched, QEvent* event) {
    // A click on the tool tip pins it, before the click could close it.
    if (m_byKeyboard && watched != &m_picture && watched != &window()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* press = static_cast<QKeyEvent*>(event);
            const int key = press->key();
            // A modifier pressed alone does not close the tool tip.
            if (isModifierKey(key)) {
                break;
            }
            // With a modifier held, as in Ctrl+P, or with no pins set, P and A are like other keys
            // and only close the tool tip.
            if (press->modifiers() == Qt::NoModifier && pins() != nullptr) {
                if (key == PinKey) {
                    pin();
                    return true;
                }
                if (key == Qt::Key_A) {
                    close();
                    pins()->showEveryTile();
                    return true;
                }
            }
            close();
            return key == Qt::Key_Escape;
        }
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
            close();
            break;
        default:
            break;
        }
        return false;
    }
    if (watched != &m_picture) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ToolTip:
        // Resting the pointer on the picture does not move a tool tip the keyboard opened, but the
        // event still counts as handled.
        if (!m_byKeyboard && showView()) {
            window().showNearPointer(static_cast<QHelpEvent*>(event)->globalPos());
        }
        return true;
    case QEvent::Leave:
        // Onto the tool tip, the pointer's way to pin it ends there.
        if (!pointerOnToolTip()) {
            close();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        close();
        break;
    default:
        break;
    }
    return false;
}

} // namespace niteiru
