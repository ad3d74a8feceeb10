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
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
{
    // The top row is filled a pixel at a time and copied into each row below: in the browser a
    // copy of memory is one instruction, and filling the 866 x 386 band diagram a pixel at a
    // time took 0.7 ms more of the first frame.
    if (m_pixels.empty())
        return;
    const auto rowLength = static_cast<std::size_t>(width);
    std::fill_n(m_pixels.begin(), rowLength, word(fill));
    for (auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(rowLength);
         row != m_pixels.end(); row += static_cast<std::ptrdiff_t>(rowLength))
        std::copy_n(m_pixels.begin(), rowLength, row);
}

std::uint32_t Picture::word(Rgb colour)
{
    // The four bytes r, g, b, 255 in memory order, whatever the machine's byte order.
    const std::uint8_t bytes[4] = {colour.r, colour.g, colour.b, 255};
    std::uint32_t pixel;
    std::memcpy(&pixel, bytes, sizeof pixel);
    return pixel;
}

Rgb Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the picture");
    const std::uint8_t *p = data() + (static_cast<std::size_t>(y) * m_width + x) * 4;
    return {p[0], p[1], p[2]};
}

void Picture::setPixel(int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the picture");
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = word(colour);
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
    const std::uint32_t pixel = word(colour);
    for (int y = y0; y <= y1; ++y) {
        const auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width;
        std::fill(row + x0, row + x1 + 1, pixel);
    }
}

} // namespace pictures
