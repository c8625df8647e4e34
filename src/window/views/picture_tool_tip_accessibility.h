#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace niteiru {

// Makes a PictureToolTip visible to assistive technology as a tool tip named
// by its accessible name, its lines as its description, and its pictures as
// images named by their captions.
QAccessibleInterface* pictureToolTipAccessibilityFactory(const QString& className, QObject* object);

} // namespace niteiru
