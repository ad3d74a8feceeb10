#include "Picture.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace pictures {

namespace {

// Checked before anything is allocated for the pixels.
int checkedSize(int size)
{
    if (size < 0)
        throw std::invalid_argument("picture size must not be negative");
    return size;
}

} // namespace

std::uint64_t Picture::newIdentity()
{
    static std::uint64_t last = 0;
    return ++last;
}

Picture::Picture(const Picture &other)
    : m_width(other.m_width), m_height(other.m_height), m_pixels(other.m_pixels)
{
}

Picture::Picture(Picture &&other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_pixels(std::move(other.m_pixels))
{
    other.m_identity = newIdentity();
    other.m_width = 0;
    other.m_height = 0;
}

Picture &Picture::operator=(const Picture &other)
{
    if (this != &other) {
        m_width = other.m_width;
        m_height = other.m_height;
        m_pixels = other.m_pixels;
        m_identity = newIdentity();
    }
    return *this;
}

Picture &Picture::operator=(Picture &&other) noexcept
{
    if (this != &other) {
        m_width = other.m_width;
        m_height = other.m_height;
        m_pixels = std::move(other.m_pixels);
        m_identity = newIdentity();
        other.m_identity = newIdentity();
        other.m_width = 0;
        other.m_height = 0;
    }
    return *this;
}

Picture::Picture(int width, int height, Rgb fill)
    : m_width(checkedSize(width)), m_height(checkedSize(height)),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, fill.r)
{
    // A grey fill (white, black) is one byte throughout, set already.
    if (fill.g == fill.r && fill.b == fill.r)
        return;
    for (std::size_t i = 0; i < m_pixels.size(); i += 3) {
        m_pixels[i] = fill.r;
        m_pixels[i + 1] = fill.g;
        m_pixels[i + 2] = fill.b;
    }
}

Rgb Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the picture");
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 3;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
}

void Picture::setPixel(int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the picture");
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 3;
    m_pixels[i] = colour.r;
    m_pixels[i + 1] = colour.g;
    m_pixels[i + 2] = colour.b;
    m_identity = newIdentity();
}

void Picture::fillRect(int x0, int y0, int x1, int y1, Rgb colour)
{
    m_identity = newIdentity();
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width - 1);
    y1 = std::min(y1, m_height - 1);
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t *p = m_pixels.data() + (static_cast<std::size_t>(y) * m_width + x0) * 3;
        for (int x = x0; x <= x1; ++x, p += 3) {
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
}

} // namespace pictures
