#pragma once

#include "Geometry.h"

#include <cstdint>
#include <string_view>

// A colour as the layouts give it: 0x00BBGGRR for a plain colour (red in the low byte), or one
// of the desktop's colours below.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clBtnHighlight = 0xFF000014;
// "Take the parent's": the element's ParentColor is on.
inline constexpr TColor clDefault = 0x20000000;

// The RGB value of a colour; the desktop's colours are those of the classic standard scheme.
Colour colourOf(TColor color);

// A font as the layouts give it. An empty Name means "the parent's font" (ParentFont on).
// A negative Height is the character height in pixels, not counting internal leading.
struct TFontDef
{
    std::string_view Name = {};
    int Height = 0;
    bool Bold = false;
    TColor Color = clWindowText;

    bool isParentFont() const { return Name.empty(); }
    friend constexpr bool operator==(const TFontDef &, const TFontDef &) = default;
};

// The pixel size a host gives its font for `font`: the character height the Height gives,
// negative or positive alike; 0 for a Height of 0, which leaves the host's own size.
int fontPixelSize(const TFontDef &font);

// The family that stands in for a layout's family where that one is not installed (on a free
// desktop, and in the page, which carries the stand-ins' faces): metric-compatible, so that a
// text measures the same in either, the bold face for a bold font; then the generic family of
// its kind. The one table every host and the page build read.
struct FontStandIn
{
    std::string_view family;
    std::string_view standIn;
    std::string_view generic;
};
inline constexpr FontStandIn kFontStandIns[] = {
    {"Times New Roman", "Liberation Serif", "serif"},
    {"MS Sans Serif", "Liberation Sans", "sans-serif"},
};
// The stand-in of a family; null for a family with none.
const FontStandIn *fontStandIn(std::string_view family);
