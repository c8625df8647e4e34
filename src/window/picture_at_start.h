#pragma once

#include "picture_file.h"

#include <QByteArray>

#include <optional>
#include <variant>

namespace niteiru {

class TForm1;

// The picture file named when the window was started ("niteiru photo.jpg",
// as a file manager's "Open With" starts it), read before the window stood.
struct PictureAtStart {
    // The file's path as the system gave it.
    QByteArray path;
    std::variant<OpenedPicture, PictureFileError> reading;
};

// Fits picture files in `form` as `fit` says, and shows the picture named, if
// any, once the window is up; a file that could not be the picture is said in
// the error box over the window, which keeps the built-in picture.
void showPictureAtStart(TForm1& form, PictureFit fit, std::optional<PictureAtStart> picture);

} // namespace niteiru
