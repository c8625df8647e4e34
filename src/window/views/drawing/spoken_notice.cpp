#include "drawing/spoken_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace niteiru {

namespace {

class SpokenNoticeAccessible : public QAccessibleWidget {
public:
    explicit SpokenNoticeAccessible(QWidget* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}
};

} // namespace

SpokenNotice::SpokenNotice(QWidget& parent) : QWidget(&parent) {
    setObjectName(QStringLiteral("spokenNotice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Nothing to see: it stands in a corner, a pixel wide, drawing nothing.
    setGeometry(0, 0, 1, 1);
    hide();
}

void SpokenNotice::tell(const QString& sentence) {
    if (sentence.isEmpty() || sentence == accessibleName()) {
        return;
    }
    setAccessibleName(sentence);
    if (!QAccessible::isActive() || !window()->isActiveWindow()) {
        return;
    }
    // A screen reader speaks a notification as it comes to be shown.
    hide();
    show();
    raise();
}

QAccessibleInterface* spokenNoticeAccessibilityFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("niteiru::SpokenNotice") && object != nullptr &&
        object->isWidgetType()) {
        // Owned by the registry.
        return new SpokenNoticeAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace niteiru
