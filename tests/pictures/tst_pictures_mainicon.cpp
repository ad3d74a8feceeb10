// MAINICON: a 32 x 32 image of 4-bit indices into the standard 16-colour palette with a 1-bit
// transparency mask.

#include "Pictures.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace {

// Indices of the standard palette.
enum : int {
    Black = 0,
    Maroon = 1,
    Green = 2,
    Olive = 3,
    Navy = 4,
    Teal = 6,
    Silver = 7,
    Grey = 8,
    Yellow = 11
};

// The icon as it should look, one character a pixel, rows top to bottom: '.' transparent, and
// for an opaque pixel its colour: Y yellow, S silver, O olive, M maroon (the Z with its
// highlights, shading and shadow), G green, T teal, A grey (ash), N navy (the globe and its
// rim), K black (the flash's shadow). Checked by eye against the exported MAINICON.png.
constexpr std::array<std::string_view, 32> kExpected{
    "..........................YYYYY.", //
    "..........................YYYYKK", //
    ".........................YYYYYK.", //
    "...SSSSSSSSSSSSSSSSSSS...YYYYKK.", //
    ".MMSYYYYYYYYYYYYYYYYYO..YYYYYK..", //
    ".MMSYYYYYYYYYYYYYYYYYO..YYYYKK..", //
    ".MMSYYYYYYYYYYYYYYYYYO.YYYYYK...", //
    "..........................YYYYY.", //
    ".MMMMMMMMMMMMMMSYYYYYO.YYYYYYYKK", //
    ".............MSYYYYYO...KKYYYYK.", //
    "............MMSYYYYO......YYYKK.", //
    "............MSYYYYO......YYYKK..", //
    "...........MSYYYYO.......YYKK...", //
    "..........MSYYYYYO......YYKK....", //
    ".........MSYNNNYO.......YKK.....", //
    "........MNNNNNNNNN.....YYK......", //
    "........NNGGTTTTTNN....YKK......", //
    ".......NNGGGGTTTTTNN..YKK.......", //
    "......NNGGGGGGTTGTTNN..K........", //
    ".....MNGGGGGGGTTGGGTN...........", //
    ".....NNGGGGGGTTGGGGTNN..........", //
    "....MNTGGGGGTTTGGGGAAN..........", //
    "...MSNTTGGGGTTTGGGGAAN..........", //
    "..MSYNTTGGGGTTTTGGGAAN..........", //
    ".MMSYNTTTGGGGTTTTGAAANS.........", //
    ".MMSYNNTTGGGGTTTTTAANNO.........", //
    ".MMSYYNTTTGTTTTTTAAANYO.........", //
    ".MMSYYNNTTTTTTTTAAANNYO.........", //
    ".MMSOOONNTTTTTAAAANNOOO.........", //
    ".MMMMMMMNNAAAAAAANNMM...........", //
    ".........NNNNNNNNN..............", //
    "............NNN.................", //
};

// The palette index a character of kExpected stands for; -1 for transparent.
int expectedIndex(char c)
{
    switch (c) {
    case '.':
        return -1;
    case 'K':
        return Black;
    case 'M':
        return Maroon;
    case 'G':
        return Green;
    case 'O':
        return Olive;
    case 'N':
        return Navy;
    case 'T':
        return Teal;
    case 'S':
        return Silver;
    case 'A':
        return Grey;
    case 'Y':
        return Yellow;
    }
    return -2; // not a character of the grid
}

// The index of the opaque pixel (x, y), or -1 where the icon is transparent or outside it.
int shown(const pictures::Icon &icon, int x, int y)
{
    if (x < 0 || y < 0 || x >= icon.width || y >= icon.height || icon.isTransparent(x, y))
        return -1;
    return icon.index(x, y);
}

bool isGlobe(int index)
{
    return index == Green || index == Teal || index == Grey || index == Navy;
}

} // namespace

