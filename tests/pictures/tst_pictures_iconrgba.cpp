// pictures::iconRgba: the application icon as RGBA pixels at the sizes desktops use, made from
// the 4-bit icon and its mask by whole-pixel enlargement or by an unblended reduction.

#include "Pictures.h"

#include <QTest>

#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace {

using Rgba = std::tuple<int, int, int, int>;

Rgba pixelAt(const std::vector<std::uint8_t> &rgba, int size, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * size + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

// What an icon pixel should become: its palette colour, opaque, or nothing.
Rgba expectedPixel(const pictures::Icon &icon, int x, int y)
{
    if (icon.isTransparent(x, y))
        return {0, 0, 0, 0};
    const pictures::Rgb c = icon.colour(x, y);
    return {c.r, c.g, c.b, 255};
}

// A small icon written as one character a pixel: '.' transparent, else a hexadecimal palette
// index.
pictures::Icon fixture(int width, int height, std::string_view pixels)
{
    pictures::Icon icon{width, height, {}, {}};
    for (char c : pixels) {
        const bool clear = c == '.';
        const int index = c <= '9' ? c - '0' : c - 'A' + 10;
        icon.indices.push_back(static_cast<std::uint8_t>(clear ? 0 : index));
        icon.transparent.push_back(clear);
    }
    return icon;
}

QString where(int x, int y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

} // namespace

class IconRgbaTest : public QObject
{
    Q_OBJECT

private slots:
    void everySize_data();
    void everySize();
    void enlargedInWholeBlocks_data();
    void enlargedInWholeBlocks();
    void reducedBlock_data();
    void reducedBlock();
    void reducedBlocksInPlace();
    void reducedByFour();
    void mainIconAt16();
    void otherSizesRefused_data();
    void otherSizesRefused();
    void nonSquareRefused();
};

void IconRgbaTest::everySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

// At every installed size: four bytes a pixel, each pixel either nothing or a fully opaque colour
// of the palette, never a blend.
void IconRgbaTest::everySize()
{
    QFETCH(int, size);
    const std::vector<std::uint8_t> rgba = pictures::iconRgba(pictures::mainIcon(), size);
    QCOMPARE(rgba.size(), static_cast<std::size_t>(size) * size * 4);
    std::set<Rgba> palette;
    for (const pictures::Rgb &c : pictures::kStandardPalette)
        palette.insert({c.r, c.g, c.b, 255});
    int opaque = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgba p = pixelAt(rgba, size, x, y);
            if (std::get<3>(p) == 0) {
                QVERIFY2(p == Rgba(0, 0, 0, 0), qPrintable(where(x, y)));
                continue;
            }
            ++opaque;
            QVERIFY2(palette.count(p) == 1, qPrintable(where(x, y) + " is not a palette colour"));
        }
    }
    // Transparent corners, and a drawing of about the icon's share of the area.
    QCOMPARE(std::get<3>(pixelAt(rgba, size, 0, 0)), 0);
    QCOMPARE(std::get<3>(pixelAt(rgba, size, size - 1, size - 1)), 0);
    QVERIFY(opaque > size * size / 3);
    QVERIFY(opaque < size * size * 3 / 4);
}

