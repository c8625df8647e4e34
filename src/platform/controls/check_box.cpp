#include "check_box.h"

#include "application.h"

namespace niteiru {

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::clicked, this,
            [this] { TApplication::invokeHandler([this] { emit OnClick(this); }); });
}

} // namespace niteiru
