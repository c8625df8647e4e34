#include "edit.h"

#include "application.h"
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
    connect(this, &QLineEdit::textChanged, this,
            [this] { TApplication::invokeHandler([this] { emit OnChange(this); }); });
}

TUpDown* TEdit::associatedUpDown() const {
    return m_upDown.data();
}

void TEdit::setAssociatedUpDown(TUpDown* upDown) {
    m_upDown = upDown;
}

} // namespace niteiru
