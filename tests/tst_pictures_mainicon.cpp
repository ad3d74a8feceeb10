// MAINICON: a 32 x 32 image of 4-bit indices into the standard 16-colour palette with a 1-bit
// transparency mask.

#include "Pictures.h"

#include <QTest>

#include <set>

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

} // namespace

class MainIconTest : public QObject
{
    Q_OBJECT

private slots:
    void format();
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
