#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace niteiru {

// Records as RFC 4180 writes them, in UTF-8: the fields apart at commas, a
// field in double quotes, its own doubled, where it holds a comma, a double
// quote or a line break; every record ended by CR LF.
[[nodiscard]] QByteArray csvText(const QList<QStringList>& records);

} // namespace niteiru
