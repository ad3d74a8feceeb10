/*
 * Copies a picture into a new RGBA buffer and clears the pixels of the key colour there, leaving
 * the picture itself unchanged.
 */
#include "Surface.h"

#include "Picture.h"

#include <cstring>

std::unique_ptr<std::uint8_t[]> pictureRgba(const pictures::Picture &picture, Colour key)
{
    const std::size_t count = std::size_t(picture.width()) * std::size_t(picture.height());
    std::unique_ptr<std::uint8_t[]> rgba(new std::uint8_t[count * 4]);
    // The picture's own pixels are opaque RGBA already.
    std::memcpy(rgba.get(), picture.data(), count * 4);
    std::uint8_t *pixel = rgba.get();
    for (std::size_t i = 0; i < count; ++i, pixel += 4) {
        // Only red, green and blue are compared; the alpha byte plays no part.
        if (pixel[0] == key.r && pixel[1] == key.g && pixel[2] == key.b)
            std::memset(pixel, 0, 4);
    }
    return rgba;
}
