#pragma once

#include <string>
#include <string_view>

// Which of Qt's platform plugins the program asks for, decided from the environment before the
// Qt application is made. Window positions hold only on X11: a Wayland compositor places
// windows as it likes. So where an X server is there (XWayland on a Wayland desktop, too) the
// program runs on X11; with no X server it runs on Wayland; a platform the user names in
// QT_QPA_PLATFORM is always taken as it stands.
class PlatformChoice
{
public:
    // The variables the choice reads; an empty value counts as unset.
    struct Environment
    {
        std::string_view qtPlatform;     // QT_QPA_PLATFORM
        std::string_view display;        // DISPLAY
        std::string_view waylandDisplay; // WAYLAND_DISPLAY
        std::string_view waylandSocket;  // WAYLAND_SOCKET
    };

    // The value for QT_QPA_PLATFORM, or an empty string to leave Qt's own choice. With both
    // an X and a Wayland display named, the answer is the list "xcb;wayland": Qt tries the X
    // connection first and goes on to Wayland only when no X server answers.
    static std::string choose(const Environment &env);

    // The displays the program tried, for the report that none could be reached:
    // " (DISPLAY=:1, WAYLAND_DISPLAY=wayland-0)", or an empty string when none was named.
    static std::string triedDisplays(const Environment &env);

    // This process's environment.
    static Environment current();

    // Sets QT_QPA_PLATFORM as choose() says for this process; call before the Qt application
    // is made.
    static void apply();
};
