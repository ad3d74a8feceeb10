// zener-pictures DIR
// zener-pictures --icons DIR
//
// Writes every picture of the program as DIR/<Name>.png (24-bit RGB, pixel for pixel), and the
// application icon as DIR/MAINICON.png (32-bit with transparency) and DIR/MAINICON.ico (the
// 4-bit icon with its mask, as a Windows icon file). With --icons it writes only the icon, at
// the sizes desktop menus and software centres use, as DIR/MAINICON-<size>.png for sizes 16,
// 32, 64, 128 and 256 (see pictures::iconRgba for how each is made). DIR is created if it does
// not exist.
#include "Pictures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

QImage toImage(const pictures::Picture &picture)
{
    QImage image(picture.width(), picture.height(), QImage::Format_RGBX8888);
    const int rowBytes = picture.width() * 4;
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(image.scanLine(y), picture.data() + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<std::size_t>(rowBytes));
    return image;
}

// The icon at size x size pixels, from the same RGBA raster the program shows.
QImage iconImage(const pictures::Icon &icon, int size)
{
    const std::vector<std::uint8_t> rgba = pictures::iconRgba(icon, size);
    QImage image(size, size, QImage::Format_RGBA8888);
    const std::size_t rowBytes = static_cast<std::size_t>(size) * 4;
    for (int y = 0; y < size; ++y)
        std::memcpy(image.scanLine(y), rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    rowBytes);
    return image;
}

void put16(QByteArray &out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

void put32(QByteArray &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A Windows icon file holding the one 4-bit image: ICONDIR, one ICONDIRENTRY, then the image as
// a BITMAPINFOHEADER (twice the height, for the colour bitmap and the mask), the 16-colour
// palette, the colour bitmap and the 1-bit AND mask, both bottom row first.
QByteArray iconFile(const pictures::Icon &icon)
{
    constexpr int kHeaderSize = 40;
    constexpr int kPaletteSize = 16 * 4;
    const int xorRowBytes = (icon.width * 4 + 31) / 32 * 4;
    const int andRowBytes = (icon.width + 31) / 32 * 4;
    const int imageBytes = (xorRowBytes + andRowBytes) * icon.height;
    const int resourceBytes = kHeaderSize + kPaletteSize + imageBytes;
    constexpr int kImageOffset = 6 + 16;

    QByteArray out;
    // ICONDIR
    put16(out, 0); // reserved
    put16(out, 1); // type: icon
    put16(out, 1); // one image
    // ICONDIRENTRY
    out.append(static_cast<char>(icon.width));
    out.append(static_cast<char>(icon.height));
    out.append(static_cast<char>(16)); // colours
    out.append(static_cast<char>(0));  // reserved
    put16(out, 1);                     // planes
    put16(out, 4);                     // bits per pixel
    put32(out, static_cast<std::uint32_t>(resourceBytes));
    put32(out, kImageOffset);
    // BITMAPINFOHEADER
    put32(out, kHeaderSize);
    put32(out, static_cast<std::uint32_t>(icon.width));
    put32(out, static_cast<std::uint32_t>(icon.height * 2));
    put16(out, 1); // planes
    put16(out, 4); // bits per pixel
    put32(out, 0); // BI_RGB
    put32(out, static_cast<std::uint32_t>(imageBytes));
    put32(out, 0); // horizontal resolution
    put32(out, 0); // vertical resolution
    put32(out, 0); // colours used: all 16
    put32(out, 0); // important colours: all
    for (const pictures::Rgb &c : pictures::kStandardPalette) {
        out.append(static_cast<char>(c.b));
        out.append(static_cast<char>(c.g));
        out.append(static_cast<char>(c.r));
        out.append(static_cast<char>(0));
    }
    for (int y = icon.height - 1; y >= 0; --y) {
        QByteArray row(xorRowBytes, '\0');
        for (int x = 0; x < icon.width; ++x) {
            const int shift = x % 2 == 0 ? 4 : 0;
            row[x / 2] = static_cast<char>(row[x / 2] | (icon.index(x, y) & 0x0f) << shift);
        }
        out.append(row);
    }
    for (int y = icon.height - 1; y >= 0; --y) {
        QByteArray row(andRowBytes, '\0');
        for (int x = 0; x < icon.width; ++x) {
            if (icon.isTransparent(x, y))
                row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
        }
        out.append(row);
    }
    return out;
}

void fail(const QString &message)
{
    std::fprintf(stderr, "zener-pictures: %s\n", message.toLocal8Bit().constData());
}

// A picture's name becomes a file name in DIR, so it must stay a plain name.
bool isPlainName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok)
            return false;
    }
    return true;
}

// The icon sizes installed for the desktop: MAINICON's own 32, its half, and 2, 4 and 8 times.
constexpr int kIconSizes[] = {16, 32, 64, 128, 256};

int writeIconSizes(const QDir &dir)
{
    const pictures::Icon &icon = pictures::mainIcon();
    for (int size : kIconSizes) {
        const QString path = dir.filePath(QStringLiteral("MAINICON-%1.png").arg(size));
        if (!iconImage(icon, size).save(path, "PNG")) {
            fail(QStringLiteral("cannot write %1").arg(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool iconsOnly = argc == 3 && std::strcmp(argv[1], "--icons") == 0;
    const bool picturesAndIcon = argc == 2 && argv[1][0] != '-';
    if (!picturesAndIcon && !iconsOnly) {
        std::fprintf(stderr, "usage: zener-pictures DIR\n"
                             "       zener-pictures --icons DIR\n"
                             "Writes every picture as DIR/<Name>.png and the icon as "
                             "DIR/MAINICON.png and DIR/MAINICON.ico;\n"
                             "with --icons, the icon at 16, 32, 64, 128 and 256 pixels as "
                             "DIR/MAINICON-<size>.png.\n");
        return 2;
    }
    const QString dirName = QString::fromLocal8Bit(argv[argc - 1]);
    QDir dir(dirName);
    if (!dir.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot create directory %1").arg(dirName));
        return 1;
    }
    if (iconsOnly)
        return writeIconSizes(dir);

    for (std::string_view name : pictures::pictureNames()) {
        if (!isPlainName(name)) {
            fail(QStringLiteral("picture name %1 is not a plain file name")
                     .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
            return 1;
        }
        const QString path = dir.filePath(
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png");
        if (!toImage(pictures::picture(name)).save(path, "PNG")) {
            fail(QStringLiteral("cannot write %1").arg(path));
            return 1;
        }
    }

    const pictures::Icon &icon = pictures::mainIcon();
    const QString pngPath = dir.filePath(QStringLiteral("MAINICON.png"));
    if (!iconImage(icon, icon.width).save(pngPath, "PNG")) {
        fail(QStringLiteral("cannot write %1").arg(pngPath));
        return 1;
    }
    const QString icoPath = dir.filePath(QStringLiteral("MAINICON.ico"));
    QFile ico(icoPath);
    const QByteArray bytes = iconFile(icon);
    if (!ico.open(QIODevice::WriteOnly | QIODevice::Truncate) || ico.write(bytes) != bytes.size() ||
        !ico.flush()) {
        fail(QStringLiteral("cannot write %1").arg(icoPath));
        return 1;
    }
    return 0;
}
