#pragma once

#include "TGraphics.h"

#include <string_view>

// The size of a line of text in a font, in whole pixels: the ascent and the descent each
// rounded up, so that a label sized to its text cuts off no descender.
struct TextMetrics
{
    int width = 0;
    int ascent = 0;
    int descent = 0;

    int lineHeight() const { return ascent + descent; }
    friend constexpr bool operator==(const TextMetrics &, const TextMetrics &) = default;
};

// The host's measure of text (UTF-8) in a layout font; the same fonts the host's surface draws.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual TextMetrics measure(std::string_view text, const TFontDef &font) const = 0;
};
