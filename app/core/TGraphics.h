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
