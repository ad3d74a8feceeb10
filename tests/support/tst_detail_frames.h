#pragma once

// The Detail window's loop, tick by tick from a show, and what its client area shows at each
// tick. Needs only the pictures, so that real-window tests can compare screenshots with it.

#include "Pictures.h"
#include "tst_compose.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>
#include <cstdint>

enum class Arrow { Hidden, Shown, Unchanged };

// One state of the loop: `ticks` Timer1 ticks after a show.
struct LoopRow
{
    int ticks;
    std::int32_t detailTick;
    int electronLeft;
    int electronTop;
    int holeLeft;
    int holeTop;
    Arrow arrow;
};

// The loop from a show (ticks 0) to the first tick of the second loop (ticks 38).
inline constexpr std::array<LoopRow, 39> kLoop{{
    {0, 1, 102, 178, 100, 171, Arrow::Unchanged}, {1, 2, 102, 178, 100, 171, Arrow::Shown},
    {2, 3, 141, 183, 99, 161, Arrow::Shown},      {3, 4, 142, 188, 98, 156, Arrow::Shown},
    {4, 5, 143, 193, 97, 152, Arrow::Hidden},     {5, 6, 144, 198, 96, 147, Arrow::Hidden},
    {6, 7, 145, 202, 95, 142, Arrow::Hidden},     {7, 8, 146, 207, 94, 137, Arrow::Hidden},
    {8, 9, 147, 212, 93, 132, Arrow::Hidden},     {9, 10, 148, 217, 92, 127, Arrow::Hidden},
    {10, 11, 149, 222, 90, 112, Arrow::Hidden},   {11, 12, 150, 227, 88, 109, Arrow::Hidden},
    {12, 13, 151, 231, 86, 106, Arrow::Hidden},   {13, 14, 152, 236, 84, 103, Arrow::Hidden},
    {14, 15, 153, 241, 82, 100, Arrow::Hidden},   {15, 16, 154, 246, 80, 96, Arrow::Hidden},
    {16, 17, 155, 251, 78, 93, Arrow::Hidden},    {17, 18, 156, 256, 76, 90, Arrow::Hidden},
    {18, 19, 157, 260, 74, 90, Arrow::Hidden},    {19, 20, 158, 263, 72, 90, Arrow::Hidden},
    {20, 21, 160, 265, 70, 90, Arrow::Hidden},    {21, 22, 162, 268, 68, 90, Arrow::Hidden},
    {22, 23, 164, 270, 66, 90, Arrow::Hidden},    {23, 24, 166, 270, 64, 90, Arrow::Hidden},
    {24, 25, 168, 270, 62, 90, Arrow::Hidden},    {25, 26, 170, 270, 60, 90, Arrow::Hidden},
    {26, 27, 172, 270, 58, 90, Arrow::Hidden},    {27, 28, 174, 270, 56, 90, Arrow::Hidden},
    {28, 29, 176, 270, 54, 90, Arrow::Hidden},    {29, 30, 178, 270, 52, 90, Arrow::Hidden},
    {30, 31, 180, 270, 50, 90, Arrow::Hidden},    {31, 32, 182, 270, 48, 90, Arrow::Hidden},
    {32, 33, 184, 270, 46, 90, Arrow::Hidden},    {33, 34, 186, 270, 44, 90, Arrow::Hidden},
    {34, 35, 188, 270, 42, 90, Arrow::Hidden},    {35, 36, 190, 270, 40, 90, Arrow::Hidden},
    {36, 37, 192, 270, 38, 90, Arrow::Hidden},    {37, 1, 102, 178, 100, 171, Arrow::Hidden},
    {38, 2, 102, 178, 100, 171, Arrow::Shown},
}};

// The loop repeats every 37 ticks from the first tick after a show on.
inline constexpr int kLoopPeriod = 37;

// The row that holds `ticks` ticks after a show, for any number of ticks.
inline const LoopRow &loopRowAfter(int ticks)
{
    if (ticks < static_cast<int>(kLoop.size()))
        return kLoop[static_cast<std::size_t>(ticks)];
    return kLoop[static_cast<std::size_t>((ticks - 1) % kLoopPeriod + 1)];
}

namespace detail_frames {

inline constexpr QSize kClientSize{130, 346};
// Panel1 lies at (-64, -16) in the client area and is 193 x 353.
inline constexpr QPoint kPanelAt{-64, -16};
inline constexpr QSize kPanelSize{193, 353};
// The junction elements lie at (-50, 16) in Panel1 and are 339 x 345; the sprites are 17 x 17.
inline constexpr QRect kJunctionElement{-50, 16, 339, 345};
inline constexpr QSize kSpriteElement{17, 17};

inline QRgb rgbOf(pictures::Rgb c)
{
    return qRgb(c.r, c.g, c.b);
}

// Draws `picture` as a picture element at `element` (Panel1 coordinates) is drawn: natural
// size from the corner, cut at the element's and the panel's edges, the key colour (the
// bottom-left pixel) left out when transparent.
inline void drawElement(QImage &client, const pictures::Picture &picture, const QRect &element,
                        bool transparent)
{
    drawPicture(client, picture, element.topLeft() + kPanelAt, element.size(), transparent,
                QRect(kPanelAt, kPanelSize));
}

} // namespace detail_frames

// The client area with the junction (with or without the arrow), the hole and the electron at
// their Panel1 positions, white where no picture reaches.
inline QImage detailClient(bool arrow, QPoint electron, QPoint hole)
{
    using namespace detail_frames;
    QImage client(kClientSize, QImage::Format_RGB32);
    client.fill(qRgb(255, 255, 255)); // the white form and the white panel
    drawElement(client, pictures::picture(arrow ? "JunctionDetailArrow" : "JunctionDetail"),
                kJunctionElement, false);
    drawElement(client, pictures::picture("HoleSprite"), QRect(hole, kSpriteElement), true);
    drawElement(client, pictures::picture("ElectronSprite"), QRect(electron, kSpriteElement), true);
    return client;
}

// The client area at a row of the loop; `arrowBefore` stands for the arrow a show leaves as
// it was.
inline QImage detailClient(const LoopRow &row, bool arrowBefore)
{
    const bool arrow = row.arrow == Arrow::Unchanged ? arrowBefore : row.arrow == Arrow::Shown;
    return detailClient(arrow, QPoint(row.electronLeft, row.electronTop),
                        QPoint(row.holeLeft, row.holeTop));
}
