#pragma once

#include "Geometry.h"
#include "TGraphics.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace pictures {
class Picture;
}

// What the scene draws a client area on, in the client area's own coordinates. The scene
// clips every call itself: nothing outside the rectangles it passes may be touched.
class Surface
{
public:
    virtual ~Surface() = default;

    // The scene is about to draw inside `area` alone (one rectangle of a repaint, before its
    // children). A surface may clip to it, if its drawing is faster so; it never needs to.
    virtual void enterArea(const Rect &area) { (void)area; }

    // Fills a rectangle with one colour.
    virtual void fillRect(const Rect &rect, Colour colour) = 0;
    // Draws the part `source` of a picture (in picture coordinates, inside the picture) with
    // the source's top-left pixel at `at`. With a key, every pixel of exactly that colour is
    // left out and every other pixel drawn fully.
    virtual void drawPicture(Point at, const pictures::Picture &picture, const Rect &source,
                             std::optional<Colour> key) = 0;
    // Draws one line of UTF-8 text in a font: `at` is the top-left corner of the line, the
    // baseline lies the font's ascent (as the host's text measure gives it) below it. Nothing
    // is painted behind the letters, nothing outside `clip`.
    virtual void drawText(const Rect &clip, Point at, std::string_view text, const TFontDef &font,
                          Colour colour) = 0;
};

// A picture as 8-bit R, G, B, A bytes, rows top to bottom, for a host that keeps images of its
// own of the pictures drawn with a key: every pixel of exactly the key colour fully transparent
// (0, 0, 0, 0), every other pixel opaque. (An opaque picture's own data() is that already.)
std::unique_ptr<std::uint8_t[]> pictureRgba(const pictures::Picture &picture, Colour key);
