#include "SoftwareSurface.h"

#include "Picture.h"

#include <stdexcept>

SoftwareSurface::SoftwareSurface(int width, int height, Colour fill)
    : m_width(width), m_height(height)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("surface size must not be negative");
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

Colour SoftwareSurface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the surface");
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

void SoftwareSurface::setPixel(int x, int y, Colour colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the surface");
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
             static_cast<std::size_t>(x)] = colour;
}

void SoftwareSurface::fillRect(const Rect &rect, Colour colour)
{
    const Rect shown = rect & Rect{0, 0, m_width, m_height};
    for (int y = shown.top(); y < shown.bottom(); ++y) {
        for (int x = shown.left(); x < shown.right(); ++x)
            setPixel(x, y, colour);
    }
    m_filled += static_cast<long long>(shown.width) * shown.height;
}

void SoftwareSurface::drawPicture(Point at, const pictures::Picture &picture, const Rect &source,
                                  std::optional<Colour> key)
{
    const Rect inPicture = source & Rect{0, 0, picture.width(), picture.height()};
    for (int v = inPicture.top(); v < inPicture.bottom(); ++v) {
        for (int u = inPicture.left(); u < inPicture.right(); ++u) {
            const int x = at.x + u - source.x;
            const int y = at.y + v - source.y;
            if (x < 0 || y < 0 || x >= m_width || y >= m_height)
                continue;
            const pictures::Rgb p = picture.pixel(u, v);
            const Colour c{p.r, p.g, p.b};
            if (key && c == *key)
                continue;
            setPixel(x, y, c);
            ++m_pictured;
        }
    }
}

void SoftwareSurface::drawText(const Rect &clip, Point at, std::string_view text,
                               const TFontDef &font, Colour colour)
{
    m_text.push_back({clip, at, std::string(text), font, colour});
}
