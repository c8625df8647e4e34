/*
 * Starts the application for window tests; the platform must be chosen before TApplication is
 * constructed, because Qt reads the variable then.
 */
#include "window_test_main.h"

#include "program_setup.h"

namespace niteiru::drive {

std::unique_ptr<TApplication> startApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    auto application = std::make_unique<TApplication>(argc, argv);
    application->Initialize();
    prepareProgram(*application);
    return application;
}

} // namespace niteiru::drive
