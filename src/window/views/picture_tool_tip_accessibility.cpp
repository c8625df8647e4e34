/*
 * Presents a tool tip to assistive technology as a small tree: the factory wraps the widget, and
 * its children are the pictures followed by the chart, if there is one. Parts read their texts and
 * places from the tool tip when asked, so they follow its present content.
 */
#include "picture_tool_tip_accessibility.h"

#include "accessible_children.h"
#include "picture_tool_tip.h"

#include <QAccessibleWidget>

namespace niteiru {

namespace {

// The number of parts of a tool tip: its pictures, then its chart if any.
int partCount(const PictureToolTip& toolTip) {
    return toolTip.pictureCount() + (toolTip.chart() != nullptr ? 1 : 0);
}

// One part of the tool tip: a picture, or the chart after the pictures.
class PartAccessible : public AccessiblePart<PictureToolTip> {
public:
    using AccessiblePart::AccessiblePart;

    // A client may still hold a part after the content has changed: with two pictures and no chart
    // left, index 2 is no longer valid.
    bool isValid() const override { return owner() != nullptr && index() < partCount(*owner()); }

    QString text(QAccessible::Text type) const override {
        if (!isValid()) {
            return {};
        }
        if (!isChart()) {
            // A picture answers with a name alone; its other texts are empty.
            return type == QAccessible::Name ? owner()->spokenCaption(index()) : QString();
        }
        switch (type) {
        case QAccessible::Name:
            return owner()->chart()->name();
        case QAccessible::Description:
            return owner()->chart()->description();
        default:
            return {};
        }
    }
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = isChart() ? owner()->chartRect() : owner()->pictureRect(index());
        // Accessible rectangles are in screen coordinates, while the tool tip gives its own.
        return {owner()->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override {
        // The validity check has to come first, because isChart() dereferences the owner.
        return isValid() && isChart() ? QAccessible::Chart : QAccessible::Graphic;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.readOnly = true;
        return state;
    }

private:
    // The chart's index equals the number of pictures: with two pictures, 0 and 1 are pictures and
    // 2 is the chart. Call it only on a valid part.
    [[nodiscard]] bool isChart() const { return index() >= owner()->pictureCount(); }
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
    // The cast holds because the constructor accepts nothing but a PictureToolTip.
    PictureToolTip* toolTip() const { return static_cast<PictureToolTip*>(widget()); }

    mutable AccessibleChildren m_pictures;
};

} // namespace

QAccessibleInterface* pictureToolTipAccessibilityFactory(const QString& className,
                                                         QObject* object) {
    // The name has to match the class with its namespace, and it is what justifies the downcast
    // below.
    if (className == QLatin1String("niteiru::PictureToolTip") && object != nullptr &&
        object->isWidgetType()) {
        // Owned by the registry.
        return new PictureToolTipAccessible(static_cast<PictureToolTip*>(object));
    }
    // Null tells Qt that this factory does not serve the class, so that it looks further.
    return nullptr;
}

} // namespace niteiru
