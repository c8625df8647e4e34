#include "window/controls/application.h"
#include "window/unit1.h"

int main(int argc, char** argv) {
    niteiru::TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(niteiru::Form1);
    return application.Run();
}
