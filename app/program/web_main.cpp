#include "ProgramIcon.h"
#include "TApplication.h"
#include "Unit2.h"
#include "WebHost.h"
#include "zener.h"

#include <memory>

namespace {

// The host and the application object live as long as the page: start-up returns to the
// browser, whose event loop then runs the program.
WebHost pageHost;
std::unique_ptr<TApplication> application;

} // namespace

// The program in a web page: the browser host, the application object (its title made from
// the program's name), the main window, the hidden Detail window, then the page's event loop.
int main()
{
    setHost(&pageHost);
    application = std::make_unique<TApplication>("zener", programIcon());
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    return Application->Run();
}
