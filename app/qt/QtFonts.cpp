/*
 * Maps layout fonts to Qt fonts and measures them in whole pixels.
 */
#include "QtFonts.h"

#include <QFontMetricsF>
#include <QString>

#include <cmath>

QFont fontToQFont(const TFontDef &font)
{
    QFont qfont(QString::fromUtf8(font.Name.data(), qsizetype(font.Name.size())));
    // A size of zero or less is not passed on, so Qt's default size stays.
    if (const int pixels = fontPixelSize(font); pixels > 0)
        qfont.setPixelSize(pixels);
    qfont.setBold(font.Bold);
    qfont.setStyleStrategy(QFont::PreferDefault);
    return qfont;
}

int lineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font);
    // Rounded separately: ascent 11.2 and descent 2.6 give 12 + 3 = 15, where rounding the sum
    // would give 14 and disagree with baselineOffset().
    return int(std::ceil(metrics.ascent())) + int(std::ceil(metrics.descent()));
}

int baselineOffset(const QFont &font)
{
    return int(std::ceil(QFontMetricsF(font).ascent()));
}

void registerFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("serif")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("sans-serif")});
}
