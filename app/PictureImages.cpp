#include "PictureImages.h"

#include "Picture.h"

#include <map>
#include <utility>

namespace {

QImage makeImage(const pictures::Picture &picture, bool transparent)
{
    const int w = picture.width();
    const int h = picture.height();
    const QImage::Format format =
        transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (w == 0 || h == 0)
        return QImage(w, h, format);
    // The picture's rows, three bytes (r, g, b) a pixel, are an RGB888 image as they stand; Qt's
    // own conversion makes the 32-bit image from them.
    const QImage rows(picture.data(), w, h, 3 * w, QImage::Format_RGB888);
    QImage image = rows.convertToFormat(format);
    image.setDevicePixelRatio(1.0);
    if (transparent) {
        const QRgb key = image.pixel(0, h - 1);
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                if (line[x] == key)
                    line[x] = qRgba(0, 0, 0, 0);
            }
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
