// The four current-voltage graphs Characteristic0 .. Characteristic3: axes, ticks, the two
// branches of the curve, the red operating-point marks, the pixels in which the four differ, and
// the boxes and colours of the label glyphs.

#include "Pictures.h"
#include "tst_pictures_support.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

using namespace picturetest;
using pictures::kBlack;
using pictures::kRed;
using pictures::kWhite;
using pictures::Picture;
using pictures::Rgb;

namespace {

// The greys (g, g, g) of the glyphs' edges, in the words of their description.
std::vector<int> describedGreys()
{
    const QString text =
        QStringLiteral("77, 104, 124, 140, 154, 167, 178, 189, 199, 208, 217, 225, 233 and 240");
    std::vector<int> greys;
    static const QRegularExpression number(QStringLiteral("\\d+"));
    auto it = number.globalMatch(text);
    while (it.hasNext())
        greys.push_back(it.next().captured().toInt());
    return greys;
}
const std::vector<int> kGreys = describedGreys();

const Picture &graph(int step)
{
    return pictures::picture(QStringLiteral("Characteristic%1").arg(step).toStdString());
}

// Rows firstRow..lastRow, each black on columns firstColumn..lastColumn.
struct Run
{
    int firstRow, lastRow, firstColumn, lastColumn;
};

// Runs read from a table of rows and columns, pairs of cells side by side; empty cells are
// left out.
std::vector<Run> runsOf(const char *table)
{
    std::vector<Run> runs;
    for (const QStringList &row : tableRows(table)) {
        for (qsizetype cell = 0; cell + 1 < row.size(); cell += 2) {
            if (row.at(cell).isEmpty())
                continue;
            const Range rows = range(row.at(cell));
            const Range columns = range(row.at(cell + 1));
            runs.push_back({rows.first, rows.last, columns.first, columns.last});
        }
    }
    return runs;
}

// The forward branch: on row 62 from the I axis to column 159, then rising along the runs of
// its table (rows, columns; three pairs a line).
const std::vector<Run> kForward = [] {
    std::vector<Run> runs{{62, 62, 147, 159}};
    const std::vector<Run> rising = runsOf(R"(
        | 61 | 157-160 | 53-54 | 164-165 | 28-30 | 172-173 |
        | 60 | 159-161 | 50-52 | 165-166 | 24-27 | 173-174 |
        | 59 | 160-162 | 48-49 | 166-167 | 20-23 | 174-175 |
        | 58 | 161-163 | 45-47 | 167-168 | 17-19 | 175-176 |
        | 57 | 162-163 | 42-44 | 168-169 | 13-16 | 176-177 |
        | 55-56 | 163-164 | 38-41 | 169-170 | 9-12 | 177-178 |
        | | | 35-37 | 170-171 | 6-8 | 178-179 |
        | | | 31-34 | 171-172 | | |
    )");
    runs.insert(runs.end(), rising.begin(), rising.end());
    return runs;
}();

// The reverse branch of Characteristic0 and Characteristic1, as its table gives it.
const std::vector<Run> kReverse = runsOf(R"(
    | 66 | 101-144 |
    | 67 | 77-122 |
    | 68 | 75-100 |
    | 69 | 74-77 |
    | 70-71 | 74-75 |
    | 72-91 | 73-74 |
    | 92-112 | 72-73 |
    | 113-133 | 71-72 |
    | 134-154 | 70-71 |
    | 155-166 | 69-70 |
)");

// The reverse branch of the given picture: on row 66 from column 98 in Characteristic2 and
// Characteristic3, on row 68 only to column 99 in Characteristic3.
std::vector<Run> reverseBranch(int step)
{
    std::vector<Run> runs(kReverse.begin(), kReverse.end());
    if (step >= 2)
        runs[0].firstColumn = 98;
    if (step == 3)
        runs[2].lastColumn = 99;
    return runs;
}

// Axes: the three lines of each, as boxes one pixel across.
constexpr std::array<Box, 6> kAxes{{
    {10, 63, 189, 63},
    {9, 64, 190, 64},
    {10, 65, 189, 65},
    {147, 5, 147, 164},
    {148, 4, 148, 165},
    {149, 5, 149, 164},
}};

constexpr std::array<int, 4> kVoltTicks{122, 97, 72, 47};
constexpr std::array<int, 4> kCurrentTicks{84, 104, 124, 144};

// The operating point's mark, as its table gives it: the vertical and the horizontal red line,
// and the operating point with its voltage and current.
struct Mark
{
    Box vertical;
    Box horizontal;
    int x;
    int y;
    double volts;
    double milliamperes;
};

const char *const kMarkTable = R"(
    | `Characteristic0` | column 148, rows 61-67 | row 64, columns 145-151 | (148, 64): 0 V, 0 mA |
    | `Characteristic1` | column 122, rows 63-70 | row 67, columns 119-149 | (122, 67): 1 V, 1.5 mA |
    | `Characteristic2` | column 97, rows 63-71 | row 68, columns 94-149 | (97, 68): 2 V, 2 mA |
    | `Characteristic3` | column 72, rows 64-102 | row 99, columns 69-149 | (72, 99): 3 V, 17.5 mA, on the steep breakdown part |
)";

