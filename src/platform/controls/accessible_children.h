#pragma once

#include <QAccessible>

#include <map>

namespace niteiru {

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
