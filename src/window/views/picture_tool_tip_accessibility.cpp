#include "picture_tool_tip_accessibility.h"

#include "accessible_children.h"
#include "picture_tool_tip.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace niteiru {

namespace {

// One picture of the tool tip.
class PictureAccessible : public QAccessibleInterface {
public:
    PictureAccessible(PictureToolTip* toolTip, int index) : m_toolTip(toolTip), m_index(index) {}

    bool isValid() const override {
        return m_toolTip != nullptr && m_index < m_toolTip->pictureCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_toolTip != nullptr ? m_toolTip->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_toolTip);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name && isValid() ? m_toolTip->caption(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = m_toolTip->pictureRect(m_index);
        return {m_toolTip->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.readOnly = true;
        return state;
    }

private:
    QPointer<PictureToolTip> m_toolTip;
    int m_index;
};

class PictureToolTipAccessible : public QAccessibleWidget {
public:
    explicit PictureToolTipAccessible(PictureToolTip* toolTip)
        : QAccessibleWidget(toolTip, QAccessible::ToolTip) {}

    int childCount() const override { return toolTip()->pictureCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        return m_pictures.child(index, [&] {
            return new PictureAccessible(toolTip(), index); // owned by the registry
        });
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return m_pictures.indexOf(child);
    }

private:
    PictureToolTip* toolTip() const { return static_cast<PictureToolTip*>(widget()); }

    mutable AccessibleChildren m_pictures;
};

} // namespace

QAccessibleInterface* pictureToolTipAccessibilityFactory(const QString& className,
                                                         QObject* object) {
    if (className == QLatin1String("niteiru::PictureToolTip") && object != nullptr &&
        object->isWidgetType()) {
        // Owned by the registry.
        return new PictureToolTipAccessible(static_cast<PictureToolTip*>(object));
    }
    return nullptr;
}

} // namespace niteiru
