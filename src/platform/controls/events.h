#pragma once

#include "application.h"
#include "geometry.h"
#include "owner_draw_state.h"

#include <functional>
#include <type_traits>

class QObject;
class QWidget;

namespace niteiru {

// A control's events are plain callables that the form binds once, by the
// names its layout gives (see event_binding.h). An event with nothing bound
// does nothing.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TDrawItemEvent =
    std::function<void(QWidget* Control, int Index, TRect Rect, TOwnerDrawState State)>;

// Calls the handler bound to `event`, if any, inside the application's
// exception handler: whatever it throws ends here, with no frame of Qt's
// between the throw and the catch, and opens the error box.
template <typename... Arguments>
void raiseEvent(const std::function<void(Arguments...)>& event,
                std::type_identity_t<Arguments>... arguments) {
    if (event) {
        TApplication::invokeHandler([&] { event(arguments...); });
    }
}

} // namespace niteiru
