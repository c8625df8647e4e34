#include "application.h"
#include "command_line.h"
#include "display_required.h"
#include "picture_at_start.h"
#include "program_arguments.h"
#include "program_setup.h"
#include "termination_requests.h"
#include "unit1.h"

#include <QFile>

#include <cstdio>
#include <optional>
#include <span>
#include <variant>

namespace {

// What is said on standard error when no display can be reached: why the
// picture named could not have been shown either, if it could not, as the
// command line says it, then that the window cannot be.
QByteArray withoutDisplay(const std::optional<niteiru::PictureAtStart>& picture) {
    QByteArray said;
    if (picture) {
        if (const auto* error = std::get_if<niteiru::PictureFileError>(&picture->reading)) {
            said += "niteiru: " + niteiru::problemMessage(*error).toUtf8() + '\n';
        }
    }
    return said + "niteiru: the window cannot be shown, as no display can be reached.\n";
}

} // namespace

int main(int argc, char** argv) {
    // Every argument is judged before anything needs a display.
    const auto read = niteiru::readProgramArguments(std::span<const char* const>(argv, argc));
    if (const auto* error = std::get_if<niteiru::UsageError>(&read)) {
        std::fputs(niteiru::usageErrorText(*error).toUtf8().constData(), stderr);
        return 2;
    }
    const auto& arguments = std::get<niteiru::ProgramArguments>(read);
    if (arguments.command != niteiru::ProgramCommand::window) {
        return niteiru::runCommandLine(argc, argv, arguments);
    }
    std::optional<niteiru::PictureAtStart> picture;
    if (arguments.picture) {
        picture = niteiru::PictureAtStart{
            *arguments.picture, niteiru::openPictureFile(*arguments.picture, arguments.fit)};
    }
    std::optional<niteiru::DisplayRequired> display(std::in_place, withoutDisplay(picture));
    niteiru::TApplication application(argc, argv);
    display.reset();
    application.Initialize();
    niteiru::prepareProgram(application);
    // The session's end closes the window as the user would.
    const niteiru::TerminationRequests sessionEnd;
    application.CreateForm(niteiru::Form1);
    if (niteiru::Form1 != nullptr) {
        niteiru::showPictureAtStart(*niteiru::Form1, arguments.fit, std::move(picture));
    }
    return application.Run();
}
