#pragma once

#include "event_binding.h"
#include "events.h"

#include <QWidget>

namespace niteiru {

// A window built from a stored layout, with the events of its own creation
// and destruction. The derived form reads its layout, binds its events, then
// calls DoCreate; its destructor calls DoDestroy while its controls still exist.
class TForm : public QWidget, public EventSource {
    Q_OBJECT

public:
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

    [[nodiscard]] std::vector<EventSlot> events() override;

protected:
    explicit TForm(QWidget* parent = nullptr);

    void DoCreate() { raiseEvent(OnCreate, static_cast<QObject*>(this)); }
    void DoDestroy() { raiseEvent(OnDestroy, static_cast<QObject*>(this)); }
};

} // namespace niteiru
