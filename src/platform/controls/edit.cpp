/*
 * Raises OnChange from textChanged, which setText() triggers as well as typing, and keeps a
 * guarded pointer that turns null when the up-down is destroyed.
 */
#include "edit.h"

#include "up_down.h"

namespace niteiru {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { raiseEvent(OnChange, this); });
}

std::vector<EventSlot> TEdit::events() {
    return {{"OnChange", &OnChange}};
}

TUpDown* TEdit::associatedUpDown() const {
    return m_upDown.data();
}

void TEdit::setAssociatedUpDown(TUpDown* upDown) {
    m_upDown = upDown;
}

} // namespace niteiru
