#include "PictureImages.h"

#include "Picture.h"
#include "Surface.h"

#include <map>
#include <tuple>

namespace {

QImage makeImage(const pictures::Picture &picture, std::optional<Colour> key)
{
    const int w = picture.width();
    const int h = picture.height();
    if (!key) {
        // The picture's rows, four bytes (r, g, b, 255) a pixel, are an RGBX8888 image as they
        // stand; Qt's own conversion makes the 32-bit image from them.
        QImage image = QImage(picture.data(), w, h, 4 * w, QImage::Format_RGBX8888)
                           .convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(1.0);
        return image;
    }
    if (w == 0 || h == 0)
        return QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    const std::unique_ptr<std::uint8_t[]> rgba = pictureRgba(picture, *key);
    QImage image = QImage(rgba.get(), w, h, 4 * w, QImage::Format_RGBA8888)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    return image;
}

} // namespace

const QImage &imageForPicture(const pictures::Picture &picture, std::optional<Colour> key)
{
    // Key: the picture's identity, whether it has a key colour, and that colour.
    using Key = std::tuple<std::uint64_t, bool, std::uint32_t>;
    static std::map<Key, QImage> cache;
    const Key k{picture.identity(), key.has_value(),
                key ? std::uint32_t(key->r) << 16 | std::uint32_t(key->g) << 8 | key->b : 0};
    // Most draws in a row show the same picture (a sprite, a band diagram): the last one found
    // is kept at hand. The map's elements stay where they are.
    static const Key *lastKey = nullptr;
    static const QImage *lastImage = nullptr;
    if (lastKey && *lastKey == k)
        return *lastImage;
    auto it = cache.find(k);
    if (it == cache.end())
        it = cache.emplace(k, makeImage(picture, key)).first;
    lastKey = &it->first;
    lastImage = &it->second;
    return it->second;
}