std::vector<Mark> describedMarks()
{
    static const QRegularExpression vertical(QStringLiteral(R"(^column (\d+), rows (\d+-\d+)$)"));
    static const QRegularExpression horizontal(QStringLiteral(R"(^row (\d+), columns (\d+-\d+)$)"));
    static const QRegularExpression point(
        QStringLiteral(R"(^\((\d+), (\d+)\): ([\d.]+) V, ([\d.]+) mA)"));
    std::vector<Mark> marks;
    for (const QStringList &row : tableRows(kMarkTable)) {
        const auto v = vertical.match(row.at(1));
        const auto h = horizontal.match(row.at(2));
        const auto o = point.match(row.at(3));
        if (!v.hasMatch() || !h.hasMatch() || !o.hasMatch())
            qFatal("unreadable mark of %s", qPrintable(row.at(0)));
        const int column = v.captured(1).toInt();
        const Range rows = range(v.captured(2));
        const int markRow = h.captured(1).toInt();
        const Range columns = range(h.captured(2));
        marks.push_back({{column, rows.first, column, rows.last},
                         {columns.first, markRow, columns.last, markRow},
                         o.captured(1).toInt(),
                         o.captured(2).toInt(),
                         o.captured(3).toDouble(),
                         o.captured(4).toDouble()});
    }
    return marks;
}
const std::vector<Mark> kMarks = describedMarks();

bool onMark(int step, int x, int y)
{
    return kMarks[step].vertical.contains(x, y) || kMarks[step].horizontal.contains(x, y);
}

struct NamedBox
{
    const char *name;
    Box box;
};

// The glyph boxes of the labels; the numbers of the I axis as whole numbers.
constexpr std::array<NamedBox, 16> kGlyphBoxes{{
    {"U", {5, 47, 14, 56}},
    {"slash of U/V", {15, 46, 20, 57}},
    {"V", {22, 47, 30, 56}},
    {"4", {44, 51, 49, 58}},
    {"3", {70, 51, 74, 58}},
    {"2", {95, 51, 99, 58}},
    {"1", {120, 51, 123, 58}},
    {"10", {154, 80, 164, 87}},
    {"20", {154, 101, 164, 108}},
    {"30", {154, 120, 164, 127}},
    {"40", {154, 139, 164, 146}},
    {"I", {157, 161, 160, 170}},
    {"slash of I/mA", {162, 160, 167, 171}},
    {"m", {168, 164, 177, 170}},
    {"A", {179, 161, 187, 170}},
    // The second digits' own box, where the first digit ends before it.
    {"0 of 10", {160, 80, 164, 87}},
}};

bool inGlyphBox(int x, int y)
{
    for (const NamedBox &g : kGlyphBoxes) {
        if (g.box.contains(x, y))
            return true;
    }
    return false;
}

