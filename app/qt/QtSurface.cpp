/*
 * Draws the scene's rectangles, pictures and text through a borrowed QPainter, converting the
 * scene's types to Qt's at each call. enterArea() replaces the painter's clip, so it must come
 * before the drawing it bounds; drawText() narrows that clip for one call and then restores it.
 */
#include "QtSurface.h"

#include "PictureImages.h"
#include "QtFonts.h"

#include <QPainter>

namespace {

QRect toQRect(const Rect &r)
{
    return {r.x, r.y, r.width, r.height};
}

} // namespace

void QtSurface::enterArea(const Rect &area)
{
    m_painter.setClipRect(toQRect(area));
}

void QtSurface::fillRect(const Rect &rect, Colour colour)
{
    m_painter.fillRect(toQRect(rect), toQColor(colour));
}

void QtSurface::drawPicture(Point at, const pictures::Picture &picture, const Rect &source,
                            std::optional<Colour> key)
{
    m_painter.drawImage(QPoint(at.x, at.y), imageForPicture(picture, key), toQRect(source));
}

void QtSurface::drawText(const Rect &clip, Point at, std::string_view text, const TFontDef &font,
                         Colour colour)
{
    const QFont qfont = fontToQFont(font);
    m_painter.save();
    m_painter.setClipRect(toQRect(clip), Qt::IntersectClip);
    m_painter.setFont(qfont);
    m_painter.setPen(toQColor(colour));
    // Qt places text by its baseline, so the font's baseline offset is added to at.y.
    m_painter.drawText(QPoint(at.x, at.y + baselineOffset(qfont)),
                       QString::fromUtf8(text.data(), qsizetype(text.size())));
    m_painter.restore();
}
