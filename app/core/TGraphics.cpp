#include "TGraphics.h"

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