class MainIconTest : public QObject
{
    Q_OBJECT

private slots:
    void format();
    void everyPixel_data();
    void everyPixel();
    void zTopBar();
    void zShadowAtItsLeft();
    void globeWithNavyRim();
    void globeOverTheZsLowerHalf();
    void flashWithBlackShadow();
    void transparentBackground();
    void palette_data();
    void palette();
    void corners_data();
    void corners();
    void coloursShown_data();
    void coloursShown();
    void flashAtUpperRight();
};

void MainIconTest::format()
{
    const pictures::Icon &icon = pictures::mainIcon();
    QCOMPARE(icon.width, 32);
    QCOMPARE(icon.height, 32);
    QCOMPARE(icon.indices.size(), std::size_t(32 * 32));
    QCOMPARE(icon.transparent.size(), std::size_t(32 * 32));
    for (std::uint8_t i : icon.indices)
        QVERIFY(i < 16);
    // Transparent background and an opaque drawing, neither of them all of the icon.
    int opaque = 0;
    for (bool t : icon.transparent)
        opaque += !t;
    QVERIFY(opaque > 32 * 32 / 3);
    QVERIFY(opaque < 32 * 32);
}

void MainIconTest::everyPixel_data()
{
    QTest::addColumn<int>("y");
    for (int y = 0; y < 32; ++y)
        QTest::addRow("row %d", y) << y;
}

// Every palette index and mask bit, one row at a time.
void MainIconTest::everyPixel()
{
    QFETCH(int, y);
    const pictures::Icon &icon = pictures::mainIcon();
    const std::string_view row = kExpected[static_cast<std::size_t>(y)];
    QCOMPARE(row.size(), std::size_t(32));
    for (int x = 0; x < 32; ++x) {
        const int expected = expectedIndex(row[static_cast<std::size_t>(x)]);
        QVERIFY2(expected >= -1, "a character the grid does not use");
        const QString where = QStringLiteral("(%1, %2)").arg(x).arg(y);
        QVERIFY2(
            icon.isTransparent(x, y) == (expected < 0),
            qPrintable(where + (expected < 0 ? " should be transparent" : " should be opaque")));
        // A transparent pixel stores index 0 under its mask bit.
        QVERIFY2(int(icon.index(x, y)) == (expected < 0 ? 0 : expected),
                 qPrintable(QStringLiteral("%1 has index %2, expected %3")
                                .arg(where)
                                .arg(icon.index(x, y))
                                .arg(expected < 0 ? 0 : expected)));
    }
}

// The Z's top bar: yellow, a silver highlight along its top, olive shading at its right end and
// the maroon shadow at its left.
void MainIconTest::zTopBar()
{
    const pictures::Icon &icon = pictures::mainIcon();
    for (int y = 4; y <= 6; ++y) {
        for (int x = 4; x <= 20; ++x)
            QCOMPARE(shown(icon, x, y), int(Yellow));
        QCOMPARE(shown(icon, 3, y), int(Silver));
        QCOMPARE(shown(icon, 21, y), int(Olive));
        QCOMPARE(shown(icon, 1, y), int(Maroon));
        QCOMPARE(shown(icon, 2, y), int(Maroon));
    }
    for (int x = 3; x <= 21; ++x)
        QCOMPARE(shown(icon, x, 3), int(Silver));
}

// In every row of the Z's left half, the leftmost opaque pixel is its maroon shadow, and where
// the Z's yellow comes right after its shadow a silver highlight lies between them.
void MainIconTest::zShadowAtItsLeft()
{
    const pictures::Icon &icon = pictures::mainIcon();
    int rows = 0;
    for (int y = 4; y <= 29; ++y) {
        int x = 0;
        while (x < 16 && shown(icon, x, y) < 0)
            ++x;
        if (x == 16)
            continue; // the gap under the top bar
        ++rows;
        if (shown(icon, x, y) == Navy)
            continue; // the globe's rim reaches past the shadow here
        QVERIFY2(shown(icon, x, y) == Maroon, qPrintable(QStringLiteral("row %1").arg(y)));
        while (shown(icon, x, y) == Maroon)
            ++x;
        if (shown(icon, x, y) != Navy && shown(icon, x, y) >= 0)
            QVERIFY2(shown(icon, x, y) == Silver,
                     qPrintable(QStringLiteral("no highlight after the shadow in row %1").arg(y)));
    }
    QVERIFY(rows >= 20);
}

