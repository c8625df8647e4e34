#pragma once

#include "application.h"

#include <QTest>

#include <memory>

namespace niteiru::drive {

// The application as the window tests and benchmarks run it: on Qt's offscreen
// platform unless QT_QPA_PLATFORM names another, initialised as the program
// initialises it, with the catalogue of the user's language.
[[nodiscard]] std::unique_ptr<TApplication> startApplication(int& argc, char** argv);

} // namespace niteiru::drive

// The main function of a window test: the application, then the test class.
#define NITEIRU_WINDOW_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char** argv) {                                                              \
        const auto application = niteiru::drive::startApplication(argc, argv);                     \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
