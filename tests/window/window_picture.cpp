// Usage: window_picture [--inactive] FILE.png
// Opens the window as the program does, on whatever platform the environment
// names, and writes what it shows to FILE.png; the tests compare such pictures
// taken under different display settings. With --inactive another window is
// active, as when the window has never had the keyboard.

#include "application.h"
#include "unit1.h"

#include <QImage>
#include <QStringList>
#include <QTest>

#include <cstdio>

using namespace niteiru;

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    QStringList arguments = TApplication::arguments().mid(1);
    const bool inactive = arguments.removeAll(QStringLiteral("--inactive")) > 0;
    if (arguments.size() != 1) {
        std::fputs("usage: window_picture [--inactive] FILE.png\n", stderr);
        return 2;
    }
    application.Initialize();
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fputs("the window does not show\n", stderr);
        return 1;
    }
    QWidget other;
    if (inactive) {
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other)) {
            std::fputs("another window does not become active\n", stderr);
            return 1;
        }
    }
    if (!form.grab().toImage().save(arguments.front())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments.front()));
        return 1;
    }
    return 0;
}
