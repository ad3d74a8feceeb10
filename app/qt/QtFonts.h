#pragma once

#include "Geometry.h"
#include "TGraphics.h"

#include <QColor>
#include <QFont>

struct TextMetrics;
class QString;

// The Qt colour of a scene colour.
inline QColor toQColor(Colour c)
{
    return QColor(c.r, c.g, c.b);
}

// The Qt font for a layout font: by name, with metric-compatible stand-ins where the named
// family is missing.
QFont fontToQFont(const TFontDef &font);

// A text's width, ascent and descent in a font, in the scene's whole pixels
// (wholePixelMetrics of Qt's exact measure).
TextMetrics measureText(const QFont &font, const QString &text);

// The height of one line of text in a font, and how far below a line's top its baseline lies,
// in whole pixels as measureText gives them.
int lineHeight(const QFont &font);
int baselineOffset(const QFont &font);

// Registers the scene's stand-in families (kFontStandIns). Called once by the host.
void registerFontSubstitutes();
