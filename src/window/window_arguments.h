#pragma once

#include <QString>
#include <QStringList>

namespace niteiru {

class TForm1;

// What the window is started with: at most one picture file to show in place
// of the built-in picture ("niteiru photo.jpg", as a file manager's "Open
// With" starts it), or a usage error.
struct WindowArguments {
    QString picture;
    // What is wrong with the arguments, for standard error; empty when nothing.
    QString usageError;
};

// Reads the arguments that are left once the application has taken its own.
[[nodiscard]] WindowArguments readWindowArguments(const QStringList& arguments);

// Shows the picture file at `path` in `form` once the window is up; a file
// that cannot be the picture is said in the error box over the window, which
// keeps the built-in picture.
void openPictureAtStart(TForm1& form, const QString& path);

} // namespace niteiru
