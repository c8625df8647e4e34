#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace niteiru {

// Makes a TEdit visible to assistive technology with its text; with an
// up-down associated, as a spin button whose value is the up-down's position,
// the way a spin box of the desktop reads.
QAccessibleInterface* editAccessibilityFactory(const QString& className, QObject* object);

} // namespace niteiru
