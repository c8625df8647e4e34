/*
 * Passes each change of the text on as OnChange, emitted inside the application's handler.
 */
#include "window/controls/edit.h"

#include "window/controls/application.h"

namespace niteiru {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this,
            [this] { TApplication::invokeHandler([this] { emit OnChange(this); }); });
}

} // namespace niteiru
