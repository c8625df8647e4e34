#pragma once

#include "form_driver.h"

#include "unit1.h"

#include <QAction>
#include <QObject>
#include <QTest>

#include <memory>

namespace niteiru::drive {

// The base of the window test classes: the form a test opened, and the error
// boxes that the form opens closed as they open. It has no slots of its own,
// so Qt Test runs only those of the test class.
class FormTestCase : public QObject {
protected:
    [[nodiscard]] TForm1& form() { return *m_form; }
    // False before the first openForm, after closeForm, or when the form never
    // became active.
    [[nodiscard]] bool hasForm() const { return m_form != nullptr; }
    [[nodiscard]] ErrorBoxCloser& boxes() { return m_boxes; }

    // Opens a new form, shown and active, in place of the last one; false when
    // it never becomes active.
    [[nodiscard]] bool openForm() {
        m_form = openActiveForm();
        return m_form != nullptr;
    }
    void closeForm() { m_form.reset(); }

    void clickRow(int index) { drive::clickRow(form(), index); }

    // The form's action of `objectName`, as its menus and keys offer it;
    // null when it has none.
    [[nodiscard]] QAction* formAction(QLatin1String objectName) {
        for (QAction* action : form().actions()) {
            if (action->objectName() == objectName) {
                return action;
            }
        }
        return nullptr;
    }

    // ErrorBoxCloser::checkOneBox, then the form has the focus back, so that
    // the list shows its rows in an active window's colours.
    [[nodiscard]] QString checkOneErrorBox(const QString& text) {
        const QString difference = m_boxes.checkOneBox(text);
        if (hasForm()) {
            form().activateWindow();
            if (!QTest::qWaitForWindowActive(&form())) {
                return difference + QStringLiteral(" (the form stays inactive)");
            }
        }
        return difference;
    }

private:
    std::unique_ptr<TForm1> m_form;
    ErrorBoxCloser m_boxes;
};

} // namespace niteiru::drive
