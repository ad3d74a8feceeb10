// ElectronSprite and HoleSprite, pixel for pixel, and their 28 white corner pixels.

#include "Pictures.h"
#include "tst_pictures_support.h"

#include <QStringList>
#include <QTest>

using namespace picturetest;
using pictures::Picture;
using pictures::Rgb;

namespace {

// '.' white, 'X' black, 'o' orange (253, 135, 28), 'b' blue (0, 128, 255).
const QStringList kElectron{
    "...XXXXXX...", "..XXXXXXXX..", ".XXXoooooXX.", ".XXooooooXX.", "XXooooooooXX", "XXoXXXXXXoXX",
    "XXoXXXXXXoXX", "XXooooooooXX", ".XXoooooooX.", ".XXXooooXXX.", "..XXXXXXXX..", "...XXXXXX...",
};

const QStringList kHole{
    "...XXXXXX...", "..XXXXXXXX..", ".XXXbbbbXXX.", ".XXbbXXbbXX.", "XXbbbXXbbbXX", "XXbXXXXXXbXX",
    "XXbXXXXXXbXX", "XXbbbXXbbbXX", ".XXbbXXbbbX.", ".XXXbbbbXXX.", "..XXXXXXXX..", "...XXXXXX...",
};

Rgb colourOf(QChar c)
{
    switch (c.toLatin1()) {
    case 'X':
        return {0, 0, 0};
    case 'o':
        return {253, 135, 28};
    case 'b':
        return {0, 128, 255};
    default:
        return {255, 255, 255};
    }
}

// Whether (x, y) lies in one of the corners cut off the disc: 3, 2, 1 and 1 pixels of rows 0-3
// (and of rows 11-8) from either edge.
bool inCorner(int x, int y)
{
    const int row = y < 6 ? y : 11 - y;
    const int col = x < 6 ? x : 11 - x;
    static const int cut[4] = {3, 2, 1, 1}; // white pixels from the edge, rows 0..3
    return row < 4 && col < cut[row];
}

} // namespace

class SpritesTest : public QObject
{
    Q_OBJECT

private slots:
    void grid_data();
    void grid();
    void whiteCorners_data();
    void whiteCorners();
};

void SpritesTest::grid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("ElectronSprite") << "ElectronSprite" << kElectron;
    QTest::newRow("HoleSprite") << "HoleSprite" << kHole;
}

void SpritesTest::grid()
{
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    const Picture &p = pictures::picture(name.toStdString());
    QCOMPARE(p.width(), 12);
    QCOMPARE(p.height(), 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x)
            QCOMPARE(pixelAt(p, x, y), wanted(x, y, colourOf(rows[y][x])));
    }
}

void SpritesTest::whiteCorners_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("ElectronSprite") << "ElectronSprite";
    QTest::newRow("HoleSprite") << "HoleSprite";
}

// Exactly 28 white pixels, all in the four corners, with the white key pixel at the bottom left:
// over any background the sprite shows the background only in its corners.
void SpritesTest::whiteCorners()
{
    QFETCH(QString, name);
    const Picture &p = pictures::picture(name.toStdString());
    int white = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool isWhite = p.pixel(x, y) == Rgb{255, 255, 255};
            QCOMPARE(isWhite, inCorner(x, y));
            white += isWhite;
        }
    }
    QCOMPARE(white, 28);
    QCOMPARE(pixelAt(p, 0, 11), wanted(0, 11, {255, 255, 255}));
}

QTEST_APPLESS_MAIN(SpritesTest)
#include "tst_pictures_sprites.moc"
