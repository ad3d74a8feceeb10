/*
 * Turns the layout's colours and fonts into Qt's and supplies the text measures used to size and
 * place a line.
 */
#include "TGraphics.h"

#include <QFontMetricsF>
#include <QString>

#include <cmath>

QColor colorToQColor(TColor color)
{
    switch (color) {
    case clWindowText:
        return QColor(0, 0, 0);
    case clBtnFace:
        return QColor(212, 208, 200);
    case clBtnShadow:
        return QColor(128, 128, 128);
    case clBtnHighlight:
        return QColor(255, 255, 255);
    default:
        // Red is in the lowest byte and blue in the third: 0x00FF8000 gives red 0, green 128, blue
        // 255.
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
}

QFont fontToQFont(const TFontDef &font)
{
    QFont qfont(QString::fromUtf8(font.Name.data(), qsizetype(font.Name.size())));
    // Either sign gives the same pixel size, so -11 and 11 both make 11 pixels; 0 leaves Qt's
    // default size.
    if (font.Height < 0)
        qfont.setPixelSize(-font.Height);
    else if (font.Height > 0)
        qfont.setPixelSize(font.Height);
    qfont.setBold(font.Bold);
    qfont.setStyleStrategy(QFont::PreferDefault);
    return qfont;
}

int lineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font);
    // Each part is rounded up by itself, to agree with baselineOffset: ascent 10.2 and descent 2.3
    // give 11 + 3 = 14, where rounding the sum would give 13 and leave the descent short.
    return int(std::ceil(metrics.ascent())) + int(std::ceil(metrics.descent()));
}

int baselineOffset(const QFont &font)
{
    return int(std::ceil(QFontMetricsF(font).ascent()));
}

void registerFontSubstitutes()
{
    // Qt tries the substitutes in order when the named family is not installed.
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("serif")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("sans-serif")});
}
