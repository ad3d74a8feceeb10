#pragma once

#include "TGraphics.h"

#include <cmath>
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

// A text's metrics in whole pixels from a host's exact measure of it: the advance of the whole
// text (its characters' advances added up) rounded to the nearest pixel, halves up, and the
// font's ascent and descent each rounded up. Every host's measure ends here, so that a label
// sized to its text is as wide and as high in each.
inline TextMetrics wholePixelMetrics(double advance, double ascent, double descent)
{
    return {static_cast<int>(std::floor(advance + 0.5)), static_cast<int>(std::ceil(ascent)),
            static_cast<int>(std::ceil(descent))};
}

// The host's measure of text (UTF-8) in a layout font; the same fonts the host's surface draws.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual TextMetrics measure(std::string_view text, const TFontDef &font) const = 0;
};
