#pragma once

#include "Picture.h"

#include <span>
#include <string_view>

namespace pictures {

// One letter, digit or slash of the characteristic's axis labels, stored pixel by pixel. Each
// row is a string with one character a pixel: '.' white, '#' black, and '1' .. '9', 'a' .. 'e'
// the fourteen greys of the edge smoothing, darkest first. The grid is exactly the glyph's box:
// every outer row and column holds ink.
struct Glyph
{
    std::span<const std::string_view> rows;

    int width() const { return static_cast<int>(rows.front().size()); }
    int height() const { return static_cast<int>(rows.size()); }
};

// The glyphs of the graph texts "U/V", "I/mA" and the tick numbers.
namespace glyphs {
extern const Glyph italicU;
extern const Glyph italicV;
extern const Glyph italicI;
extern const Glyph slash;
extern const Glyph boldM; // lower-case m
extern const Glyph boldA;
extern const Glyph boldDigit[5]; // 0 .. 4
} // namespace glyphs

// The grey (g, g, g) of a smoothing character, 0 for '#', 255 for '.'.
int glyphLevel(char c);

// Draws the glyph's non-white pixels with its box's top-left corner at (left, top).
void drawGlyph(Picture &picture, const Glyph &glyph, int left, int top);

} // namespace pictures