bool isGrey(Rgb c)
{
    for (int g : kGreys) {
        if (c == Rgb{std::uint8_t(g), std::uint8_t(g), std::uint8_t(g)})
            return true;
    }
    return false;
}

// What every pixel outside the label glyphs should be: the red mark over the axes, ticks and
// curve in black, white elsewhere.
Rgb lineArt(int step, int x, int y)
{
    if (onMark(step, x, y))
        return kRed;
    for (const Box &a : kAxes) {
        if (a.contains(x, y))
            return kBlack;
    }
    for (int t : kVoltTicks) {
        if (x == t && (y == 61 || y == 62))
            return kBlack;
    }
    for (int t : kCurrentTicks) {
        if (y == t && (x == 150 || x == 151))
            return kBlack;
    }
    std::vector<Run> runs(kForward.begin(), kForward.end());
    const std::vector<Run> reverse = reverseBranch(step);
    runs.insert(runs.end(), reverse.begin(), reverse.end());
    for (const Run &r : runs) {
        if (y >= r.firstRow && y <= r.lastRow && x >= r.firstColumn && x <= r.lastColumn)
            return kBlack;
    }
    return kWhite;
}

} // namespace

class CharacteristicTest : public QObject
{
    Q_OBJECT

private slots:
    void extent_data();
    void extent();
    void axes_data();
    void axes();
    void ticks_data();
    void ticks();
    void curveRuns_data();
    void curveRuns();
    void scale();
    void marks_data();
    void marks();
    void marksSitOnTheScale_data();
    void marksSitOnTheScale();
    void breakdownDriftsLeft();
    void breakdownUnderMark();
    void differingPixels_data();
    void differingPixels();
    void onlyLineArtOutsideLabels_data();
    void onlyLineArtOutsideLabels();
    void glyphBoxes_data();
    void glyphBoxes();
    void whiteAroundLabels();
    void slashes_data();
    void slashes();
    void glyphColours_data();
    void glyphColours();
    void colourSet_data();
    void colourSet();
};

static void addStepRows()
{
    QTest::addColumn<int>("step");
    for (int s = 0; s < 4; ++s)
        QTest::addRow("Characteristic%d", s) << s;
}

void CharacteristicTest::extent_data()
{
    addStepRows();
}

// 196 x 177; everything lies on rows 4-171, rows 172-176 are white.
void CharacteristicTest::extent()
{
    QFETCH(int, step);
    const Picture &p = graph(step);
    QCOMPARE(p.width(), 196);
    QCOMPARE(p.height(), 177);
    const auto ink = boundingBox(p, {0, 0, 195, 176}, [](int, int, Rgb c) { return c != kWhite; });
    QCOMPARE(describe(ink), describe(Box{5, 4, 190, 171}));
    for (int y = 172; y <= 176; ++y) {
        for (int x = 0; x < 196; ++x)
            QCOMPARE(pixelAt(p, x, y), wanted(x, y, kWhite));
    }
}

void CharacteristicTest::axes_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    for (int s = 0; s < 4; ++s) {
        QTest::addRow("U axis row 63, Characteristic%d", s) << s << 10 << 63 << 189 << 63;
        QTest::addRow("U axis row 64, Characteristic%d", s) << s << 9 << 64 << 190 << 64;
        QTest::addRow("U axis row 65, Characteristic%d", s) << s << 10 << 65 << 189 << 65;
        QTest::addRow("I axis column 147, Characteristic%d", s) << s << 147 << 5 << 147 << 164;
        QTest::addRow("I axis column 148, Characteristic%d", s) << s << 148 << 4 << 148 << 165;
        QTest::addRow("I axis column 149, Characteristic%d", s) << s << 149 << 5 << 149 << 164;
    }
}

