#pragma once

#include <QWidget>

class QAccessibleInterface;

namespace niteiru {

// What a window tells a screen reader as it happens, such as a count that a
// key has changed: a widget of no size that assistive technology knows as a
// notification, shown anew with each sentence, which a screen reader speaks
// as it appears. A control's own name or description changing is not
// spoken while it has the focus; this is.
class SpokenNotice : public QWidget {
    Q_OBJECT

public:
    explicit SpokenNotice(QWidget& parent);

    // Tells `sentence`, while the notice's window is the active one and
    // assistive technology listens; nothing for an empty sentence or the
    // one told last.
    void tell(const QString& sentence);
};

// Makes a SpokenNotice a notification to assistive technology.
QAccessibleInterface* spokenNoticeAccessibilityFactory(const QString& className, QObject* object);

} // namespace niteiru
