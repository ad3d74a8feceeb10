#include "Picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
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
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
{
    fillRow(m_pixels.data(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
            fill);
}

void Picture::fillRow(std::uint8_t *at, std::size_t count, Rgb colour)
{
    // One pixel, then copies of it in doubling runs.
    if (count == 0)
        return;
    at[0] = colour.r;
    at[1] = colour.g;
    at[2] = colour.b;
    at[3] = 255;
    const std::size_t bytes = count * 4;
    for (std::size_t done = 4; done < bytes; done *= 2)
        std::memcpy(at + done, at, std::min(done, bytes - done));
}

Rgb Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the picture");
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
}

void Picture::setPixel(int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the picture");
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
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
    if (x1 < x0)
        return;
    for (int y = y0; y <= y1; ++y)
        fillRow(m_pixels.data() + (static_cast<std::size_t>(y) * m_width + x0) * 4,
                static_cast<std::size_t>(x1 - x0 + 1), colour);
}

} // namespace pictures
