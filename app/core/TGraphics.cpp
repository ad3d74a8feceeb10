#include "TGraphics.h"

#include <cstdlib>

Colour colourOf(TColor color)
{
    switch (color) {
    case clWindowText:
        return {0, 0, 0};
    case clBtnFace:
        return {212, 208, 200};
    case clBtnShadow:
        return {128, 128, 128};
    case clBtnHighlight:
        return {255, 255, 255};
    default:
        return {static_cast<std::uint8_t>(color & 0xFF),
                static_cast<std::uint8_t>((color >> 8) & 0xFF),
                static_cast<std::uint8_t>((color >> 16) & 0xFF)};
    }
}

int fontPixelSize(const TFontDef &font)
{
    // A negative Height leaves out the internal leading, as a font's pixel size does in the
    // hosts' toolkits; the hosts take a positive one the same way.
    return std::abs(font.Height);
}

const FontStandIn *fontStandIn(std::string_view family)
{
    for (const FontStandIn &standIn : kFontStandIns) {
        if (standIn.family == family)
            return &standIn;
    }
    return nullptr;
}
