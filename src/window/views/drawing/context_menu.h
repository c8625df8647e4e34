#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace niteiru {

// A context menu on a part of the window, made afresh at each opening from
// the entries that the program's features add, group by group with a line
// between groups. The right button opens it where it was pressed; the Menu
// key and Shift+F10 on the part's keyboard target open it at the place the
// part gives for the keyboard, with the first entry highlighted so that
// Return acts at once.
class ContextMenu : public QObject {
    Q_OBJECT

public:
    // Where the menu opens, in the area's coordinates, and how.
    struct Place {
        QPoint position;
        bool fromKeyboard = false;
    };
    // Adds a group's entries for a menu opened at `place`; may add none.
    using Entries = std::function<void(QMenu& menu, const Place& place)>;
    // Where a menu opened from the keyboard appears, in the area's coordinates.
    using KeyboardPlace = std::function<QPoint()>;

    // A menu on `area`, opened from the keyboard when `keyboardTarget` has
    // the focus (none: only by the right button). Both must outlive it.
    ContextMenu(QWidget& area, QWidget* keyboardTarget, KeyboardPlace keyboardPlace,
                QObject* parent = nullptr);

    // Adds a group of entries, for as long as `context` lives.
    void addEntries(QObject& context, Entries entries);

    // Opens the menu at `place`, as the right button or the keyboard would.
    void open(const Place& place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group {
        QPointer<QObject> context;
        Entries entries;
    };

    QWidget& m_area;
    QWidget* m_keyboardTarget;
    KeyboardPlace m_keyboardPlace;
    std::vector<Group> m_groups;
};

} // namespace niteiru