// Each line of an axis is black from end to end (red where the mark crosses it) and white just
// beyond both ends.
void CharacteristicTest::axes()
{
    QFETCH(int, step);
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    const Picture &p = graph(step);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            QCOMPARE(pixelAt(p, x, y), wanted(x, y, onMark(step, x, y) ? kRed : kBlack));
    }
    const int dx = y0 == y1 ? 1 : 0;
    const int dy = 1 - dx;
    QCOMPARE(pixelAt(p, x0 - dx, y0 - dy), wanted(x0 - dx, y0 - dy, kWhite));
    QCOMPARE(pixelAt(p, x1 + dx, y1 + dy), wanted(x1 + dx, y1 + dy, kWhite));
}

void CharacteristicTest::ticks_data()
{
    // The tick's pixel next to the axis and the direction away from the axis.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("1 V") << 122 << 62 << 0 << -1;
    QTest::newRow("2 V") << 97 << 62 << 0 << -1;
    QTest::newRow("3 V") << 72 << 62 << 0 << -1;
    QTest::newRow("4 V") << 47 << 62 << 0 << -1;
    QTest::newRow("10 mA") << 150 << 84 << 1 << 0;
    QTest::newRow("20 mA") << 150 << 104 << 1 << 0;
    QTest::newRow("30 mA") << 150 << 124 << 1 << 0;
    QTest::newRow("40 mA") << 150 << 144 << 1 << 0;
}

// A tick is 2 pixels standing on the U axis or lying beside the I axis, white around it.
void CharacteristicTest::ticks()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, dx);
    QFETCH(int, dy);
    for (int step = 0; step < 4; ++step) {
        const Picture &p = graph(step);
        for (int i = 0; i < 2; ++i) {
            const int tx = x + i * dx;
            const int ty = y + i * dy;
            QCOMPARE(pixelAt(p, tx, ty), wanted(tx, ty, kBlack));
            // Both sides.
            QCOMPARE(pixelAt(p, tx - dy, ty - dx), wanted(tx - dy, ty - dx, kWhite));
            QCOMPARE(pixelAt(p, tx + dy, ty + dx), wanted(tx + dy, ty + dx, kWhite));
        }
        // Beyond the tip.
        QCOMPARE(pixelAt(p, x + 2 * dx, y + 2 * dy), wanted(x + 2 * dx, y + 2 * dy, kWhite));
    }
}

void CharacteristicTest::curveRuns_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");
    for (int s = 0; s < 4; ++s) {
        for (const Run &r : kForward) {
            QTest::addRow("forward rows %d-%d, Characteristic%d", r.firstRow, r.lastRow, s)
                << s << r.firstRow << r.lastRow << r.firstColumn << r.lastColumn;
        }
        for (const Run &r : reverseBranch(s)) {
            QTest::addRow("reverse rows %d-%d, Characteristic%d", r.firstRow, r.lastRow, s)
                << s << r.firstRow << r.lastRow << r.firstColumn << r.lastColumn;
        }
    }
}

// Every row of a run is black from its first to its last column and white just beyond them,
// except where the red mark lies over it.
void CharacteristicTest::curveRuns()
{
    QFETCH(int, step);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    const Picture &p = graph(step);
    const auto expect = [&](int x, int y, Rgb c) {
        return wanted(x, y, onMark(step, x, y) ? kRed : c);
    };
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int x = firstColumn; x <= lastColumn; ++x)
            QCOMPARE(pixelAt(p, x, y), expect(x, y, kBlack));
        // Row 62 starts on the I axis, which is black anyway.
        if (y != 62)
            QCOMPARE(pixelAt(p, firstColumn - 1, y), expect(firstColumn - 1, y, kWhite));
        QCOMPARE(pixelAt(p, lastColumn + 1, y), expect(lastColumn + 1, y, kWhite));
    }
}

// The ticks stand where the scale puts them: 26 columns from the origin to 1 V and 25 a volt
// after that, 2 rows a milliampere below the origin; fourteen greys, all different.
void CharacteristicTest::scale()
{
    for (int volts = 1; volts <= 4; ++volts)
        QCOMPARE(kVoltTicks[std::size_t(volts - 1)], 148 - 26 - 25 * (volts - 1));
    for (int tens = 1; tens <= 4; ++tens)
        QCOMPARE(kCurrentTicks[std::size_t(tens - 1)], 64 + 2 * 10 * tens);
    QCOMPARE(int(kGreys.size()), 14);
    QCOMPARE(int(std::set<int>(kGreys.begin(), kGreys.end()).size()), 14);
}

