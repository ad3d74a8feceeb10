// DashStripH and DashStripV: red dashes 8 pixels long with 8-pixel gaps, 97 of them from the
// strip's start, and the white bottom-left pixel that makes white the strips' key colour.

#include "Pictures.h"
#include "tst_pictures_support.h"

#include <QTest>

using namespace picturetest;
using pictures::kRed;
using pictures::kWhite;
using pictures::Picture;

namespace {

// Position along a strip: column of the horizontal one, row of the vertical one.
struct Strip
{
    const Picture &picture;
    bool horizontal;

    int length() const { return horizontal ? picture.width() : picture.height(); }
    int breadth() const { return horizontal ? picture.height() : picture.width(); }
    int x(int along, int across) const { return horizontal ? along : across; }
    int y(int along, int across) const { return horizontal ? across : along; }
    pictures::Rgb colour(int along, int across) const
    {
        return picture.pixel(x(along, across), y(along, across));
    }
    QString at(int along, int across) const
    {
        return pixelAt(picture, x(along, across), y(along, across));
    }
    QString want(int along, int across, pictures::Rgb c) const
    {
        return wanted(x(along, across), y(along, across), c);
    }
};

Strip strip(bool horizontal)
{
    return {pictures::picture(horizontal ? "DashStripH" : "DashStripV"), horizontal};
}

} // namespace

class DashStripsTest : public QObject
{
    Q_OBJECT

private slots:
    void pattern_data();
    void pattern();
    void shownPart_data();
    void shownPart();
    void keyPixel_data();
    void keyPixel();
};

void DashStripsTest::pattern_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("length");
    QTest::newRow("DashStripH, 3000 x 15") << true << 3000;
    QTest::newRow("DashStripV, 15 x 1552") << false << 1552;
}

// Red at 16k .. 16k + 7 for k = 0 .. 96 across the whole breadth, white elsewhere; the one
// exception is the white bottom-left pixel.
void DashStripsTest::pattern()
{
    QFETCH(bool, horizontal);
    QFETCH(int, length);
    const Strip s = strip(horizontal);
    QCOMPARE(s.length(), length);
    QCOMPARE(s.breadth(), 15);
    int red = 0;
    for (int along = 0; along < length; ++along) {
        const bool dash = along % 16 < 8 && along / 16 <= 96;
        for (int across = 0; across < 15; ++across) {
            const bool bottomLeft =
                s.x(along, across) == 0 && s.y(along, across) == s.picture.height() - 1;
            const bool isRed = dash && !bottomLeft;
            QCOMPARE(s.at(along, across), s.want(along, across, isRed ? kRed : kWhite));
            red += isRed;
        }
    }
    // The last dash is 1536-1543.
    QCOMPARE(s.at(1543, 0), s.want(1543, 0, kRed));
    QCOMPARE(s.at(1544, 0), s.want(1544, 0, kWhite));
    QCOMPARE(red, horizontal ? 97 * 8 * 15 - 1 : 97 * 8 * 15);
}

void DashStripsTest::shownPart_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("shownLength");
    QTest::addColumn<int>("dashes");
    QTest::newRow("DashStripH, top-left 57 x 3") << true << 57 << 4;
    QTest::newRow("DashStripV, top-left 3 x 105") << false << 105 << 7;
}

// The part a marker element shows: whole dashes, then white on its last pixel. The pattern
// repeats every 16 pixels, so a jump back by 14 looks like one more step of 2.
void DashStripsTest::shownPart()
{
    QFETCH(bool, horizontal);
    QFETCH(int, shownLength);
    QFETCH(int, dashes);
    const Strip s = strip(horizontal);
    int dashesSeen = 0;
    for (int along = 0; along < shownLength; ++along) {
        if (along % 16 == 0 && s.colour(along, 0) == kRed)
            ++dashesSeen;
        for (int across = 0; across < 3; ++across) {
            QCOMPARE(s.at(along, across), s.want(along, across, along % 16 < 8 ? kRed : kWhite));
            // The same colour 16 further on.
            QCOMPARE(hex(s.colour(along + 16, across)), hex(s.colour(along, across)));
        }
    }
    QCOMPARE(dashesSeen, dashes);
    QCOMPARE(s.at(shownLength - 1, 2), s.want(shownLength - 1, 2, kWhite));
}

void DashStripsTest::keyPixel_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("DashStripH") << true;
    QTest::newRow("DashStripV") << false;
}

// The bottom-left pixel is white, and in the horizontal strip it is the only white pixel of
// the dashed columns: were it red, red would be the key and the gaps would be drawn instead.
void DashStripsTest::keyPixel()
{
    QFETCH(bool, horizontal);
    const Picture &p = strip(horizontal).picture;
    QCOMPARE(pixelAt(p, 0, p.height() - 1), wanted(0, p.height() - 1, kWhite));
    if (!horizontal)
        return;
    int whiteInDashes = 0;
    for (int x = 0; x < 1544; ++x) {
        if (x % 16 >= 8)
            continue;
        for (int y = 0; y < 15; ++y)
            whiteInDashes += p.pixel(x, y) == kWhite;
    }
    QCOMPARE(whiteInDashes, 1);
}

QTEST_APPLESS_MAIN(DashStripsTest)
#include "tst_pictures_dashstrips.moc"
