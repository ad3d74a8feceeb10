/*
 * Turns the program's icon picture into the flat RGBA bytes an ApplicationIcon holds, row 0 first
 * and left to right within a row.
 */
#pragma once

#include "Pictures.h"
#include "TApplication.h"

// MAINICON as the application object takes it: RGBA rows, its masked pixels transparent.
inline ApplicationIcon programIcon()
{
    const pictures::Icon &icon = pictures::mainIcon();
    ApplicationIcon image{icon.width, icon.height, {}};
    // Four bytes a pixel, so a 32 by 32 icon reserves 4096.
    image.rgba.reserve(std::size_t(icon.width) * std::size_t(icon.height) * 4);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const pictures::Rgb c = icon.colour(x, y);
            if (icon.isTransparent(x, y))
                image.rgba.insert(image.rgba.end(), {0, 0, 0, 0});
            else
                image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, 255});
        }
    }
    return image;
}
