// ElectronSprite and HoleSprite, pixel for pixel, their 28 white corner pixels, and the sign
// and fill each carries.

#include "Pictures.h"
#include "tst_pictures_support.h"

#include <QStringList>
#include <QTest>

using namespace picturetest;
using pictures::Picture;
using pictures::Rgb;

namespace {

// Both grids side by side as their description draws them: a line per row, its number, then
// columns 0-11 of each sprite; '.' white, 'X' black, 'o' orange (253, 135, 28), 'b' blue
// (0, 128, 255).
const char *const kGrids = R"(
    ElectronSprite    HoleSprite
 0  ...XXXXXX...      ...XXXXXX...
 1  ..XXXXXXXX..      ..XXXXXXXX..
 2  .XXXoooooXX.      .XXXbbbbXXX.
 3  .XXooooooXX.      .XXbbXXbbXX.
 4  XXooooooooXX      XXbbbXXbbbXX
 5  XXoXXXXXXoXX      XXbXXXXXXbXX
 6  XXoXXXXXXoXX      XXbXXXXXXbXX
 7  XXooooooooXX      XXbbbXXbbbXX
 8  .XXoooooooX.      .XXbbXXbbbX.
 9  .XXXooooXXX.      .XXXbbbbXXX.
10  ..XXXXXXXX..      ..XXXXXXXX..
11  ...XXXXXX...      ...XXXXXX...
)";

// The rows of one sprite's grid: the first (0) or second (1) of the two.
QStringList gridOf(int which)
{
    QStringList rows;
    for (const QString &line : QString::fromLatin1(kGrids).split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 3 && words.at(0).toInt() == rows.size())
            rows << words.at(1 + which);
    }
    if (rows.size() != 12)
        qFatal("grid %d has %d rows", which, int(rows.size()));
    return rows;
}

const QStringList kElectron = gridOf(0);
const QStringList kHole = gridOf(1);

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

Q_DECLARE_METATYPE(pictures::Rgb)

class SpritesTest : public QObject
{
    Q_OBJECT

private slots:
    void grid_data();
    void grid();
    void whiteCorners_data();
    void whiteCorners();
    void signsAndFill_data();
    void signsAndFill();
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

void SpritesTest::signsAndFill_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<Rgb>("fill");
    QTest::newRow("ElectronSprite") << "ElectronSprite" << false << Rgb{253, 135, 28};
    QTest::newRow("HoleSprite") << "HoleSprite" << true << Rgb{0, 128, 255};
}

// The electron's minus is columns 3-8 on rows 5-6; the hole's plus is the same bar and columns
// 5-6 on rows 3-8. The disc is filled with the sprite's colour and holds no colour but black,
// white and that one.
void SpritesTest::signsAndFill()
{
    QFETCH(QString, name);
    QFETCH(bool, plus);
    QFETCH(Rgb, fill);
    const Picture &p = pictures::picture(name.toStdString());
    int filled = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool bar = x >= 3 && x <= 8 && y >= 5 && y <= 6;
            const bool upright = plus && x >= 5 && x <= 6 && y >= 3 && y <= 8;
            if (bar || upright)
                QCOMPARE(pixelAt(p, x, y), wanted(x, y, {0, 0, 0}));
            const Rgb c = p.pixel(x, y);
            const bool known = c == Rgb{0, 0, 0} || c == Rgb{255, 255, 255} || c == fill;
            QVERIFY2(known, qPrintable(pixelAt(p, x, y)));
            filled += c == fill ? 1 : 0;
        }
    }
    QVERIFY(filled > 0);
}

QTEST_APPLESS_MAIN(SpritesTest)
#include "tst_pictures_sprites.moc"
