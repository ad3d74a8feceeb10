#pragma once

#include "Surface.h"

class QPainter;

// The scene's surface on a Qt painter: a window's or a panel's client area being painted.
class QtSurface : public Surface
{
public:
    explicit QtSurface(QPainter &painter) : m_painter(painter) {}

    // Qt draws pictures on its fast path, on this thread, under a plain clip rectangle.
    void enterArea(const Rect &area) override;
    void fillRect(const Rect &rect, Colour colour) override;
    void drawPicture(Point at, const pictures::Picture &picture, const Rect &source,
                     std::optional<Colour> key) override;
    void drawText(const Rect &clip, Point at, std::string_view text, const TFontDef &font,
                  Colour colour) override;

private:
    QPainter &m_painter;
};
