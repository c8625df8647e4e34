/*
 * Picks the one allowed picture path, or a usage error, out of the command line, and queues the
 * opening of that picture on the event loop.
 */
#include "window_arguments.h"

#include "application.h"
#include "picture_commands.h"
#include "unit1.h"

#include <QCommandLineParser>
#include <QTimer>

namespace niteiru {

WindowArguments readWindowArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("picture"), QString());
    if (!parser.parse(arguments)) {
        return {{}, parser.errorText()};
    }
    const QStringList pictures = parser.positionalArguments();
    if (pictures.size() > 1) {
        return {{}, QStringLiteral("unexpected argument '%1'").arg(pictures.at(1))};
    }
    return {pictures.value(0), {}};
}

void openPictureAtStart(TForm1& form, const QString& path) {
    // Runs at the event loop's next turn, or not at all if `form` is gone by then. `path` is
    // copied because this function has returned by that time.
    QTimer::singleShot(0, &form, [&form, path] {
        TApplication::invokeHandler([&] {
            if (PictureCommands* commands = PictureCommands::of(form)) {
                commands->openFile(path);
            }
        });
    });
}

} // namespace niteiru
