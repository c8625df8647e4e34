#pragma once

#include <QByteArray>
#include <QString>

namespace niteiru {

// A file's name or path as a text shows it: its UTF-8 as it is, except that
// what could break or disguise the text around it is written as a visible
// escape: a control character (\n, \t, \x1b), a character that turns the
// direction of the text or breaks its line (\u202e, \u2028), the backslash
// itself (\\), and every byte that is not part of well-formed UTF-8 (\xff).
// An ordinary name, in any script, comes out unchanged.
[[nodiscard]] QString visibleFileName(const QByteArray& bytes);

} // namespace niteiru
