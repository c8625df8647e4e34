#include "edit_accessibility.h"

#include "edit.h"
#include "up_down.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace niteiru {

namespace {

// The edit's text can be read and selected; a spin button's value can also be
// read and set through the up-down. Whether the edit is a spin button is
// asked each time, as the up-down is associated after the edit exists.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleValueInterface,
                       public QAccessibleTextInterface {
public:
    explicit EditAccessible(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QAccessible::Role role() const override {
        return upDown() != nullptr ? QAccessible::SpinBox : QAccessible::EditableText;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value) {
            return edit()->text();
        }
        return QAccessibleWidget::text(type);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return upDown() != nullptr ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        }
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The value, from the up-down.
    QVariant currentValue() const override {
        return upDown() != nullptr ? QVariant(int{upDown()->Position()}) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        if (upDown() != nullptr) {
            upDown()->setPosition(value.toInt());
        }
    }
    QVariant maximumValue() const override {
        return upDown() != nullptr ? QVariant(std::max(upDown()->Min(), upDown()->Max()))
                                   : QVariant();
    }
    QVariant minimumValue() const override {
        return upDown() != nullptr ? QVariant(std::min(upDown()->Min(), upDown()->Max()))
                                   : QVariant();
    }
    QVariant minimumStepSize() const override {
        return upDown() != nullptr ? QVariant(upDown()->Increment()) : QVariant();
    }

    // The text, from the edit.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    // Where each character is drawn is the line edit's own business; no place
    // is better than a wrong one.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    // The short text always fits the field.
    void scrollToSubstring(int, int) override {}
    // One run of plain text.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    TEdit* edit() const { return static_cast<TEdit*>(widget()); }
    TUpDown* upDown() const { return edit()->associatedUpDown(); }
};

} // namespace

QAccessibleInterface* editAccessibilityFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("niteiru::TEdit") && object != nullptr &&
        object->isWidgetType()) {
        return new EditAccessible(static_cast<TEdit*>(object)); // owned by the registry
    }
    return nullptr;
}

} // namespace niteiru
