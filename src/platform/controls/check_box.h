#pragma once

#include "event_binding.h"
#include "events.h"

#include <QCheckBox>

namespace niteiru {

// A check box whose OnClick comes after its tick has changed.
class TCheckBox : public QCheckBox, public TEventSource {
    Q_OBJECT

public:
    explicit TCheckBox(QWidget* parent = nullptr);

    [[nodiscard]] bool Checked() const { return isChecked(); }

    TNotifyEvent OnClick;

    [[nodiscard]] std::vector<TEventSlot> events() override;
};

} // namespace niteiru
