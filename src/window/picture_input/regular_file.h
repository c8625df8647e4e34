#pragma once

#include "picture_file.h"

#include <QByteArray>
#include <QFile>

#include <memory>
#include <variant>

namespace niteiru {

// The regular file at the path whose bytes are `nativePath`, open for
// reading, or why it cannot be: Missing (no such file, a name no file can
// have, or a part of the path that is not a folder), LinkLoop (symbolic links
// that lead round in a loop) or Unreadable (no permission, a folder, a pipe, a
// device, or any other failure of the system). Never waits: a pipe or a
// device is refused without a byte of it read.
[[nodiscard]] std::variant<std::unique_ptr<QFile>, PictureFileProblem>
openRegularFile(const QByteArray& nativePath);

} // namespace niteiru
