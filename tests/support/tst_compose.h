#pragma once

// Pictures drawn as picture elements show them, for the tests that composite a window's client
// area from the pictures and compare it with what the window shows.

#include "Pictures.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

inline QRgb pictureRgb(const pictures::Picture &picture, int x, int y)
{
    const pictures::Rgb c = picture.pixel(x, y);
    return qRgb(c.r, c.g, c.b);
}

// Draws a picture at `at` (canvas coordinates) as an element of `elementSize` shows it: natural
// size, cut at the element's edges and at `clip`; with `transparent`, pixels of the colour of the
// picture's bottom-left pixel are left out. The canvas is a 32-bit RGB image.
inline void drawPicture(QImage &canvas, const pictures::Picture &picture, QPoint at,
                        QSize elementSize, bool transparent, const QRect &clip)
{
    Q_ASSERT(canvas.format() == QImage::Format_RGB32);
    const QRgb key = pictureRgb(picture, 0, picture.height() - 1);
    const QSize shownSize(std::min(picture.width(), elementSize.width()),
                          std::min(picture.height(), elementSize.height()));
    const QRect area = QRect(at, shownSize) & clip & canvas.rect();
    if (area.isEmpty())
        return;
    const std::uint8_t *pixels = picture.data();
    const auto width = std::size_t(picture.width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(canvas.scanLine(y));
        const std::uint8_t *row = pixels + std::size_t(y - at.y()) * width * 4;
        for (int x = area.left(); x <= area.right(); ++x) {
            const std::uint8_t *c = row + std::size_t(x - at.x()) * 4;
            const QRgb colour = qRgb(c[0], c[1], c[2]);
            if (!(transparent && colour == key))
                line[x] = colour;
        }
    }
}

// The same for the picture of that name.
inline void drawPicture(QImage &canvas, std::string_view name, QPoint at, QSize elementSize,
                        bool transparent, const QRect &clip)
{
    drawPicture(canvas, pictures::picture(name), at, elementSize, transparent, clip);
}
