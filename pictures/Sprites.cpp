#include "Pictures.h"

#include <array>
#include <string_view>

// The carrier sprites: an orange electron with a minus and a blue hole with a plus, each a disc
// with a 2-pixel black rim. The white corners are the transparent key; no other pixel is white.
namespace pictures {

namespace {

constexpr Rgb kElectronOrange{253, 135, 28};
constexpr Rgb kHoleBlue{0, 128, 255};

// One character a pixel: '.' white, 'X' black, 'o' orange, 'b' blue.
constexpr std::array<std::string_view, 12> kElectronGrid{
    "...XXXXXX...", //
    "..XXXXXXXX..", //
    ".XXXoooooXX.", //
    ".XXooooooXX.", //
    "XXooooooooXX", //
    "XXoXXXXXXoXX", //
    "XXoXXXXXXoXX", //
    "XXooooooooXX", //
    ".XXoooooooX.", //
    ".XXXooooXXX.", //
    "..XXXXXXXX..", //
    "...XXXXXX...", //
};

constexpr std::array<std::string_view, 12> kHoleGrid{
    "...XXXXXX...", //
    "..XXXXXXXX..", //
    ".XXXbbbbXXX.", //
    ".XXbbXXbbXX.", //
    "XXbbbXXbbbXX", //
    "XXbXXXXXXbXX", //
    "XXbXXXXXXbXX", //
    "XXbbbXXbbbXX", //
    ".XXbbXXbbbX.", //
    ".XXXbbbbXXX.", //
    "..XXXXXXXX..", //
    "...XXXXXX...", //
};

Picture fromGrid(const std::array<std::string_view, 12> &grid)
{
    Picture sprite(12, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            switch (grid[y][x]) {
            case 'X':
                sprite.setPixel(x, y, kBlack);
                break;
            case 'o':
                sprite.setPixel(x, y, kElectronOrange);
                break;
            case 'b':
                sprite.setPixel(x, y, kHoleBlue);
                break;
            default:
                break;
            }
        }
    }
    return sprite;
}

} // namespace

Picture makeElectronSprite()
{
    return fromGrid(kElectronGrid);
}

Picture makeHoleSprite()
{
    return fromGrid(kHoleGrid);
}

} // namespace pictures
