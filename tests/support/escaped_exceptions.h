#pragma once

#include <QStringList>

namespace niteiru::drive {

// What reached the application's last resort, which logs every exception that
// escaped through Qt's dispatch: its log lines since the last call, seen by a
// message handler installed at the first call (and kept, passing every
// message on to the one before it).
[[nodiscard]] QStringList takeEscapedExceptions();

} // namespace niteiru::drive
