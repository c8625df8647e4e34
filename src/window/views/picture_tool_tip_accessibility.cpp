#include "picture_tool_tip_accessibility.h"

#include "accessible_children.h"
#include "picture_tool_tip.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace niteiru {

namespace {

// The number of parts of a tool tip: its pictures, then its chart if any.
int partCount(const PictureToolTip& toolTip) {
    return toolTip.pictureCount() + (toolTip.chart() != nullptr ? 1 : 0);
}

// One part of the tool tip: a picture, or the chart after the pictures.
class PartAccessible : public QAccessibleInterface {
public:
    PartAccessible(PictureToolTip* toolTip, int index) : m_toolTip(toolTip), m_index(index) {}

    bool isValid() const override {
        return m_toolTip != nullptr && m_index < partCount(*m_toolTip);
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
        if (!isValid()) {
            return {};
        }
        if (!isChart()) {
            return type == QAccessible::Name ? m_toolTip->spokenCaption(m_index) : QString();
        }
        switch (type) {
        case QAccessible::Name:
            return m_toolTip->chart()->name();
        case QAccessible::Description:
            return m_toolTip->chart()->description();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = isChart() ? m_toolTip->chartRect() : m_toolTip->pictureRect(m_index);
        return {m_toolTip->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override {
        return isValid() && isChart() ? QAccessible::Chart : QAccessible::Graphic;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.readOnly = true;
        return state;
    }

private:
    [[nodiscard]] bool isChart() const { return m_index >= m_toolTip->pictureCount(); }

    QPointer<PictureToolTip> m_toolTip;
    int m_index;
};

class PictureToolTipAccessible : public QAccessibleWidget {
public:
    explicit PictureToolTipAccessible(PictureToolTip* toolTip)
        : QAccessibleWidget(toolTip, QAccessible::ToolTip) {}

    int childCount() const override { return partCount(*toolTip()); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        return m_pictures.child(index, [&] {
            return new PartAccessible(toolTip(), index); // owned by the registry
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
