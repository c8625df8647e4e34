/*
 * Presents a TListBox to assistive technology as a list whose children stand for its rows, and
 * sends the events about selection, focus and row names. Changes of the current row are gathered
 * into one queued call, while changed names are found by comparing the texts of the rows in view
 * with a map of the names last known. The list's interface owns that map, and both reading a row's
 * name and checking the drawn rows fill it. The announcing functions reach the interface through
 * accessibleOf, which gives null while nothing listens.
 */
#include "list_box_accessibility.h"

#include "accessible_children.h"
#include "application.h"
#include "list_box.h"
#include "qt_geometry.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>

#include <map>
#include <utility>

namespace niteiru {

namespace {

// The name by which assistive technology last knew each row: the name it was
// given, or the row's text when the row was last in view while it listened.
using KnownNames = std::map<int, QString>;

class ListRowAccessible : public AccessiblePart<TListBox> {
public:
    // `knownNames` belongs to the list's interface, which outlives its rows.
    ListRowAccessible(TListBox* list, int row, KnownNames& knownNames)
        : AccessiblePart(list, row), m_knownNames(&knownNames) {}

    // A row object can outlast its row: when the count falls to 5, the object for row 5 becomes
    // invalid, and the other methods check this before they ask the list.
    bool isValid() const override { return owner() != nullptr && index() < owner()->Count(); }

