/*
 * Reads the display variables, derives a platform name from them and writes it back to the
 * environment. The choice and the report text work only on the Environment handed to them;
 * current() and apply() alone touch the process.
 */
#include "PlatformChoice.h"

#include <cstdlib>

namespace {

std::string_view variable(const char *name)
{
    // The view points into the environment's own storage, so it must be used before that variable
    // is changed.
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

std::string PlatformChoice::choose(const Environment &env)
{
    if (!env.qtPlatform.empty())
        return {};
    const bool x11 = !env.display.empty();
    const bool wayland = !env.waylandDisplay.empty() || !env.waylandSocket.empty();
    if (x11 && wayland)
        return "xcb;wayland";
    if (x11)
        return "xcb";
    if (wayland)
        return "wayland";
    return {};
}

std::string PlatformChoice::triedDisplays(const Environment &env)
{
    std::string named;
    auto add = [&named](std::string_view name, std::string_view value) {
        if (value.empty())
            return;
        // The first entry opens the bracket and later ones add a comma, so an empty result needs
        // no closing bracket.
        named += named.empty() ? " (" : ", ";
        named += name;
        named += '=';
        named += value;
    };
    add("DISPLAY", env.display);
    add("WAYLAND_DISPLAY", env.waylandDisplay);
    if (!named.empty())
        named += ')';
    return named;
}

PlatformChoice::Environment PlatformChoice::current()
{
    return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
            variable("WAYLAND_SOCKET")};
}

void PlatformChoice::apply()
{
    const std::string platform = choose(current());
    // Overwriting (1) matters when the variable is set but empty.
    if (!platform.empty())
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}
