#include "TApplication.h"
#include "Unit2.h"
#include "zener.h"

// The program: the application object, the main window, the hidden Detail window, then the
// event loop until the main window is closed.
int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    return Application->Run();
}
