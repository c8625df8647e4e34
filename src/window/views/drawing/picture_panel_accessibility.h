#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace niteiru {

// Makes a PicturePanel visible to assistive technology as a tool tip (as a
// canvas where it is part of a pinned view) with its name and description, its pictures as images
// named by their spoken captions, and its chart as a chart with its values as its description.
QAccessibleInterface* pictureToolTipAccessibilityFactory(const QString& className, QObject* object);

} // namespace niteiru
