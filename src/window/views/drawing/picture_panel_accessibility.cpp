/*
 * Presents a PicturePanel to assistive technology as one flat list of children: the pictures, then
 * the chart if there is one, then one child for each markable pixel, row by row. The factory wraps
 * the widget, and the wrapper hands out children by index. A child stores no content: at each call
 * it asks the panel what its index stands for now, so it follows content that changes. The
 * counting, the pixel arithmetic and the focus lookup all rest on this same order and have to
 * change together.
 */
#include "drawing/picture_panel_accessibility.h"

#include "accessible_children.h"
#include "drawing/picture_panel.h"

#include <QAccessibleWidget>

namespace niteiru {

namespace {

// The number of parts of a tool tip: its pictures, then its chart if any.
int partCount(const PicturePanel& toolTip) {
    return toolTip.pictureCount() + (toolTip.chart() != nullptr ? 1 : 0);
}

// One part of the tool tip: a picture, or the chart after the pictures.
class PartAccessible : public AccessiblePart<PicturePanel> {
public:
    using AccessiblePart::AccessiblePart;

    // Compared with the present count at each call, so a part whose index the content no longer
    // reaches turns invalid. The owner is tested first because partCount dereferences it.
    bool isValid() const override { return owner() != nullptr && index() < partCount(*owner()); }

    QString text(QAccessible::Text type) const override {
        if (!isValid()) {
            return {};
        }
        if (!isChart()) {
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
        // Only the corner needs mapping to the screen; the size carries over as it is.
        return {owner()->mapToGlobal(local.topLeft()), local.size()};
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
    // Dereferences the owner, so callers check isValid() first. A valid index at or past the
    // picture count can only be the chart: with two pictures, index 2.
    [[nodiscard]] bool isChart() const { return index() >= owner()->pictureCount(); }
};

// One pixel of a pinned view's pictures, which a probe outlines: read as the
// probe's text while it is the outlined one.
class PixelAccessible : public AccessiblePart<PicturePanel> {
public:
    using AccessiblePart::AccessiblePart;

    bool isValid() const override {
        if (owner() == nullptr) {
            return false;
        }
        const QSize pixels = owner()->markablePixels();
        // pixel() is negative for an index that belongs to a picture or the chart, hence the lower
        // bound.
        return !pixels.isEmpty() && pixel() >= 0 && pixel() < pixels.width() * pixels.height();
    }

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name && isMarked() ? owner()->markedPixelSpoken() : QString();
    }
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const int width = owner()->markablePixels().width();
        // Pixels are numbered along the rows, so the remainder is the column and the quotient the
        // row: at a width of 10, pixel 23 is column 3, row 2, and lies 6 right of and 4 below the
        // first picture's corner. The first picture stands for all of them, though the mark is
        // drawn in each that has the pixel.
        const QPoint topLeft =
            owner()->pictureRect(0).topLeft() +
            QPoint(pixel() % width, pixel() / width) * PicturePanel::PictureScale;
        return {owner()->mapToGlobal(topLeft),
                QSize(PicturePanel::PictureScale, PicturePanel::PictureScale)};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.readOnly = true;
        state.focusable = true;
        // Agrees with focusChild(): a pixel has the focus only while it is marked and the panel
        // itself has the keyboard focus.
        state.focused = isMarked() && owner()->hasFocus();
        return state;
    }

private:
    // With two pictures and a chart, child 3 is pixel 0. Needs a living owner.
    [[nodiscard]] int pixel() const { return index() - partCount(*owner()); }
    [[nodiscard]] bool isMarked() const {
        if (!isValid() || !owner()->markedPixel()) {
            return false;
        }
        const QPoint marked = *owner()->markedPixel();
        return marked.y() * owner()->markablePixels().width() + marked.x() == pixel();
    }
};

// The tool tip's child at an index, a part or a pixel as the content now
// has it: the registry keeps one interface an index while the content changes.
class ChildAccessible : public AccessiblePart<PicturePanel> {
public:
    // Both faces are made at once with the same index, so that current() can switch between them
    // without making anything new.
    ChildAccessible(PicturePanel* toolTip, int index)
        : AccessiblePart(toolTip, index), m_part(toolTip, index), m_pixel(toolTip, index) {}

    bool isValid() const override { return current().isValid(); }
    QString text(QAccessible::Text type) const override { return current().text(type); }
    QRect rect() const override { return current().rect(); }
    QAccessible::Role role() const override { return current().role(); }
    QAccessible::State state() const override { return current().state(); }

private:
    [[nodiscard]] const QAccessibleInterface& current() const {
        // Without an owner the choice falls to the part, whose methods check validity before they
        // touch the panel.
        if (owner() != nullptr && index() >= partCount(*owner())) {
            return m_pixel;
        }
        return m_part;
    }

    PartAccessible m_part;
    PixelAccessible m_pixel;
};

class PicturePanelAccessible : public QAccessibleWidget {
public:
    explicit PicturePanelAccessible(PicturePanel* toolTip)
        : QAccessibleWidget(toolTip, QAccessible::ToolTip) {}

    // Pinned inside a window of its own, it is a surface that the keys probe.
    QAccessible::Role role() const override {
        return toolTip()->isWindow() ? QAccessible::ToolTip : QAccessible::Canvas;
    }

    int childCount() const override {
        const QSize pixels = toolTip()->markablePixels();
        // The empty case is tested apart because a default QSize is -1 by -1, whose product would
        // count one pixel.
        return partCount(*toolTip()) + (pixels.isEmpty() ? 0 : pixels.width() * pixels.height());
    }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        return m_pictures.child(index, [&] {
            return new ChildAccessible(toolTip(), index); // owned by the registry
        });
    }

    QAccessibleInterface* focusChild() const override {
        const std::optional<QPoint> marked = toolTip()->markedPixel();
        if (!marked || !toolTip()->hasFocus() || toolTip()->markablePixels().isEmpty()) {
            return nullptr;
        }
        // The inverse of PixelAccessible::pixel(): after two pictures and a chart, a mark at
        // column 3, row 2 of a width of 10 is child 3 + 20 + 3 = 26. Going through child() gives
        // null for an index past the last pixel.
        return child(partCount(*toolTip()) + marked->y() * toolTip()->markablePixels().width() +
                     marked->x());
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return m_pictures.indexOf(child);
    }

private:
    PicturePanel* toolTip() const { return static_cast<PicturePanel*>(widget()); }

    // Mutable because child() is const but may have to add an interface here.
    mutable AccessibleChildren m_pictures;
};

} // namespace

QAccessibleInterface* pictureToolTipAccessibilityFactory(const QString& className,
                                                         QObject* object) {
    // Qt also asks with the names of base classes, so a subclass is matched here too. The name is
    // what makes the cast to PicturePanel valid; null leaves the object to other factories.
    if (className == QLatin1String("niteiru::PicturePanel") && object != nullptr &&
        object->isWidgetType()) {
        // Owned by the registry.
        return new PicturePanelAccessible(static_cast<PicturePanel*>(object));
    }
    return nullptr;
}

} // namespace niteiru
