/*
 * Keeps a line of text, its size and its look. Colour and font are resolved through the parent at
 * each use, so measuring and painting follow the parent's current values.
 */
#include "TLabel.h"

#include "TWinControl.h"

#include <QFontMetrics>
#include <QPainter>

void TLabel::setup(const QString &caption, const TFontDef &font, TColor color, bool transparent,
                   bool autoSize)
{
    m_caption = caption;
    m_font = font;
    m_color = color;
    m_transparent = transparent;
    m_autoSize = autoSize;
    // Measuring needs the caption and font set above, and the parent too if the font is the
    // parent's.
    if (m_autoSize)
        adjustSize();
}

void TLabel::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    // The old rectangle is kept because a shorter caption shrinks the label, and the strip it
    // gives up must be repainted as well.
    const QRect old = m_bounds;
    m_caption = caption;
    if (m_autoSize)
        adjustSize();
    if (m_visible) {
        invalidate(old);
        invalidate(m_bounds);
    }
}

TColor TLabel::Color() const
{
    // clDefault stands for the parent's colour; without a parent it becomes clBtnFace.
    if (m_color == clDefault && Parent())
        return Parent()->resolvedColor();
    return m_color == clDefault ? clBtnFace : m_color;
}

TFontDef TLabel::Font() const
{
    if (m_font.isParentFont() && Parent())
        return Parent()->resolvedFont();
    return m_font;
}

QFont TLabel::qfont() const
{
    return fontToQFont(Font());
}

void TLabel::adjustSize()
{
    const QFont font = qfont();
    // Only the size changes; the top-left corner stays.
    m_bounds.setSize(QSize(QFontMetrics(font).horizontalAdvance(m_caption), lineHeight(font)));
}

void TLabel::paint(QPainter &painter, const QRect &area) const
{
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    if (!m_transparent)
        painter.fillRect(area, colorToQColor(Color()));
    const TFontDef font = Font();
    const QFont qf = fontToQFont(font);
    painter.setFont(qf);
    painter.setPen(m_enabled ? colorToQColor(font.Color) : colorToQColor(clBtnShadow));
    // drawText takes the baseline, so the ascent is added to bring the top of the line to Top().
    painter.drawText(QPoint(Left(), Top() + baselineOffset(qf)), m_caption);
    painter.restore();
}
