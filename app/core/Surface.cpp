#include "Surface.h"

#include "Picture.h"

std::vector<std::uint8_t> pictureRgba(const pictures::Picture &picture, std::optional<Colour> key)
{
    const std::size_t count = std::size_t(picture.width()) * std::size_t(picture.height());
    std::vector<std::uint8_t> rgba(count * 4);
    const std::uint8_t *from = picture.data();
    for (std::size_t i = 0; i < count; ++i, from += 3) {
        const Colour colour{from[0], from[1], from[2]};
        if (key && colour == *key)
            continue;
        rgba[i * 4] = colour.r;
        rgba[i * 4 + 1] = colour.g;
        rgba[i * 4 + 2] = colour.b;
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}
