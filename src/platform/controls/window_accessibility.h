#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace niteiru {

// Makes a top-level window built straight on QWidget, as the program's forms
// are, visible to assistive technology as a frame named by the window's
// title. Qt would show it as an anonymous panel.
QAccessibleInterface* windowAccessibilityFactory(const QString& className, QObject* object);

} // namespace niteiru
