/*
 * Turns layout fonts into Qt fonts and measures text in them, with line height and baseline taken
 * from the same rounded metrics as the text.
 */
#include "QtFonts.h"

#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QString>

QFont fontToQFont(const TFontDef &font)
{
    QFont qfont(QString::fromUtf8(font.Name.data(), qsizetype(font.Name.size())));
    // Qt rejects a pixel size of zero or less, so the font then keeps its default size.
    if (const int pixels = fontPixelSize(font); pixels > 0)
        qfont.setPixelSize(pixels);
    qfont.setBold(font.Bold);
    qfont.setStyleStrategy(QFont::PreferDefault);
    return qfont;
}

TextMetrics measureText(const QFont &font, const QString &text)
{
    // Qt measures exactly; the whole pixels are the scene's rule.
    const QFontMetricsF metrics(font);
    return wholePixelMetrics(text.isEmpty() ? 0.0 : metrics.horizontalAdvance(text),
                             metrics.ascent(), metrics.descent());
}

int lineHeight(const QFont &font)
{
    // Ascent 11.2 and descent 2.3 give 12 + 3 = 15, not 14.
    return measureText(font, QString()).lineHeight();
}

int baselineOffset(const QFont &font)
{
    return measureText(font, QString()).ascent;
}

void registerFontSubstitutes()
{
    const auto qstring = [](std::string_view s) {
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    };
    // Qt tries substitutes in list order, so the generic family comes last.
    for (const FontStandIn &standIn : kFontStandIns)
        QFont::insertSubstitutions(qstring(standIn.family),
                                   {qstring(standIn.standIn), qstring(standIn.generic)});
}
