/*
 * Draws a caption and, with AutoSize, keeps the bounds fitted to the measured text. A caption
 * change refits first, then asks for repaints.
 */
#include "TLabel.h"

#include "Host.h"
#include "Surface.h"
#include "TextMeasure.h"

void TLabel::setup(std::string_view caption, const TFontDef &font, TColor color, bool transparent,
                   bool autoSize)
{
    m_caption = caption;
    m_font = font;
    m_color = color;
    m_transparent = transparent;
    m_autoSize = autoSize;
    if (m_autoSize)
        adjustSize();
}

void TLabel::SetCaption(std::string_view caption)
{
    if (caption == m_caption)
        return;
    // Kept before the resize, so that a shrinking label also clears what it leaves: from 80 to 50
    // pixels wide, the last 30.
    const Rect old = m_bounds;
    m_caption = caption;
    if (m_autoSize)
        adjustSize();
    if (m_visible) {
        invalidate(old);
        invalidate(m_bounds);
    }
}

void TLabel::adjustSize()
{
    // Without a host there is nothing to measure with: the layout's size stays.
    if (!host())
        return;
    const TextMetrics metrics = host()->textMeasure().measure(m_caption, Font());
    m_bounds.width = metrics.width;
    m_bounds.height = metrics.lineHeight();
}

void TLabel::paint(Surface &surface, const Rect &area) const
{
    if (!m_transparent)
        surface.fillRect(area, colourOf(Color()));
    const TFontDef font = Font();
    // A disabled label takes the shadow colour in place of its font's.
    surface.drawText(area, m_bounds.topLeft(), m_caption, font,
                     colourOf(m_enabled ? font.Color : clBtnShadow));
}