void CharacteristicTest::marksSitOnTheScale_data()
{
    QTest::addColumn<int>("step");
    for (int step = 0; step < 4; ++step)
        QTest::addRow("Characteristic%d", step) << step;
}

// Each mark of the table crosses at its operating point, which lies at its voltage and current
// on the scale: at 1 to 3 V the vertical line starts on the U axis and ends 3 pixels below the
// crossing, the horizontal one starts 3 pixels left of it and ends on the I axis' right edge;
// at 0 V the mark is a cross of two 7-pixel lines centred on the origin.
void CharacteristicTest::marksSitOnTheScale()
{
    QFETCH(int, step);
    const Mark &m = kMarks[std::size_t(step)];
    QCOMPARE(m.volts, double(step));
    const int column = step == 0 ? 148 : 148 - 26 - 25 * (step - 1);
    QCOMPARE(m.x, column);
    QCOMPARE(m.y, 64 + int(2 * m.milliamperes));
    QCOMPARE(m.vertical.x0, m.x);
    QCOMPARE(m.vertical.x1, m.x);
    QCOMPARE(m.horizontal.y0, m.y);
    QCOMPARE(m.horizontal.y1, m.y);
    if (step == 0) {
        QCOMPARE(m.milliamperes, 0.0);
        QCOMPARE(m.vertical, (Box{148, 61, 148, 67}));
        QCOMPARE(m.horizontal, (Box{145, 64, 151, 64}));
        return;
    }
    QVERIFY(m.vertical.y0 >= 63 && m.vertical.y0 <= 65);
    QCOMPARE(m.vertical.y1, m.y + 3);
    QCOMPARE(m.horizontal.x0, m.x - 3);
    QCOMPARE(m.horizontal.x1, 149);
}

// Below the knee the breakdown falls 2 columns wide, one column further left every 20 to 21
// rows, down to row 166.
void CharacteristicTest::breakdownDriftsLeft()
{
    const auto steep = std::find_if(kReverse.begin(), kReverse.end(),
                                    [](const Run &r) { return r.firstRow == 72; });
    QVERIFY(steep != kReverse.end());
    for (auto r = steep; r != kReverse.end(); ++r) {
        QCOMPARE(r->lastColumn - r->firstColumn + 1, 2);
        if (r != steep) {
            QCOMPARE(r->firstRow, (r - 1)->lastRow + 1);
            QCOMPARE(r->firstColumn, (r - 1)->firstColumn - 1);
        }
        if (r + 1 != kReverse.end())
            QVERIFY(r->lastRow - r->firstRow + 1 >= 20 && r->lastRow - r->firstRow + 1 <= 21);
    }
    QCOMPARE(kReverse.back().lastRow, 166);
}

void CharacteristicTest::marks_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");
    for (int step = 0; step < 4; ++step) {
        const Mark &m = kMarks[std::size_t(step)];
        QTest::addRow("Characteristic%d: %g V, %g mA", step, m.volts, m.milliamperes)
            << step << m.vertical.x0 << m.vertical.y0 << m.vertical.y1 << m.horizontal.y0
            << m.horizontal.x0 << m.horizontal.x1;
    }
}

// The red mark is a vertical and a horizontal line, drawn over what lies beneath, and the only
// red of the picture.
void CharacteristicTest::marks()
{
    QFETCH(int, step);
    QFETCH(int, column);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, row);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    const Picture &p = graph(step);
    int red = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const bool mark = (x == column && y >= firstRow && y <= lastRow) ||
                              (y == row && x >= firstColumn && x <= lastColumn);
            if (mark)
                QCOMPARE(pixelAt(p, x, y), wanted(x, y, kRed));
            if (p.pixel(x, y) == kRed)
                ++red;
        }
    }
    QCOMPARE(red, (lastRow - firstRow + 1) + (lastColumn - firstColumn + 1) - 1);
}

