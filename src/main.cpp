#include "application.h"
#include "command_line.h"
#include "program_setup.h"
#include "termination_requests.h"
#include "unit1.h"
#include "window_arguments.h"

#include <cstdio>

int main(int argc, char** argv) {
    // A script's call needs no display.
    if (niteiru::asksForCommandLine(argc, argv)) {
        return niteiru::runCommandLine(argc, argv);
    }
    niteiru::TApplication application(argc, argv);
    const niteiru::WindowArguments arguments =
        niteiru::readWindowArguments(niteiru::TApplication::arguments());
    if (!arguments.usageError.isEmpty()) {
        std::fprintf(stderr, "niteiru: %s\nTry 'niteiru --help' for more information.\n",
                     qPrintable(arguments.usageError));
        return 2;
    }
    application.Initialize();
    niteiru::prepareProgram(application);
    // The session's end closes the window as the user would.
    const niteiru::TerminationRequests sessionEnd;
    application.CreateForm(niteiru::Form1);
    if (niteiru::Form1 != nullptr && !arguments.picture.isEmpty()) {
        niteiru::openPictureAtStart(*niteiru::Form1, arguments.picture);
    }
    return application.Run();
}
