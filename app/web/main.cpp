#include "Host.h"
#include "Pictures.h"
#include "TApplication.h"
#include "Unit2.h"
#include "WebHost.h"
#include "zener.h"

#include <memory>

namespace {

// The application icon MAINICON as the scene takes it: RGBA with its mask as alpha.
ApplicationIcon mainIcon()
{
    const pictures::Icon &icon = pictures::mainIcon();
    ApplicationIcon out{icon.width, icon.height, {}};
    out.rgba.reserve(static_cast<std::size_t>(icon.width * icon.height * 4));
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const pictures::Rgb colour = icon.colour(x, y);
            out.rgba.insert(out.rgba.end(), {colour.r, colour.g, colour.b,
                                             std::uint8_t(icon.isTransparent(x, y) ? 0 : 255)});
        }
    }
    return out;
}

// The host and the application live as long as the page: start-up returns to the browser,
// whose event loop then runs the program.
WebHost pageHost;
std::unique_ptr<TApplication> application;

} // namespace

WebHost &webHost()
{
    return pageHost;
}

// The program in the page: the application object (its title made from the program's name,
// "zener"), the main window, the hidden Detail window, then the page's event loop.
int main()
{
    setHost(&pageHost);
    application = std::make_unique<TApplication>("zener", mainIcon());
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    return Application->Run();
}
