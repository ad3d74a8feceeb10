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

} // namespace pictures
