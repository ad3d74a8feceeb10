#include "ProgramIcon.h"
#include "QtHost.h"
#include "TApplication.h"
#include "Unit2.h"
#include "zener.h"

// The program on the desktop: the Qt host, the application object with the program's title
// and icon, the main window, the hidden Detail window, then the event loop until the main
// window is closed.
int main(int argc, char **argv)
{
    QtHost host(argc, argv);
    TApplication application(argc > 0 ? argv[0] : "zener", programIcon());
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    return Application->Run();
}
