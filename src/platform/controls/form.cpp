#include "form.h"

namespace niteiru {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

std::vector<TEventSlot> TForm::events() {
    return {{"OnCreate", &OnCreate}, {"OnDestroy", &OnDestroy}};
}

} // namespace niteiru