// The globe: green land, teal sea and a grey night side, each row and each column of it begun and
// ended by its navy rim; the night side lies to the right of the land's middle.
void MainIconTest::globeWithNavyRim()
{
    const pictures::Icon &icon = pictures::mainIcon();
    double greenX = 0;
    double greyX = 0;
    int green = 0;
    int grey = 0;
    for (int y = 0; y < 32; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < 32; ++x) {
            const int i = shown(icon, x, y);
            if (i == Green) {
                greenX += x;
                ++green;
            }
            if (i == Grey) {
                greyX += x;
                ++grey;
            }
            if (x < 23 && isGlobe(i)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0) {
            QVERIFY2(shown(icon, first, y) == Navy, qPrintable(QStringLiteral("row %1").arg(y)));
            QVERIFY2(shown(icon, last, y) == Navy, qPrintable(QStringLiteral("row %1").arg(y)));
        }
    }
    for (int x = 0; x < 23; ++x) {
        int first = -1;
        int last = -1;
        for (int y = 0; y < 32; ++y) {
            if (isGlobe(shown(icon, x, y))) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        if (first >= 0) {
            QVERIFY2(shown(icon, x, first) == Navy, qPrintable(QStringLiteral("column %1").arg(x)));
            QVERIFY2(shown(icon, x, last) == Navy, qPrintable(QStringLiteral("column %1").arg(x)));
        }
    }
    QVERIFY(green > 20);
    QVERIFY(grey > 10);
    QVERIFY(greyX / grey > greenX / green);
}

// The globe lies over the lower half of the Z: all of it below the Z's middle row but for the
// top of its rim, the bottom of the Z hidden behind it but for its ends.
void MainIconTest::globeOverTheZsLowerHalf()
{
    const pictures::Icon &icon = pictures::mainIcon();
    int zTop = 32;
    int zBottom = -1;
    int globeTop = 32;
    double globeY = 0;
    int globe = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 23; ++x) {
            const int i = shown(icon, x, y);
            if (i == Yellow || i == Silver || i == Olive || i == Maroon) {
                zTop = std::min(zTop, y);
                zBottom = std::max(zBottom, y);
            }
            if (isGlobe(i)) {
                globeTop = std::min(globeTop, y);
                globeY += y;
                ++globe;
            }
        }
    }
    const double zMiddle = (zTop + zBottom) / 2.0;
    QVERIFY2(globeY / globe > zMiddle, "the globe's centre is not in the Z's lower half");
    QVERIFY(globeTop > zTop + (zBottom - zTop) / 3);
    // The Z's bottom bar shows left and right of the globe, with its olive shading.
    QCOMPARE(shown(icon, 4, 27), int(Yellow));
    QCOMPARE(shown(icon, 21, 27), int(Yellow));
    QCOMPARE(shown(icon, 22, 28), int(Olive));
}

// The flash at the upper right: yellow, every pixel of its black shadow touching it, both right
// of the Z's bar and in the upper part of the icon.
void MainIconTest::flashWithBlackShadow()
{
    const pictures::Icon &icon = pictures::mainIcon();
    int yellow = 0;
    int black = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int i = shown(icon, x, y);
            if (i == Yellow && x >= 22)
                ++yellow;
            if (i != Black)
                continue;
            ++black;
            const QString where = QStringLiteral("black at (%1, %2)").arg(x).arg(y);
            QVERIFY2(x >= 22 && y < 20, qPrintable(where + " is not at the upper right"));
            bool touches = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    touches = touches || shown(icon, x + dx, y + dy) == Yellow;
            }
            QVERIFY2(touches, qPrintable(where + " does not touch the flash"));
        }
    }
    QVERIFY(yellow >= 40);
    QVERIFY(black >= 20);
    // The flash reaches the top edge and runs down to the left.
    QCOMPARE(shown(icon, 26, 0), int(Yellow));
    QCOMPARE(shown(icon, 30, 0), int(Yellow));
    QCOMPARE(shown(icon, 22, 17), int(Yellow));
}

