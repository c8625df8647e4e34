#pragma once

#include "event_binding.h"
#include "events.h"

#include <QLineEdit>
#include <QPointer>

namespace niteiru {

class TUpDown;

// A one-line text field that reports every change of its text.
class TEdit : public QLineEdit, public EventSource {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    // The text changed, by whatever means.
    TNotifyEvent OnChange;

    [[nodiscard]] std::vector<EventSlot> events() override;

    // The up-down that steps the number this edit shows, null when none does.
    // The up-down sets it when it is associated with this edit; together they
    // are one spin button to assistive technology.
    [[nodiscard]] TUpDown* associatedUpDown() const;
    void setAssociatedUpDown(TUpDown* upDown);

private:
    QPointer<TUpDown> m_upDown;
};

} // namespace niteiru
