#include "picture_at_start.h"

#include "application.h"
#include "picture_commands.h"
#include "unit1.h"

#include <QFile>
#include <QTimer>

#include <utility>

namespace niteiru {

void showPictureAtStart(TForm1& form, PictureAtStart picture) {
    QTimer::singleShot(0, &form, [&form, picture = std::move(picture)] {
        TApplication::invokeHandler([&] {
            if (PictureCommands* commands = PictureCommands::of(form)) {
                commands->show(picture.reading, QFile::decodeName(picture.path));
            }
        });
    });
}

} // namespace niteiru