    QString text(QAccessible::Text type) const override {
        if (!isValid()) {
            return {};
        }
        switch (type) {
        case QAccessible::Name: {
            // A name handed out is noted as known, or the next paint would announce a name that
            // has just been read.
            QString name = owner()->itemText(index());
            (*m_knownNames)[index()] = name;
            return name;
        }
        case QAccessible::Description:
            return owner()->itemDescription(index());
        default:
            return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = toQRect(owner()->ItemRect(index()));
        // ItemRect is relative to the viewport, which lies inside the list's frame, so the
        // viewport does the mapping and not the list.
        return QRect(owner()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = index() == owner()->ItemIndex();
        // The same condition decides in TListBox::drawRow whether the focus rectangle is drawn;
        // the two must agree.
        state.focused = index() == owner()->CaretIndex() && owner()->hasFocus();
        const QRect shown = toQRect(owner()->ItemRect(index()));
        // A row that is only partly in view still counts as visible.
        state.invisible = !shown.intersects(owner()->viewport()->rect());
        state.offscreen = state.invisible;
        return state;
    }

private:
    KnownNames* m_knownNames;
};

class ListBoxAccessible : public QAccessibleWidget {
public:
    explicit ListBoxAccessible(TListBox* list) : QAccessibleWidget(list, QAccessible::List) {}

    int childCount() const override { return list()->Count(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= list()->Count()) {
            return nullptr;
        }
        return m_rows.child(index, [&] {
            return new ListRowAccessible(list(), index, m_knownNames); // owned by the registry
        });
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return m_rows.indexOf(child);
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const int row = list()->ItemAtPos(local);
        return row >= 0 ? child(row) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        return list()->hasFocus() && list()->CaretIndex() >= 0 ? child(list()->CaretIndex())
                                                               : nullptr;
    }

    void queueCurrentRowAnnouncement(CurrentRowChange change) {
        // A selection stays noted when a focus change follows before the queued call runs; that
        // one call then sends both events.
        m_selectionToAnnounce = m_selectionToAnnounce || change == CurrentRowChange::selected;
        if (m_announcementQueued) {
            return;
        }
        m_announcementQueued = true;
        // The list is the context: the call is dropped if the list, and with
        // it this interface, goes first.
        QMetaObject::invokeMethod(
            list(),
            [view = list()] {
                // The interface is looked up again when the call runs, so no pointer to it is kept
                // while the call waits.
                auto* self =
                    dynamic_cast<ListBoxAccessible*>(QAccessible::queryAccessibleInterface(view));
                if (self != nullptr) {
                    self->announceCurrentRow();
                }
            },
            Qt::QueuedConnection);
    }

    void announceChangedRowNames() {
        TListBox& view = *list();
        const int viewHeight = view.viewport()->height();
        // These are the rows that paintEvent draws, including one cut off at the bottom.
        for (int row = view.TopIndex(); row < view.Count() && view.ItemRect(row).Top < viewHeight;
             ++row) {
            QString name = view.itemText(row);
            // A row met for the first time is stored without an event. If row 3 is known as "A"
            // and now reads "B", the map takes "B" and a single event follows.
            const auto [known, isNew] = m_knownNames.try_emplace(row, name);
            if (isNew || known->second == name) {
                continue;
            }
            // The new name is stored before the event goes out, so a paint that follows does not
            // announce it again.
            known->second = std::move(name);
            QAccessibleEvent changed(&view, QAccessible::NameChanged);
            changed.setChild(row);
            QAccessible::updateAccessibility(&changed);
        }
    }

private:
    // The cast holds because the constructor takes nothing but a TListBox.
    TListBox* list() const { return static_cast<TListBox*>(widget()); }

    void announceCurrentRow() {
        // Both flags are reset before any event is sent, so a change made in response queues a
        // call of its own.
        m_announcementQueued = false;
        const bool selected = std::exchange(m_selectionToAnnounce, false);
        // Listening may have stopped since the call was queued.
        if (!QAccessible::isActive()) {
            return;
        }
        // A cleared selection has no row to name, so it sends no selection event.
        if (selected && list()->ItemIndex() >= 0) {
            QAccessibleEvent selection(list(), QAccessible::Selection);
            selection.setChild(list()->ItemIndex());
            QAccessible::updateAccessibility(&selection);
        }
        if (list()->hasFocus() && list()->CaretIndex() >= 0) {
            QAccessibleEvent focus(list(), QAccessible::Focus);
            focus.setChild(list()->CaretIndex());
            QAccessible::updateAccessibility(&focus);
        }
    }

    mutable AccessibleChildren m_rows;
    // Filled by the rows as they are read, hence mutable.
    mutable KnownNames m_knownNames;
    // True from the queueing of a call until that call starts, which keeps at most one waiting.
    bool m_announcementQueued = false;
    bool m_selectionToAnnounce = false;
};

ListBoxAccessible* accessibleOf(TListBox& list) {
    // Asking for the interface would create it, so this test spares lists that work when nothing
    // listens.
    if (!QAccessible::isActive()) {
        return nullptr;
    }
    return dynamic_cast<ListBoxAccessible*>(QAccessible::queryAccessibleInterface(&list));
}

// Rows drawn before assistive technology listened were never checked for
// changes; those in view are taken as known from the moment it starts.
class ListeningStart : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (!active) {
            return;
        }
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            if (auto* list = qobject_cast<TListBox*>(widget)) {
                // For a list with no known names yet, this pass fills the map and announces
                // nothing.
                announceChangedRowNames(*list);
            }
        }
    }
};

} // namespace

QAccessibleInterface* listBoxAccessibilityFactory(const QString& className, QObject* object) {
    // Qt also asks with the names of base classes, so a class derived from TListBox is served here
    // unless its own name was matched earlier. A null result lets the search go on.
    if (className == QLatin1String("niteiru::TListBox") && object != nullptr &&
        object->isWidgetType()) {
        return new ListBoxAccessible(static_cast<TListBox*>(object)); // owned by the registry
    }
    return nullptr;
}

void followListeningStart() {
    // Qt keeps the pointer it is given, so the observer has to live as long as the program.
    static ListeningStart listeningStart;
    QAccessible::installActivationObserver(&listeningStart);
}

void announceCurrentRow(TListBox& list, CurrentRowChange change) {
    if (ListBoxAccessible* accessible = accessibleOf(list)) {
        accessible->queueCurrentRowAnnouncement(change);
    }
}

void announceChangedRowNames(TListBox& list) {
    if (ListBoxAccessible* accessible = accessibleOf(list)) {
        // This runs during painting, so a failure ends in invokeHandler instead of passing up
        // through Qt.
        TApplication::invokeHandler([accessible] { accessible->announceChangedRowNames(); });
    }
}

} // namespace niteiru
