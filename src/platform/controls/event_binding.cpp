/*
 * Connects the handlers that a layout names to the event slots of the form and its controls.
 * Dynamic properties that begin with "On" give the event and the handler's name; each is matched
 * to a declared slot and to an entry of the handler table, and the pairs are gathered in one list
 * before the slots are written. The layout must therefore be loaded and the table filled before
 * bindEvents runs.
 */
#include "event_binding.h"

#include "errors.h"

#include <QByteArray>
#include <QWidget>

#include <algorithm>
#include <type_traits>

namespace niteiru {

namespace {

[[noreturn]] void refuse(const QWidget& control, const QString& event, const QString& why) {
    throw EReadError(
        QStringLiteral("%1.%2: %3").arg(control.objectName(), event, why).toStdString());
}

struct Binding {
    EventSlot slot;
    Handler handler;
};

// The bindings that the layout asks of one control.
void collectBindings(QWidget& control, const HandlerTable& handlers,
                     std::vector<Binding>& bindings) {
    // A widget that is no EventSource declares no events, so a property beginning with "On" is
    // refused on it.
    auto* source = dynamic_cast<EventSource*>(&control);
    const std::vector<EventSlot> declared =
        source != nullptr ? source->events() : std::vector<EventSlot>{};
    for (const QByteArray& property : control.dynamicPropertyNames()) {
        if (!property.startsWith("On")) {
            continue;
        }
        const QString event = QString::fromLatin1(property);
        const QString name = control.property(property.constData()).toString();
        const auto slot = std::find_if(declared.begin(), declared.end(),
                                       [&](const EventSlot& s) { return property == s.name; });
        if (slot == declared.end()) {
            refuse(control, event, QStringLiteral("the control has no such event"));
        }
        const Handler* handler = handlers.find(name);
        // Equal indexes mean the same kind of event, 0 for TNotifyEvent and 1 for TDrawItemEvent;
        // a handler of the other kind is refused just like a missing one.
        if (handler == nullptr || handler->index() != slot->handler.index()) {
            refuse(control, event, QStringLiteral("the form has no handler %1 for it").arg(name));
        }
        bindings.push_back({*slot, *handler});
    }
}

} // namespace

const Handler* HandlerTable::find(const QString& name) const {
    const auto found = m_handlers.find(name);
    return found == m_handlers.end() ? nullptr : &found->second;
}

void bindEvents(QWidget& form, const HandlerTable& handlers) {
    // Everything is checked before anything is bound, so that a layout with a
    // fault leaves no control half bound.
    std::vector<Binding> bindings;
    // findChildren() searches every depth but leaves out the form itself, which is why the form is
    // collected separately.
    collectBindings(form, handlers, bindings);
    for (QWidget* control : form.findChildren<QWidget*>()) {
        collectBindings(*control, handlers, bindings);
    }
    for (Binding& binding : bindings) {
        // The slot's pointer type selects the alternative to take; std::get finds it there because
        // the indexes were compared when the pair was collected.
        std::visit(
            [&binding](auto* target) {
                using Event = std::remove_pointer_t<decltype(target)>;
                *target = std::get<Event>(std::move(binding.handler));
            },
            binding.slot.handler);
    }
}

} // namespace niteiru
