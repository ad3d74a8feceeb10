#include "Surface.h"

#include "Picture.h"

#include <bit>
#include <cstring>

std::unique_ptr<std::uint8_t[]> pictureRgba(const pictures::Picture &picture,
                                            std::optional<Colour> key)
{
    const std::size_t count = std::size_t(picture.width()) * std::size_t(picture.height());
    // Every byte is written below: nothing is cleared first.
    std::unique_ptr<std::uint8_t[]> rgba(new std::uint8_t[count * 4]);
    const std::uint8_t *from = picture.data();
    std::uint8_t *to = rgba.get();
    // A pixel at a time, as one 32-bit word: R, G, B, A in memory order.
    const auto word = [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        if constexpr (std::endian::native == std::endian::little)
            return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 |
                   std::uint32_t(a) << 24;
        else
            return std::uint32_t(r) << 24 | std::uint32_t(g) << 16 | std::uint32_t(b) << 8 | a;
    };
    const bool keyed = key.has_value();
    const Colour k = key.value_or(Colour{});
    for (std::size_t i = 0; i < count; ++i, from += 3, to += 4) {
        const std::uint8_t r = from[0], g = from[1], b = from[2];
        const std::uint32_t pixel =
            keyed && r == k.r && g == k.g && b == k.b ? 0 : word(r, g, b, 255);
        std::memcpy(to, &pixel, 4);
    }
    return rgba;
}
