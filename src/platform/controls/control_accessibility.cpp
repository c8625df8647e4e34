/*
 * Registers the interface factories for windows, lists and edits with Qt, which asks the last
 * installed first, then calls followListeningStart().
 */
#include "control_accessibility.h"

#include "edit_accessibility.h"
#include "list_box_accessibility.h"
#include "window_accessibility.h"

#include <QAccessible>

namespace niteiru {

void installControlAccessibility() {
    QAccessible::installFactory(windowAccessibilityFactory);
    QAccessible::installFactory(listBoxAccessibilityFactory);
    QAccessible::installFactory(editAccessibilityFactory);
    followListeningStart();
}

} // namespace niteiru
