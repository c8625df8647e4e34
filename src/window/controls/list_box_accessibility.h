#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace niteiru {

// Makes a TListBox visible to assistive technology as a list whose items are
// its rows, each named by the list's item text.
QAccessibleInterface* listBoxAccessibilityFactory(const QString& className, QObject* object);

} // namespace niteiru
