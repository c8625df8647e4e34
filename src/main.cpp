#include "application.h"
#include "command_line.h"
#include "program_setup.h"
#include "termination_requests.h"
#include "unit1.h"

int main(int argc, char** argv) {
    // A script's call needs no display.
    if (niteiru::asksForCommandLine(argc, argv)) {
        return niteiru::runCommandLine(argc, argv);
    }
    niteiru::TApplication application(argc, argv);
    application.Initialize();
    niteiru::prepareProgram(application);
    // The session's end closes the window as the user would.
    const niteiru::TerminationRequests sessionEnd;
    application.CreateForm(niteiru::Form1);
    return application.Run();
}
