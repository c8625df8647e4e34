#pragma once

#include <Qt>

namespace niteiru {

// A key that only changes what the next key means: pressing it alone leaves an
// open view as it is.
[[nodiscard]] inline bool isModifierKey(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

} // namespace niteiru
