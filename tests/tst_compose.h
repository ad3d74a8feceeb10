#pragma once

// Pictures drawn as picture elements show them, for the tests that composite a window's client
// area from the pictures and compare it with what the window shows.

#include "Pictures.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <string_view>

inline QRgb pictureRgb(const pictures::Picture &picture, int x, int y)
{
    const pictures::Rgb c = picture.pixel(x, y);
    return qRgb(c.r, c.g, c.b);
}

// Draws a picture at `at` (canvas coordinates) as an element of `elementSize` shows it: natural
// size, cut at the element's edges and at `clip`; with `transparent`, pixels of the colour of the
// picture's bottom-left pixel are left out.
inline void drawPicture(QImage &canvas, const pictures::Picture &picture, QPoint at,
                        QSize elementSize, bool transparent, const QRect &clip)
{
    const QRgb key = pictureRgb(picture, 0, picture.height() - 1);
    const QRect area = clip & canvas.rect();
    for (int v = 0; v < std::min(picture.height(), elementSize.height()); ++v) {
        for (int u = 0; u < std::min(picture.width(), elementSize.width()); ++u) {
            const QPoint p = at + QPoint(u, v);
            if (!area.contains(p))
                continue;
            const QRgb colour = pictureRgb(picture, u, v);
            if (transparent && colour == key)
                continue;
            canvas.setPixel(p, colour);
        }
    }
}

// The same for the picture of that name.
inline void drawPicture(QImage &canvas, std::string_view name, QPoint at, QSize elementSize,
                        bool transparent, const QRect &clip)
{
    drawPicture(canvas, pictures::picture(name), at, elementSize, transparent, clip);
}
