#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <map>

namespace niteiru {

// The interface of one part that a widget draws itself, such as a list's row:
// a leaf under the widget's own interface. What it is and says is the
// derived class's; `Owner` is the widget's class.
template <typename Owner> class AccessiblePart : public QAccessibleInterface {
public:
    AccessiblePart(Owner* owner, int index) : m_owner(owner), m_index(index) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_owner != nullptr ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_owner.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Null once the widget is gone.
    [[nodiscard]] Owner* owner() const { return m_owner.data(); }
    [[nodiscard]] int index() const { return m_index; }

private:
    QPointer<Owner> m_owner;
    int m_index;
};

// The interfaces of the parts that a control draws itself, such as a list's
// rows: one per index, made when first asked for, owned by the accessibility
// registry and taken out of it when the keeper goes.
class AccessibleChildren {
public:
    AccessibleChildren() = default;
    AccessibleChildren(const AccessibleChildren&) = delete;
    AccessibleChildren& operator=(const AccessibleChildren&) = delete;
    ~AccessibleChildren() {
        for (const auto& [index, id] : m_ids) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    // The interface of part `index`, made by `make()` the first time.
    template <typename Make> QAccessibleInterface* child(int index, Make make) {
        const auto found = m_ids.find(index);
        if (found != m_ids.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        QAccessibleInterface* made = make();
        m_ids.emplace(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // The index of a part's interface made here, -1 for any other.
    [[nodiscard]] int indexOf(const QAccessibleInterface* child) const {
        for (const auto& [index, id] : m_ids) {
            if (QAccessible::accessibleInterface(id) == child) {
                return index;
            }
        }
        return -1;
    }

private:
    std::map<int, QAccessible::Id> m_ids;
};

} // namespace niteiru