void IconRgbaTest::enlargedInWholeBlocks_data()
{
    QTest::addColumn<int>("size");
    for (int size : {32, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

// 32 is the icon itself; 64, 128 and 256 make every icon pixel a 2, 4 or 8 pixel square.
void IconRgbaTest::enlargedInWholeBlocks()
{
    QFETCH(int, size);
    const pictures::Icon &icon = pictures::mainIcon();
    const int factor = size / 32;
    const std::vector<std::uint8_t> rgba = pictures::iconRgba(icon, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (pixelAt(rgba, size, x, y) != expectedPixel(icon, x / factor, y / factor))
                QFAIL(qPrintable(where(x, y) + " is not its icon pixel's colour"));
        }
    }
}

void IconRgbaTest::reducedBlock_data()
{
    QTest::addColumn<QString>("block"); // a 2 x 2 icon, row by row
    QTest::addColumn<int>("index");     // -1: transparent

    QTest::newRow("all transparent") << "...." << -1;
    QTest::newRow("one opaque of four") << ".B.." << -1;
    QTest::newRow("two opaque: half is enough") << "..4B" << 4;
    QTest::newRow("two opaque, upper right first") << ".B4." << 11;
    QTest::newRow("three: majority over first") << "1BB." << 11;
    QTest::newRow("three, all different: first") << ".871" << 8;
    QTest::newRow("four alike") << "6666" << 6;
    QTest::newRow("four, two and two: first") << "B00B" << 11;
    QTest::newRow("four, two and two, other order") << "0BB0" << 0;
    QTest::newRow("four, majority at the end") << "7322" << 2;
    QTest::newRow("black is a colour, not transparency") << "00.." << 0;
}

// Each 2 x 2 block becomes one of its own pixels: opaque when at least two of them are, with the
// colour most of its opaque pixels have, a tie going to the first row by row.
void IconRgbaTest::reducedBlock()
{
    QFETCH(QString, block);
    QFETCH(int, index);
    const pictures::Icon icon = fixture(2, 2, block.toStdString());
    const std::vector<std::uint8_t> rgba = pictures::iconRgba(icon, 1);
    QCOMPARE(rgba.size(), std::size_t(4));
    if (index < 0) {
        QCOMPARE(pixelAt(rgba, 1, 0, 0), Rgba(0, 0, 0, 0));
    } else {
        const pictures::Rgb c = pictures::kStandardPalette[static_cast<std::size_t>(index)];
        QCOMPARE(pixelAt(rgba, 1, 0, 0), Rgba(c.r, c.g, c.b, 255));
    }
}

// Each block of the picture lands at its own place, rows top to bottom.
void IconRgbaTest::reducedBlocksInPlace()
{
    const pictures::Icon icon = fixture(4, 4,
                                        "BB44"
                                        "BB44"
                                        "..22"
                                        ".122");
    const std::vector<std::uint8_t> rgba = pictures::iconRgba(icon, 2);
    QCOMPARE(rgba.size(), std::size_t(16));
    QCOMPARE(pixelAt(rgba, 2, 0, 0), Rgba(255, 255, 0, 255));
    QCOMPARE(pixelAt(rgba, 2, 1, 0), Rgba(0, 0, 128, 255));
    QCOMPARE(pixelAt(rgba, 2, 0, 1), Rgba(0, 0, 0, 0));
    QCOMPARE(pixelAt(rgba, 2, 1, 1), Rgba(0, 128, 0, 255));
}

// The same rule for a larger block: eight opaque pixels of sixteen make it opaque, seven do not.
void IconRgbaTest::reducedByFour()
{
    const pictures::Icon eight = fixture(4, 4,
                                         "...."
                                         "33.."
                                         "3B.."
                                         "3BB3");
    QCOMPARE(pixelAt(pictures::iconRgba(eight, 1), 1, 0, 0), Rgba(128, 128, 0, 255));
    const pictures::Icon seven = fixture(4, 4,
                                         "...."
                                         "33.."
                                         "3B.."
                                         "3B.3");
    QCOMPARE(pixelAt(pictures::iconRgba(seven, 1), 1, 0, 0), Rgba(0, 0, 0, 0));
}

// MAINICON at 16 px: every pixel stands for its 2 x 2 block by the rule above, and the picture
// keeps every colour of the icon, with the flash and its shadow still at the upper right and the
// globe's rim still at the bottom.
void IconRgbaTest::mainIconAt16()
{
    const pictures::Icon &icon = pictures::mainIcon();
    const std::vector<std::uint8_t> rgba = pictures::iconRgba(icon, 16);
    std::set<Rgba> colours16;
    std::set<Rgba> colours32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!icon.isTransparent(x, y))
                colours32.insert(expectedPixel(icon, x, y));
        }
    }
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Rgba p = pixelAt(rgba, 16, x, y);
            std::map<Rgba, int> counts;
            int opaque = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    if (!icon.isTransparent(2 * x + dx, 2 * y + dy)) {
                        ++opaque;
                        ++counts[expectedPixel(icon, 2 * x + dx, 2 * y + dy)];
                    }
                }
            }
            QVERIFY2((std::get<3>(p) == 255) == (opaque >= 2), qPrintable(where(x, y)));
            if (opaque < 2)
                continue;
            colours16.insert(p);
            QVERIFY2(counts.count(p) == 1, qPrintable(where(x, y) + " is not of its block"));
            for (const auto &[colour, count] : counts)
                QVERIFY2(count <= counts[p], qPrintable(where(x, y) + " is not the majority"));
        }
    }
    QCOMPARE(colours16, colours32);
    // The flash's black shadow at the upper right, the navy rim at the bottom middle.
    QCOMPARE(pixelAt(rgba, 16, 15, 0), Rgba(0, 0, 0, 255));
    QCOMPARE(pixelAt(rgba, 16, 13, 0), Rgba(255, 255, 0, 255));
    QCOMPARE(pixelAt(rgba, 16, 6, 15), Rgba(0, 0, 128, 255));
}

void IconRgbaTest::otherSizesRefused_data()
{
    QTest::addColumn<int>("size");
    for (int size : {0, -16, 24, 31, 33, 48, 80, 100})
        QTest::addRow("%d px", size) << size;
}

// 48 or 24 would need pixels split or merged unevenly: refused rather than smoothed.
void IconRgbaTest::otherSizesRefused()
{
    QFETCH(int, size);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, pictures::iconRgba(pictures::mainIcon(), size));
}

void IconRgbaTest::nonSquareRefused()
{
    const pictures::Icon icon = fixture(2, 1, "BB");
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, pictures::iconRgba(icon, 1));
}

QTEST_APPLESS_MAIN(IconRgbaTest)
#include "tst_pictures_iconrgba.moc"
