/*
 * Declares the form's own two events so that a layout can bind them.
 */
#include "form.h"

namespace niteiru {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

std::vector<EventSlot> TForm::events() {
    return {{"OnCreate", &OnCreate}, {"OnDestroy", &OnDestroy}};
}

} // namespace niteiru
