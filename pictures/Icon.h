#pragma once

#include "Picture.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pictures {

// The standard 16-colour palette of 4-bit icons, index 0..15.
inline constexpr std::array<Rgb, 16> kStandardPalette{{
    {0, 0, 0},       // black
    {128, 0, 0},     // maroon
    {0, 128, 0},     // green
    {128, 128, 0},   // olive
    {0, 0, 128},     // navy
    {128, 0, 128},   // purple
    {0, 128, 128},   // teal
    {192, 192, 192}, // silver
    {128, 128, 128}, // grey
    {255, 0, 0},     // red
    {0, 255, 0},     // lime
    {255, 255, 0},   // yellow
    {0, 0, 255},     // blue
    {255, 0, 255},   // fuchsia
    {0, 255, 255},   // aqua
    {255, 255, 255}, // white
}};

// A 4-bit palette icon with a 1-bit transparency mask, as the application icon is stored.
struct Icon
{
    int width = 0;
    int height = 0;
    // Palette index of each pixel, rows top to bottom.
    std::vector<std::uint8_t> indices;
    // true where the pixel is transparent (mask bit set), rows top to bottom.
    std::vector<bool> transparent;

    std::uint8_t index(int x, int y) const { return indices[y * width + x]; }
    bool isTransparent(int x, int y) const { return transparent[y * width + x]; }
    Rgb colour(int x, int y) const { return kStandardPalette[index(x, y)]; }
};

// The square icon drawn at size x size pixels, as 8-bit R, G, B, A bytes, rows top to bottom:
// each opaque pixel its palette colour with alpha 255, each transparent one (0, 0, 0, 0).
//
// A size that is a whole multiple of the icon's enlarges every pixel to a block of that many
// pixels a side. A size that divides the icon's reduces every block of icon pixels to one
// pixel, with no blending: the pixel is opaque when at least half the block is, and then has
// the palette colour most of the block's opaque pixels have; of colours equally many, the one
// met first row by row. So every colour is one of the palette's and of the block's own.
//
// Throws std::invalid_argument for a non-square icon or any other size.
std::vector<std::uint8_t> iconRgba(const Icon &icon, int size);

} // namespace pictures
