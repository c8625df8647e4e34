/*
 * Describes a list box to assistive technology as a tree of two levels, the list and its rows. The
 * factory makes the list's interface, which makes a row's interface when that row is first asked
 * for and hands out the same one afterwards. A row keeps no text or state of its own: it holds the
 * list and an index, and asks the list at every call. Rows are registered with Qt under ids, which
 * the list's interface remembers and gives up when it is destroyed.
 */
#include "window/controls/list_box_accessibility.h"

#include "window/controls/list_box.h"
#include "window/controls/qt_geometry.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace niteiru {

namespace {

// Stands for a position in the list, not for an item: when the items change, the same interface
// tells of whatever is now at its row.
class ListRowAccessible : public QAccessibleInterface {
public:
    ListRowAccessible(TListBox* list, int row) : m_list(list), m_row(row) {}

    // A row turns invalid once the list is destroyed or has shrunk to m_row items or fewer; text,
    // rect and state check this before they ask the list.
    bool isValid() const override { return m_list != nullptr && m_row < m_list->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_list != nullptr ? m_list->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_list);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override {
        if (!isValid()) {
            return {};
        }
        switch (type) {
        case QAccessible::Name:
            return m_list->itemText(m_row);
        case QAccessible::Description:
            return m_list->itemToolTip(m_row);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = toQRect(m_list->ItemRect(m_row));
        // The row's rectangle is relative to the viewport, while assistive technology expects
        // screen coordinates. With the viewport's corner at (100, 200) on the screen, a row at (0,
        // 32) is reported at (100, 232), its size unchanged.
        return QRect(m_list->viewport()->mapToGlobal(local.topLeft()), local.size());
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
        state.selected = m_row == m_list->ItemIndex();
        // The keyboard focus belongs to the list widget, so the row that counts as focused is the
        // selected one, and only while the list has the focus.
        state.focused = state.selected && m_list->hasFocus();
        const QRect shown = toQRect(m_list->ItemRect(m_row));
        // A row scrolled wholly out of the viewport is invisible; one that is partly shown still
        // counts as visible.
        state.invisible = !shown.intersects(m_list->viewport()->rect());
        state.offscreen = state.invisible;
        return state;
    }

private:
    // Becomes null by itself when the list is destroyed, which a row interface still held
    // elsewhere may outlive.
    QPointer<TListBox> m_list;
    int m_row;
};

class ListBoxAccessible : public QAccessibleWidget {
public:
    explicit ListBoxAccessible(TListBox* list) : QAccessibleWidget(list, QAccessible::List) {}

    ~ListBoxAccessible() override {
        // Row interfaces are not deleted with their parent, so each one registered here is given
        // back by its id.
        for (const auto& [row, id] : m_rowIds) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return list()->Count(); }

    QAccessibleInterface* child(int index) const override {
        // The count is checked before the remembered rows, so a row interface left from when the
        // list was longer is not handed out.
        if (index < 0 || index >= list()->Count()) {
            return nullptr;
        }
        const auto found = m_rowIds.find(index);
        if (found != m_rowIds.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        // The registry owns the row interfaces; this list keeps their ids.
        auto* row = new ListRowAccessible(list(), index);
        m_rowIds.emplace(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    // Searches only the rows handed out so far; a row that was never asked for has no interface
    // that could be passed in, and anything unknown gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [row, id] : m_rowIds) {
            if (QAccessible::accessibleInterface(id) == child) {
                return row;
            }
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // The point comes in screen coordinates and is turned into the viewport's, the reverse of
        // what a row's rect does.
        const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const int row = list()->ItemAtPos(local);
        return row >= 0 ? child(row) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        return list()->hasFocus() && list()->ItemIndex() >= 0 ? child(list()->ItemIndex())
                                                              : nullptr;
    }

private:
    TListBox* list() const { return static_cast<TListBox*>(widget()); }

    // Row index to registered id. Mutable because child, which is const in Qt's interface, fills
    // it on demand.
    mutable std::map<int, QAccessible::Id> m_rowIds;
};

} // namespace

QAccessibleInterface* listBoxAccessibilityFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("niteiru::TListBox") && object != nullptr &&
        object->isWidgetType()) {
        return new ListBoxAccessible(static_cast<TListBox*>(object)); // owned by the registry
    }
    return nullptr;
}

} // namespace niteiru
