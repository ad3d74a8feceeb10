#include "WebSurface.h"

#include "Picture.h"
#include "TextMeasure.h"
#include "WebHost.h"
#include "WebPage.h"

#include <memory>

void WebSurface::fillRect(const Rect &rect, Colour colour)
{
    zw_fill_rect(m_canvas, rect.x, rect.y, rect.width, rect.height, colour.r, colour.g, colour.b);
}

void WebSurface::drawPicture(Point at, const pictures::Picture &picture, const Rect &source,
                             std::optional<Colour> key)
{
    if (source.width <= 0 || source.height <= 0)
        return;
    // Identities are counted from 1, far below 2^53: exact as a page number.
    const double identity = static_cast<double>(picture.identity());
    // An opaque picture's own RGBA pixels are taken where they stand in the program's memory.
    if (!key) {
        zw_put_picture(m_canvas, identity, picture.data(), picture.width(), picture.height(),
                       source.x, source.y, source.width, source.height, at.x, at.y);
        return;
    }
    const Colour k = *key;
    const auto draw = [&] {
        return zw_draw_picture(m_canvas, identity, k.r, k.g, k.b, source.x, source.y, source.width,
                               source.height, at.x, at.y) != 0;
    };
    if (draw())
        return;
    // The first time: the page keeps an image of it with the key colour left out.
    const std::unique_ptr<std::uint8_t[]> rgba = pictureRgba(picture, k);
    zw_add_picture(identity, k.r, k.g, k.b, rgba.get(), picture.width(), picture.height());
    draw();
}

void WebSurface::drawText(const Rect &clip, Point at, std::string_view text, const TFontDef &font,
                          Colour colour)
{
    const int baseline = at.y + m_host.measure(text, font).ascent;
    zw_draw_text(m_canvas, clip.x, clip.y, clip.width, clip.height, at.x, baseline, text.data(),
                 static_cast<int>(text.size()), font.Name.data(),
                 static_cast<int>(font.Name.size()), fontPixelSize(font), font.Bold ? 1 : 0,
                 colour.r, colour.g, colour.b);
}
