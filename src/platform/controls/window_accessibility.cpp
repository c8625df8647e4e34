#include "window_accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace niteiru {

QAccessibleInterface* windowAccessibilityFactory(const QString& className, QObject* object) {
    // Asked for each class from the object's own up to QObject; classes that
    // have an interface of their own have been served before QWidget's turn.
    if (className != QLatin1String("QWidget") || object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow()) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window); // owned by the registry
}

} // namespace niteiru
