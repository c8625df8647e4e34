#pragma once

#include "event_binding.h"
#include "events.h"

#include <QCheckBox>

namespace niteiru {

// A check box whose OnClick comes after its tick has changed.
class TCheckBox : public QCheckBox, public EventSource {
    Q_OBJECT

public:
    explicit TCheckBox(QWidget* parent = nullptr);

    [[nodiscard]] bool Checked() const { return isChecked(); }

    TNotifyEvent OnClick;

    [[nodiscard]] std::vector<EventSlot> events() override;
};

} // namespace niteiru
