#include "edit.h"

#include "edit_accessibility.h"
#include "up_down.h"

#include <QAccessible>

namespace niteiru {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(editAccessibilityFactory);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    connect(this, &QLineEdit::textChanged, this, [this] { raiseEvent(OnChange, this); });
}

std::vector<TEventSlot> TEdit::events() {
    return {{"OnChange", &OnChange}};
}

TUpDown* TEdit::associatedUpDown() const {
    return m_upDown.data();
}

void TEdit::setAssociatedUpDown(TUpDown* upDown) {
    m_upDown = upDown;
}

} // namespace niteiru
