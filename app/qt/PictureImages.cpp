#include "PictureImages.h"

#include "Picture.h"

#include <map>
#include <tuple>

namespace {

QImage makeImage(const pictures::Picture &picture, std::optional<Colour> key)
{
    const int w = picture.width();
    const int h = picture.height();
    const QImage::Format format = key ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (w == 0 || h == 0)
        return QImage(w, h, format);
    // The picture's rows, three bytes (r, g, b) a pixel, are an RGB888 image as they stand; Qt's
    // own conversion makes the 32-bit image from them.
    const QImage rows(picture.data(), w, h, 3 * w, QImage::Format_RGB888);
    QImage image = rows.convertToFormat(format);
    image.setDevicePixelRatio(1.0);
    if (key) {
        const QRgb keyRgb = qRgb(key->r, key->g, key->b);
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                if (line[x] == keyRgb)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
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
    auto it = cache.find(k);
    if (it == cache.end())
        it = cache.emplace(k, makeImage(picture, key)).first;
    return it->second;
}
