// CircuitPicture: the wire loop, the diode in its top side, the battery in its bottom side, and
// the white lanes in which the flow markers run.

#include "Pictures.h"
#include "tst_pictures_support.h"

#include <QTest>

#include <vector>

using namespace picturetest;
using pictures::kBlack;
using pictures::kWhite;
using pictures::Picture;

namespace {

const Picture &circuit()
{
    return pictures::picture("CircuitPicture");
}

struct Part
{
    const char *name;
    Box box;
};

// Every black part, each as one or more boxes.
std::vector<Part> blackParts()
{
    std::vector<Part> parts{
        {"top wire", {12, 27, 178, 28}},
        {"left wire", {12, 27, 13, 151}},
        {"right wire", {177, 27, 178, 151}},
        {"bottom wire, left part", {12, 150, 93, 151}},
        {"bottom wire, right part", {98, 150, 178, 151}},
        {"triangle, upright side", {83, 16, 85, 39}},
        {"cathode bar", {103, 14, 105, 40}},
        {"cathode hook", {98, 14, 105, 16}},
        {"short plate", {90, 142, 93, 159}},
        {"short plate, top row", {91, 141, 92, 141}},
        {"short plate, bottom row", {91, 160, 92, 160}},
        {"long plate", {98, 131, 100, 170}},
        {"long plate, top row", {99, 130, 99, 130}},
        {"long plate, bottom row", {99, 171, 99, 171}},
        {"plus mark, upright", {105, 128, 106, 133}},
        {"plus mark, bar", {103, 130, 108, 131}},
    };
    // The slanting sides: the upper side's rows 17-26, the lower side the same columns on rows
    // 38 down to 29.
    static const int sides[10][3] = {{17, 83, 87},  {18, 83, 89}, {19, 83, 91}, {20, 87, 93},
                                     {21, 89, 94},  {22, 91, 96}, {23, 93, 98}, {24, 94, 100},
                                     {25, 96, 105}, {26, 98, 105}};
    static const char *const upper[10] = {
        "upper side row 17", "upper side row 18", "upper side row 19", "upper side row 20",
        "upper side row 21", "upper side row 22", "upper side row 23", "upper side row 24",
        "upper side row 25", "upper side row 26"};
    static const char *const lower[10] = {
        "lower side row 38", "lower side row 37", "lower side row 36", "lower side row 35",
        "lower side row 34", "lower side row 33", "lower side row 32", "lower side row 31",
        "lower side row 30", "lower side row 29"};
    for (int i = 0; i < 10; ++i) {
        const int row = sides[i][0];
        parts.push_back({upper[i], {sides[i][1], row, sides[i][2], row}});
        parts.push_back({lower[i], {sides[i][1], 55 - row, sides[i][2], 55 - row}});
    }
    return parts;
}

bool onBlackPart(int x, int y)
{
    static const std::vector<Part> parts = blackParts();
    for (const Part &p : parts) {
        if (p.box.contains(x, y))
            return true;
    }
    return false;
}

} // namespace

class CircuitTest : public QObject
{
    Q_OBJECT

private slots:
    void size();
    void parts_data();
    void parts();
    void nothingElse();
    void slantingSideEnds_data();
    void slantingSideEnds();
    void lanes_data();
    void lanes();
};

void CircuitTest::size()
{
    QCOMPARE(circuit().width(), 190);
    QCOMPARE(circuit().height(), 176);
}

void CircuitTest::parts_data()
{
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    for (const Part &p : blackParts())
        QTest::newRow(p.name) << p.box.x0 << p.box.y0 << p.box.x1 << p.box.y1;
}

void CircuitTest::parts()
{
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    const Picture &p = circuit();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            QCOMPARE(pixelAt(p, x, y), wanted(x, y, kBlack));
    }
}

// Black on white and nothing but the parts: inside the triangle only the wire's rows are black,
// the battery's gap in the bottom wire (columns 94-97) is white, row 175 is white.
void CircuitTest::nothingElse()
{
    const Picture &p = circuit();
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x)
            QCOMPARE(pixelAt(p, x, y), wanted(x, y, onBlackPart(x, y) ? kBlack : kWhite));
    }
}

void CircuitTest::slantingSideEnds_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("row 20") << 20 << 87 << 93;
    QTest::newRow("row 35") << 35 << 87 << 93;
    QTest::newRow("row 24") << 24 << 94 << 100;
    QTest::newRow("row 31") << 31 << 94 << 100;
}

// Between the upright side and a slanting side's row the triangle is white inside, and the row
// ends short of the cathode bar.
void CircuitTest::slantingSideEnds()
{
    QFETCH(int, row);
    QFETCH(int, first);
    QFETCH(int, last);
    const Picture &p = circuit();
    for (int x = 86; x < first; ++x)
        QCOMPARE(pixelAt(p, x, row), wanted(x, row, kWhite));
    for (int x = first; x <= last; ++x)
        QCOMPARE(pixelAt(p, x, row), wanted(x, row, kBlack));
    for (int x = last + 1; x < 103; ++x)
        QCOMPARE(pixelAt(p, x, row), wanted(x, row, kWhite));
}

void CircuitTest::lanes_data()
{
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::newRow("below the top wire, left of the diode") << 14 << 29 << 82 << 31;
    QTest::newRow("below the top wire, right of the diode") << 106 << 29 << 176 << 31;
    QTest::newRow("above the bottom wire, left of the battery") << 14 << 147 << 84 << 149;
    QTest::newRow("above the bottom wire, right of the battery") << 102 << 147 << 172 << 149;
    QTest::newRow("right of the left wire") << 14 << 30 << 16 << 148;
    QTest::newRow("left of the right wire") << 174 << 30 << 176 << 148;
}

// The markers' lanes are white; where the top lane starts on column 12, the left wire's own
// columns 12-13 stay black.
void CircuitTest::lanes()
{
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    const Picture &p = circuit();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            QCOMPARE(pixelAt(p, x, y), wanted(x, y, kWhite));
    }
    for (int y = 29; y <= 31; ++y) {
        QCOMPARE(pixelAt(p, 12, y), wanted(12, y, kBlack));
        QCOMPARE(pixelAt(p, 13, y), wanted(13, y, kBlack));
    }
}

QTEST_APPLESS_MAIN(CircuitTest)
#include "tst_pictures_circuit.moc"
