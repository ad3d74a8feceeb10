#include "PictureImages.h"

#include "Picture.h"

#include <map>
#include <utility>

namespace {

QImage makeImage(const pictures::Picture &picture, bool transparent)
{
    const int w = picture.width();
    const int h = picture.height();
    QImage image(w, h, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    if (w == 0 || h == 0)
        return image;
    const pictures::Rgb key = picture.pixel(0, h - 1);
    const std::uint8_t *src = picture.data();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x, src += 3) {
            const bool keyed = transparent && src[0] == key.r && src[1] == key.g && src[2] == key.b;
            line[x] = keyed ? qRgba(0, 0, 0, 0) : qRgb(src[0], src[1], src[2]);
        }
    }
    return image;
}

} // namespace

QImage imageForPicture(const pictures::Picture &picture, bool transparent)
{
    static std::map<std::pair<const pictures::Picture *, bool>, QImage> cache;
    const auto key = std::make_pair(&picture, transparent);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, makeImage(picture, transparent)).first;
    return it->second;
}