// In Characteristic3 the vertical line covers the curve's column 72 on rows 92-102, so the curve
// shows there only in column 73 (red on the horizontal line's row 99).
void CharacteristicTest::breakdownUnderMark()
{
    const Picture &p = graph(3);
    for (int y = 92; y <= 102; ++y) {
        QCOMPARE(pixelAt(p, 72, y), wanted(72, y, kRed));
        QCOMPARE(pixelAt(p, 73, y), wanted(73, y, y == 99 ? kRed : kBlack));
        QCOMPARE(pixelAt(p, 74, y), wanted(74, y, y == 99 ? kRed : kWhite));
    }
}

void CharacteristicTest::differingPixels_data()
{
    using Pixels = std::vector<std::pair<int, int>>;
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<Pixels>("differing");
    QTest::newRow("Characteristic0 / Characteristic1") << 0 << 1 << Pixels{};
    QTest::newRow("Characteristic1 / Characteristic2")
        << 1 << 2 << Pixels{{98, 66}, {99, 66}, {100, 66}};
    QTest::newRow("Characteristic1 / Characteristic3")
        << 1 << 3 << Pixels{{98, 66}, {99, 66}, {100, 66}, {100, 68}};
    // Characteristic3's shorter run on row 68 ends under Characteristic2's red line.
    QTest::newRow("Characteristic2 / Characteristic3") << 2 << 3 << Pixels{};
}

// Away from both marks, two pictures differ in exactly the curve pixels listed; each of them is
// black in one picture and white in the other.
void CharacteristicTest::differingPixels()
{
    using Pixels = std::vector<std::pair<int, int>>;
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(Pixels, differing);
    const Picture &a = graph(first);
    const Picture &b = graph(second);
    Pixels found;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (onMark(first, x, y) || onMark(second, x, y))
                continue;
            if (a.pixel(x, y) != b.pixel(x, y)) {
                found.emplace_back(x, y);
                const std::set<QString> pair{hex(a.pixel(x, y)), hex(b.pixel(x, y))};
                QCOMPARE(pair, (std::set<QString>{hex(kBlack), hex(kWhite)}));
            }
        }
    }
    std::sort(found.begin(), found.end(), [](auto l, auto r) {
        return std::pair(l.second, l.first) < std::pair(r.second, r.first);
    });
    QCOMPARE(found, differing);
}

void CharacteristicTest::onlyLineArtOutsideLabels_data()
{
    addStepRows();
}

// Outside the label glyphs every pixel is the mark's red, the black of an axis, a tick or the
// curve, or white: nothing else is drawn.
void CharacteristicTest::onlyLineArtOutsideLabels()
{
    QFETCH(int, step);
    const Picture &p = graph(step);
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            if (!inGlyphBox(x, y))
                QCOMPARE(pixelAt(p, x, y), wanted(x, y, lineArt(step, x, y)));
        }
    }
}

void CharacteristicTest::glyphBoxes_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    for (int s = 0; s < 4; ++s) {
        for (const NamedBox &g : kGlyphBoxes) {
            QTest::addRow("%s, Characteristic%d", g.name, s)
                << s << g.box.x0 << g.box.y0 << g.box.x1 << g.box.y1;
        }
        // Where the two digits of 20 and 30 are apart, the second one's box alone.
        QTest::addRow("0 of 20, Characteristic%d", s) << s << 160 << 101 << 164 << 108;
        QTest::addRow("0 of 30, Characteristic%d", s) << s << 160 << 120 << 164 << 127;
    }
}

// The non-white pixels of a glyph fill its box exactly: each outer row and column of the box
// holds ink. For the second digits of 10, 20 and 30 the first digit ends before column 159.
void CharacteristicTest::glyphBoxes()
{
    QFETCH(int, step);
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    const Picture &p = graph(step);
    const Box box{x0, y0, x1, y1};
    // The region searched reaches one column left of the box for the second digits, and is the
    // box itself otherwise (the surroundings are whiteAround's).
    const Box region = (x0 == 160) ? Box{159, y0, x1, y1} : box;
    const auto ink = boundingBox(p, region, [](int, int, Rgb c) { return c != kWhite; });
    QCOMPARE(describe(ink), describe(box));
}