// The background: the left column, the right columns below the flash and the bottom rows beside
// the globe are transparent.
void MainIconTest::transparentBackground()
{
    const pictures::Icon &icon = pictures::mainIcon();
    for (int y = 0; y < 32; ++y)
        QVERIFY2(icon.isTransparent(0, y), qPrintable(QStringLiteral("(0, %1)").arg(y)));
    for (int y = 19; y < 32; ++y) {
        for (int x = 23; x < 32; ++x)
            QVERIFY2(icon.isTransparent(x, y),
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }
    for (int x = 0; x < 32; ++x)
        QVERIFY(icon.isTransparent(x, 31) || (x >= 12 && x <= 14));
}

void MainIconTest::palette_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::newRow("black") << 0 << 0 << 0 << 0;
    QTest::newRow("maroon") << 1 << 128 << 0 << 0;
    QTest::newRow("green") << 2 << 0 << 128 << 0;
    QTest::newRow("olive") << 3 << 128 << 128 << 0;
    QTest::newRow("navy") << 4 << 0 << 0 << 128;
    QTest::newRow("teal") << 6 << 0 << 128 << 128;
    QTest::newRow("silver") << 7 << 192 << 192 << 192;
    QTest::newRow("grey") << 8 << 128 << 128 << 128;
    QTest::newRow("yellow") << 11 << 255 << 255 << 0;
}

// The colours the icon's description names are those of the standard palette.
void MainIconTest::palette()
{
    QFETCH(int, index);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    const pictures::Rgb c = pictures::kStandardPalette[index];
    QCOMPARE(int(c.r), r);
    QCOMPARE(int(c.g), g);
    QCOMPARE(int(c.b), b);
}

void MainIconTest::corners_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("top left") << 0 << 0;
    QTest::newRow("top right") << 31 << 0;
    QTest::newRow("bottom left") << 0 << 31;
    QTest::newRow("bottom right") << 31 << 31;
}

void MainIconTest::corners()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QVERIFY(pictures::mainIcon().isTransparent(x, y));
}

void MainIconTest::coloursShown_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("yellow Z and flash") << int(Yellow);
    QTest::newRow("silver highlights") << int(Silver);
    QTest::newRow("olive shading") << int(Olive);
    QTest::newRow("maroon shadow") << int(Maroon);
    QTest::newRow("green globe") << int(Green);
    QTest::newRow("grey globe") << int(Grey);
    QTest::newRow("teal globe") << int(Teal);
    QTest::newRow("navy rim") << int(Navy);
    QTest::newRow("black shadow") << int(Black);
}

// Every colour of the description is among the opaque pixels.
void MainIconTest::coloursShown()
{
    QFETCH(int, index);
    const pictures::Icon &icon = pictures::mainIcon();
    int count = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            count += !icon.isTransparent(x, y) && icon.index(x, y) == index;
    }
    QVERIFY(count > 0);
}

// The flash at the upper right: yellow with black beside it in the top right quarter, and the
// globe's navy rim only in the lower half.
void MainIconTest::flashAtUpperRight()
{
    const pictures::Icon &icon = pictures::mainIcon();
    int yellow = 0;
    int black = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 16; x < 32; ++x) {
            if (icon.isTransparent(x, y))
                continue;
            yellow += icon.index(x, y) == Yellow;
            black += icon.index(x, y) == Black;
        }
    }
    QVERIFY(yellow > 0);
    QVERIFY(black > 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!icon.isTransparent(x, y) && icon.index(x, y) == Navy)
                QVERIFY2(y >= 12, qPrintable(QStringLiteral("navy at (%1, %2)").arg(x).arg(y)));
        }
    }
}

QTEST_APPLESS_MAIN(MainIconTest)
#include "tst_pictures_mainicon.moc"
