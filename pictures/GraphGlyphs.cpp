/*
 * Turns small character grids into pixels on a picture. Each grid is a constant array of text
 * rows, and the glyph objects only view these arrays. Drawing walks a glyph's rows, skips the dots
 * and passes every other character through a lookup that gives its grey level, which is written to
 * red, green and blue alike.
 */
#include "GraphGlyphs.h"

#include <array>
#include <stdexcept>

// Sans-serif glyphs for the characteristic's labels: italic U, V and I, 10 rows high, upright
// bold m and A with capitals 10 rows high, bold digits 8 rows high, and the pure black 2-pixel
// slash. Stems sit on whole pixels; the greys soften the slants and the curves.
namespace pictures {

namespace {

// Paired by position with the characters below, so both must keep the same length and order: '1'
// gives 77, '9' gives 199, 'a' gives 208 and 'e' gives 240.
constexpr std::array<int, 14> kGreys{77,  104, 124, 140, 154, 167, 178,
                                     189, 199, 208, 217, 225, 233, 240};
constexpr std::string_view kGreyCharacters = "123456789abcde";

constexpr std::array<std::string_view, 10> kItalicU{
    "..#3....12", //
    ".c#8....#5", //
    ".6#e...a#a", //
    ".21....5#.", //
    ".12....21.", //
    "e#5....#3.", //
    "9#9...c#7.", //
    "9#7...11..", //
    ".##561#a..", //
    ".b1##2d...", //
};

constexpr std::array<std::string_view, 10> kItalicV{
    "8#8...6#b", //
    "b#6...#2.", //
    "e#4..5#c.", //
    ".#2.e#2..", //
    ".11.4#d..", //
    ".11e#3...", //
    ".2#4#d...", //
    ".3##3....", //
    ".5##e....", //
    ".8#3.....", //
};

constexpr std::array<std::string_view, 10> kItalicI{
    ".d#3", //
    ".7#7", //
    ".3#c", //
    ".1#.", //
    ".#1.", //
    "d#3.", //
    "7#7.", //
    "3#c.", //
    "1#..", //
    "#1..", //
};

// 2 pixels wide, climbing one column every 2 or 3 rows; no greys.
constexpr std::array<std::string_view, 12> kSlash{
    "....##", //
    "....##", //
    "....##", //
    "...##.", //
    "...##.", //
    "..##..", //
    "..##..", //
    ".##...", //
    ".##...", //
    "##....", //
    "##....", //
    "##....", //
};

// Seven rows against the capitals' ten, so a caller must start it three rows lower to share their
// baseline: tops 164 and 161 both end on row 170.
constexpr std::array<std::string_view, 7> kBoldM{
    "###1###1#8", //
    "##5b##5b##", //
    "##..##..##", //
    "##..##..##", //
    "##..##..##", //
    "##..##..##", //
    "##..##..##", //
};

constexpr std::array<std::string_view, 10> kBoldA{
    "..b###b..", //
    "..4###4..", //
    "..1###1..", //
    ".e##2##e.", //
    ".6##d##6.", //
    ".1#1.1#1.", //
    ".#######.", //
    "8#15551#8", //
    "3#7...7#3", //
    "##e...e##", //
};

constexpr std::array<std::string_view, 8> kBold0{
    "6###6", //
    "##.##", //
    "##.##", //
    "##.##", //
    "##.##", //
    "##.##", //
    "##.##", //
    "6###6", //
};

constexpr std::array<std::string_view, 8> kBold1{
    "..##", //
    ".###", //
    "#7##", //
    "..##", //
    "..##", //
    "..##", //
    "..##", //
    "..##", //
};

constexpr std::array<std::string_view, 8> kBold2{
    "6###6", //
    "##.##", //
    "...##", //
    "..##6", //
    ".##6.", //
    "##6..", //
    "##...", //
    "#####", //
};

constexpr std::array<std::string_view, 8> kBold3{
    "6###6", //
    "##.##", //
    "...##", //
    "..##7", //
    "...##", //
    "...##", //
    "##.##", //
    "6###6", //
};

constexpr std::array<std::string_view, 8> kBold4{
    "...##.", //
    "..###.", //
    ".4###.", //
    ".#6##.", //
    "#6.##.", //
    "######", //
    "...##.", //
    "...##.", //
};

} // namespace

namespace glyphs {
// The header's extern declarations give these constants external linkage. Each holds a span, not a
// copy, so its rows must be arrays with static lifetime.
const Glyph italicU{kItalicU};
const Glyph italicV{kItalicV};
const Glyph italicI{kItalicI};
const Glyph slash{kSlash};
const Glyph boldM{kBoldM};
const Glyph boldA{kBoldA};
// The index is the digit itself. Widths differ: 1 has four columns, 4 has six, the others five.
const Glyph boldDigit[5]{{kBold0}, {kBold1}, {kBold2}, {kBold3}, {kBold4}};
} // namespace glyphs

int glyphLevel(char c)
{
    if (c == '#')
        return 0;
    if (c == '.')
        return 255;
    // The position found here is the index into the greys, so a failed search must be rejected
    // before it is used.
    const auto i = kGreyCharacters.find(c);
    if (i == std::string_view::npos)
        throw std::invalid_argument("not a glyph pixel character");
    return kGreys[i];
}

void drawGlyph(Picture &picture, const Glyph &glyph, int left, int top)
{
    for (int y = 0; y < glyph.height(); ++y) {
        const std::string_view row = glyph.rows[y];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            // Skipped rather than painted white, so whatever was drawn beneath stays visible.
            if (row[x] == '.')
                continue;
            // An unknown character throws here, leaving the pixels before it already drawn.
            const auto g = static_cast<std::uint8_t>(glyphLevel(row[x]));
            picture.setPixel(left + x, top + y, {g, g, g});
        }
    }
}

} // namespace pictures
