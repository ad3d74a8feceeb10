#pragma once

#include "Surface.h"

#include <cstdint>

class WebHost;

// A window's canvas in the page, as the scene draws on it (its panels too, each shifted and cut
// to its place by paintScene).
class WebSurface final : public Surface
{
public:
    WebSurface(std::uintptr_t canvas, const WebHost &host) : m_canvas(canvas), m_host(host) {}

    void fillRect(const Rect &rect, Colour colour) override;
    void drawPicture(Point at, const pictures::Picture &picture, const Rect &source,
                     std::optional<Colour> key) override;
    void drawText(const Rect &clip, Point at, std::string_view text, const TFontDef &font,
                  Colour colour) override;

private:
    std::uintptr_t m_canvas;
    const WebHost &m_host;
};
