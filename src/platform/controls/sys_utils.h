#pragma once

#include <QString>

namespace niteiru {

// The decimal digits of `value`, with a leading "-" when it is negative.
[[nodiscard]] inline QString IntToStr(int value) {
    return QString::number(value);
}

} // namespace niteiru
