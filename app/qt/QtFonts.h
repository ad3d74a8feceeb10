#pragma once

#include "Geometry.h"
#include "TGraphics.h"

#include <QColor>
#include <QFont>

// The Qt colour of a scene colour.
inline QColor toQColor(Colour c)
{
    return QColor(c.r, c.g, c.b);
}

// The Qt font for a layout font: by name, with metric-compatible stand-ins where the named
// family is missing.
QFont fontToQFont(const TFontDef &font);

// The height of one line of text in a font, and how far below a line's top its baseline lies:
// the font's ascent and descent each rounded up to whole pixels, as the desktop measures text.
int lineHeight(const QFont &font);
int baselineOffset(const QFont &font);

// Registers the stand-in families ("Times New Roman": Liberation Serif, "MS Sans Serif":
// Liberation Sans). Called once by the host.
void registerFontSubstitutes();
