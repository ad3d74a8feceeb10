#include "Pictures.h"

#include <array>
#include <stdexcept>
#include <string_view>

// The application icon: a yellow Z with silver highlights, olive shading and a maroon shadow,
// a globe of green land and teal sea with a grey night side and a navy rim over the Z's lower
// half, and a yellow lightning flash with a black shadow at the upper right.
namespace pictures {

namespace {

constexpr int kIconSize = 32;

// One character a pixel: a hexadecimal index into the standard 16-colour palette (0 black,
// 1 maroon, 2 green, 3 olive, 4 navy, 6 teal, 7 silver, 8 grey, B yellow), '.' transparent.
constexpr std::array<std::string_view, kIconSize> kIconGrid{
    "..........................BBBBB.", //
    "..........................BBBB00", //
    ".........................BBBBB0.", //
    "...7777777777777777777...BBBB00.", //
    ".117BBBBBBBBBBBBBBBBB3..BBBBB0..", //
    ".117BBBBBBBBBBBBBBBBB3..BBBB00..", //
    ".117BBBBBBBBBBBBBBBBB3.BBBBB0...", //
    "..........................BBBBB.", //
    ".111111111111117BBBBB3.BBBBBBB00", //
    ".............17BBBBB3...00BBBB0.", //
    "............117BBBB3......BBB00.", //
    "............17BBBB3......BBB00..", //
    "...........17BBBB3.......BB00...", //
    "..........17BBBBB3......BB00....", //
    ".........17B444B3.......B00.....", //
    "........1444444444.....BB0......", //
    "........44226666644....B00......", //
    ".......4422226666644..B00.......", //
    "......442222226626644..0........", //
    ".....1422222226622264...........", //
    ".....44222222662222644..........", //
    "....146222226662222884..........", //
    "...1746622226662222884..........", //
    "..17B46622226666222884..........", //
    ".117B466622226666288847.........", //
    ".117B446622226666688443.........", //
    ".117BB466626666668884B3.........", //
    ".117BB446666666688844B3.........", //
    ".1173334466666888844333.........", //
    ".11111114488888884411...........", //
    ".........444444444..............", //
    "............444.................", //
};

std::uint8_t paletteIndex(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    throw std::invalid_argument("not a palette index character");
}

} // namespace

Icon makeMainIcon()
{
    Icon icon{kIconSize, kIconSize, {}, {}};
    icon.indices.reserve(kIconSize * kIconSize);
    icon.transparent.reserve(kIconSize * kIconSize);
    for (std::string_view row : kIconGrid) {
        for (char c : row) {
            // A transparent pixel keeps index 0 under its mask bit, as icons store it.
            const bool clear = c == '.';
            icon.indices.push_back(clear ? 0 : paletteIndex(c));
            icon.transparent.push_back(clear);
        }
    }
    return icon;
}

} // namespace pictures
