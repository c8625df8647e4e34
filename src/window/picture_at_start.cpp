/*
 * Sets the fit first, then leaves the picture to a zero timer, which fires once the event loop
 * runs. With commands as the timer's context, nothing is shown if they are destroyed before.
 */
#include "picture_at_start.h"

#include "application.h"
#include "picture_commands.h"
#include "unit1.h"

#include <QTimer>

#include <utility>

namespace niteiru {

void showPictureAtStart(TForm1& form, PictureFit fit, std::optional<PictureAtStart> picture) {
    PictureCommands* commands = PictureCommands::of(form);
    if (commands == nullptr) {
        return;
    }
    commands->setFit(fit);
    if (!picture) {
        return;
    }
    QTimer::singleShot(0, commands, [commands, picture = *std::move(picture)] {
        TApplication::invokeHandler([&] { commands->show(picture.reading, picture.path); });
    });
}

} // namespace niteiru
