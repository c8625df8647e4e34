/*
 * Raises OnClick from Qt's clicked signal, which setChecked() called from code does not emit.
 */
#include "check_box.h"

namespace niteiru {

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::clicked, this, [this] { raiseEvent(OnClick, this); });
}

std::vector<EventSlot> TCheckBox::events() {
    return {{"OnClick", &OnClick}};
}

} // namespace niteiru
