#pragma once

#include "Icon.h"
#include "Pictures.h"
#include "TApplication.h"

// MAINICON as the application object takes it: RGBA rows at its own 32 x 32 size, its masked
// pixels transparent.
inline ApplicationIcon programIcon()
{
    const pictures::Icon &icon = pictures::mainIcon();
    return ApplicationIcon{icon.width, icon.height, pictures::iconRgba(icon, icon.width)};
}
