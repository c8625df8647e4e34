/*
 * Builds a new popup menu at each opening from callbacks registered in groups. The event filter,
 * installed on the area and on the keyboard target, turns a context menu event or key press into a
 * position in the area's coordinates and passes it to open(). That runs the groups in the order
 * they were added, so callers register entries before the first opening that should show them.
 */
#include "drawing/context_menu.h"

#include "application.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace niteiru {

ContextMenu::ContextMenu(QWidget& area, QWidget* keyboardTarget, KeyboardPlace keyboardPlace,
                         QObject* parent)
    : QObject(parent), m_area(area), m_keyboardTarget(keyboardTarget),
      m_keyboardPlace(std::move(keyboardPlace)) {
    m_area.installEventFilter(this);
    if (m_keyboardTarget != nullptr && m_keyboardTarget != &m_area) {
        m_keyboardTarget->installEventFilter(this);
    }
}

void ContextMenu::addEntries(QObject& context, Entries entries) {
    m_groups.push_back({&context, std::move(entries)});
}

void ContextMenu::open(const Place& place) {
    auto* menu = new QMenu(&m_area); // deletes itself once closed
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The QPointer turns null when its context is destroyed, so the group goes before its callback
    // could run.
    std::erase_if(m_groups, [](const Group& group) { return group.context.isNull(); });
    for (const Group& group : m_groups) {
        // With three groups of which the second adds nothing, the line after the first still ends
        // the menu, so the third gets no second one.
        if (!menu->isEmpty() && !menu->actions().back()->isSeparator()) {
            menu->addSeparator();
        }
        // An entry that cannot be made is reported and leaves the others.
        TApplication::invokeHandler([&] { group.entries(*menu, place); });
    }
    if (!menu->isEmpty() && menu->actions().back()->isSeparator()) {
        menu->removeAction(menu->actions().back());
    }
    // A menu that never pops up is never closed, so WA_DeleteOnClose would not free it.
    if (menu->isEmpty()) {
        menu->deleteLater();
        return;
    }
    menu->popup(m_area.mapToGlobal(place.position));
    if (place.fromKeyboard) {
        const QList<QAction*> entries = menu->actions();
        const auto first = std::find_if(entries.begin(), entries.end(), [](const QAction* entry) {
            return !entry->isSeparator() && entry->isEnabled();
        });
        if (first != entries.end()) {
            menu->setActiveAction(*first);
        }
    }
}

bool ContextMenu::eventFilter(QObject* watched, QEvent* event) {
    const bool onArea = watched == &m_area;
    const bool onKeyboardTarget = m_keyboardTarget != nullptr && watched == m_keyboardTarget;
    if (!onArea && !onKeyboardTarget) {
        return false;
    }
    if (event->type() == QEvent::ContextMenu) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
            if (!onKeyboardTarget) {
                return false;
            }
            open({m_keyboardPlace(), true});
        } else {
            // The event may come from the keyboard target, whose own coordinates differ, hence the
            // way through global ones.
            open({m_area.mapFromGlobal(menuEvent->globalPos()), false});
        }
        return true;
    }
    if (onKeyboardTarget && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Equality, not a bit test: Ctrl+Shift+F10 passes through.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            open({m_keyboardPlace(), true});
            return true;
        }
    }
    return false;
}

} // namespace niteiru