// Two pixels round every glyph box, whatever lies in no box is white (the white rows and
// columns between numbers and ticks among them).
void CharacteristicTest::whiteAroundLabels()
{
    for (int step = 0; step < 4; ++step) {
        const Picture &p = graph(step);
        for (const NamedBox &g : kGlyphBoxes) {
            const Box around = g.box.grown(2);
            for (int y = around.y0; y <= around.y1; ++y) {
                for (int x = around.x0; x <= around.x1; ++x) {
                    if (!inGlyphBox(x, y))
                        QCOMPARE(pixelAt(p, x, y), wanted(x, y, kWhite));
                }
            }
        }
    }
}

void CharacteristicTest::slashes_data()
{
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::newRow("U/V") << 15 << 46 << 20 << 57;
    QTest::newRow("I/mA") << 162 << 160 << 167 << 171;
}

// A slash is a pure black stroke 2 pixels wide on each of its 12 rows, leaning right: each row's
// pair lies at or left of the pair above it.
void CharacteristicTest::slashes()
{
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    QCOMPARE(y1 - y0 + 1, 12);
    for (int step = 0; step < 4; ++step) {
        const Picture &p = graph(step);
        int previous = x1;
        for (int y = y0; y <= y1; ++y) {
            std::vector<int> ink;
            for (int x = x0; x <= x1; ++x) {
                if (p.pixel(x, y) == kWhite)
                    continue;
                QCOMPARE(pixelAt(p, x, y), wanted(x, y, kBlack));
                ink.push_back(x);
            }
            QCOMPARE(ink.size(), std::size_t(2));
            QCOMPARE(ink[1], ink[0] + 1);
            QVERIFY(ink[0] <= previous);
            previous = ink[0];
        }
    }
}

void CharacteristicTest::glyphColours_data()
{
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    for (const NamedBox &g : kGlyphBoxes) {
        if (QByteArray(g.name).startsWith("slash"))
            continue;
        QTest::newRow(g.name) << g.box.x0 << g.box.y0 << g.box.x1 << g.box.y1;
    }
}

// Letters and digits are black with grey edge smoothing in the fourteen greys, nothing else.
void CharacteristicTest::glyphColours()
{
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    for (int step = 0; step < 4; ++step) {
        const Picture &p = graph(step);
        int black = 0;
        int grey = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Rgb c = p.pixel(x, y);
                QVERIFY2(c == kWhite || c == kBlack || isGrey(c), qPrintable(pixelAt(p, x, y)));
                black += c == kBlack;
                grey += isGrey(c);
            }
        }
        QVERIFY(black > 0);
        QVERIFY(grey > 0);
    }
}

void CharacteristicTest::colourSet_data()
{
    addStepRows();
}

// A graph holds white, black, red and greys, and greys only inside the glyph boxes.
void CharacteristicTest::colourSet()
{
    QFETCH(int, step);
    const Picture &p = graph(step);
    std::set<QString> colours;
    std::set<QString> allowed{hex(kWhite), hex(kBlack), hex(kRed)};
    for (int g : kGreys)
        allowed.insert(hex({std::uint8_t(g), std::uint8_t(g), std::uint8_t(g)}));
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const Rgb c = p.pixel(x, y);
            colours.insert(hex(c));
            if (isGrey(c))
                QVERIFY2(inGlyphBox(x, y), qPrintable(pixelAt(p, x, y)));
        }
    }
    QVERIFY(std::includes(allowed.begin(), allowed.end(), colours.begin(), colours.end()));
    QVERIFY(colours.contains(hex(kWhite)));
    QVERIFY(colours.contains(hex(kBlack)));
    QVERIFY(colours.contains(hex(kRed)));
    QVERIFY(colours.size() > 3);
}

QTEST_APPLESS_MAIN(CharacteristicTest)
#include "tst_pictures_characteristic.moc"
