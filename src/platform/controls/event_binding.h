#pragma once

#include "events.h"

#include <QString>

#include <map>
#include <variant>
#include <vector>

class QWidget;

namespace niteiru {

// A handler of either kind of event; the alternatives stand in the order of
// EventSlot's, so that a handler fits a slot of the same index.
using Handler = std::variant<TNotifyEvent, TDrawItemEvent>;

// One event of a control, as the layout names it, and where its handler goes.
struct EventSlot {
    const char* name;
    std::variant<TNotifyEvent*, TDrawItemEvent*> handler;
};

// A control or form whose events a layout can bind.
class EventSource {
public:
    // Every event it has; the slots stay valid as long as it does.
    [[nodiscard]] virtual std::vector<EventSlot> events() = 0;

protected:
    ~EventSource() = default;
};

// The handlers that a form offers its layout, by name.
class HandlerTable {
public:
    template <typename Form>
    void add(const QString& name, Form* form, void (Form::*handler)(QObject*)) {
        m_handlers.insert_or_assign(
            name, TNotifyEvent([form, handler](QObject* sender) { (form->*handler)(sender); }));
    }

    template <typename Form>
    void add(const QString& name, Form* form,
             void (Form::*handler)(QWidget*, int, TRect, TOwnerDrawState)) {
        m_handlers.insert_or_assign(
            name, TDrawItemEvent([form, handler](QWidget* control, int index, TRect rect,
                                                 TOwnerDrawState state) {
                (form->*handler)(control, index, rect, state);
            }));
    }

    // The handler of that name; null when the form has none.
    [[nodiscard]] const Handler* find(const QString& name) const;

private:
    std::map<QString, Handler> m_handlers;
};

// Binds every event that the layout names on `form` and on each control in
// it to the handler of that name. The layout names a handler in a property of
// the control that bears the event's name, as OnClick = "ListBox1Click".
// Throws EReadError, binding nothing, when a name matches no handler of the
// event's kind, or a control has no event of the property's name.
void bindEvents(QWidget& form, const HandlerTable& handlers);

} // namespace niteiru
