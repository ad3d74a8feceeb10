/*
 * Checks two pictures fetched by name: JunctionDetail, with two black lines stepping down from
 * left to right, and JunctionDetailArrow, the same drawing with a red-edged arrow over it. The
 * line tests read the plain picture column by column as vertical runs of black, and check the
 * level ends, listed sample columns, continuity and the slope of the steep part. The arrow picture
 * is compared with a character grid around the arrow, and with the plain picture everywhere
 * outside a rectangle. The tests keep no state between them, so each can run alone.
 */
#include "Pictures.h"
#include "tst_pictures_strokes.h"
#include "tst_pictures_support.h"

#include <QString>
#include <QTest>

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

using pictures::kBlack;
using pictures::kRed;
using pictures::kWhite;
using pictures::Picture;
using pictures::Rgb;

namespace {

const Picture &detail()
{
    return pictures::picture("JunctionDetail");
}

const Picture &detailArrow()
{
    return pictures::picture("JunctionDetailArrow");
}

// The arrow's neighbourhood in JunctionDetailArrow: rows 157-182, columns 162-193.
constexpr int kGridLeft = 162;
// Together with kGridLeft this maps grid cells to picture pixels: kGrid[4][15] is 'r', so pixel
// (162 + 15, 157 + 4) = (177, 161) must be red. Moving the grid means changing both offsets with
// it.
constexpr int kGridTop = 157;
constexpr std::array<std::string_view, 26> kGrid{
    "..XXXX............XXXXX.........", // 157
    "..XXXX............XXXXX.........", // 158
    "..XXXXXX..........XXXXX.........", // 159
    "...XXXXX........................", // 160
    "...XXXXX.......rrr..............", // 161
    "...XXXXX.......rXXrrr...........", // 162
    "...XXXXX.......rXXXrr...........", // 163
    "...XXXXX.......rrrXXXrrr........", // 164
    "..................rXXXXrrrr.....", // 165
    "..................rrrXXXXrr.....", // 166
    "...rrrrrrrrrrrrrrrrrrrrrXXrr....", // 167
    "...XXXXXXXXXXXXXXXXXXXXXXXXrrr..", // 168
    "...XXXXXXXXXXXXXXXXXXXXXXXXrrr..", // 169
    "...rrrrrrrrrrrrrrrrrrrrXXXrr....", // 170
    "..................rrrXXXXrr.....", // 171
    "..................rXXXXrrrr.....", // 172
    ".....XXXXXX....rrrXXXrrr........", // 173
    "......XXXXX....rXXXrr...........", // 174
    "......XXXXX....rXXrrr...........", // 175
    "......XXXXX....rrr..............", // 176
    "......XXXXX.....................", // 177
    "......XXXXX............XX.......", // 178
    "......XXXXX............XX.......", // 179
    "......XXXXXX...........XX.......", // 180
    "........XXXX...........XXXXXX...", // 181
    "........XXXX...........XXXXXX...", // 182
};

// Bounds are inclusive and lie wholly within kGrid, so arrowGrid() pins down what this rectangle
// exempts. Columns 165 to 191 are the arrow's own width, but the rows reach past its red ones, 161
// to 176, because the upper line is also blanked around the arrow. At x 184, row 160 is black in
// the plain picture (its run is 153-174) and white in the grid.
bool insideArrowRect(int x, int y)
{
    return x >= 165 && x <= 191 && y >= 160 && y <= 180;
}

} // namespace

class TestJunction : public QObject
{
    Q_OBJECT

private slots:
    void sizeAndColours_data();
    void sizeAndColours();
    void levelStretches_data();
    void levelStretches();
    void samples_data();
    void samples();
    void linesFallAsOneStaircase();
    void steepMiddleIsStraight_data();
    void steepMiddleIsStraight();
    void arrowGrid();
    void arrowPictureEqualsDetailOutsideTheArrow();
};

void TestJunction::sizeAndColours_data()
{
    QTest::addColumn<bool>("arrow");
    QTest::newRow("JunctionDetail") << false;
    QTest::newRow("JunctionDetailArrow") << true;
}

void TestJunction::sizeAndColours()
{
    QFETCH(bool, arrow);
    const Picture &p = arrow ? detailArrow() : detail();
    QCOMPARE(p.width(), 345);
    QCOMPARE(p.height(), 333);
    const QString stray = arrow ? firstColourOutside(p, {kBlack, kWhite, kRed})
                                : firstColourOutside(p, {kBlack, kWhite});
    QVERIFY2(stray.isEmpty(), qPrintable(stray));
    // An all-white picture would pass the colour check above, so some black is required too.
    QVERIFY(countColour(p, kBlack) > 0);
    // Works in both directions: red must occur in the arrow picture and must be absent from the
    // plain one.
    QCOMPARE(countColour(p, kRed) > 0, arrow);
}

void TestJunction::levelStretches_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<int>("leftRow");
    QTest::addColumn<int>("leftLast"); // last column on the left rows
    QTest::addColumn<int>("rightRow");
    QTest::addColumn<int>("rightFirst"); // first column on the right rows
    QTest::newRow("upper line") << true << 12 << 134 << 268 << 225;
    QTest::newRow("lower line") << false << 68 << 130 << 323 << 219;
}

// Each line is 4 rows thick on its level stretches, which reach the picture's edges, and leaves
// them exactly at the columns given.
void TestJunction::levelStretches()
{
    QFETCH(bool, upper);
    QFETCH(int, leftRow);
    QFETCH(int, leftLast);
    QFETCH(int, rightRow);
    QFETCH(int, rightFirst);
    const Picture &p = detail();
    const auto line = [&](int x) {
        // Runs are listed from the top down, so the first belongs to the upper line and the last
        // to the lower.
        const std::vector<Span> spans = blackSpans(p, x);
        return upper ? spans.front() : spans.back();
    };
    const Span left{leftRow, leftRow + 3};
    const Span right{rightRow, rightRow + 3};
    for (int x = 0; x <= leftLast; ++x)
        QVERIFY2(line(x) == left, qPrintable(QStringLiteral("column %1").arg(x)));
    // The columns next to each stretch must differ, which makes the limits exact. For the upper
    // line, column 134 is still 12-15 and column 135 is not; on the right, column 224 is 267-271
    // and only 225 begins 268-271.
    QVERIFY(line(leftLast + 1) != left);
    QVERIFY(line(rightFirst - 1) != right);
    for (int x = rightFirst; x < 345; ++x)
        QVERIFY2(line(x) == right, qPrintable(QStringLiteral("column %1").arg(x)));
}

void TestJunction::samples_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("upperFirst");
    QTest::addColumn<int>("upperLast");
    QTest::addColumn<int>("lowerFirst");
    QTest::addColumn<int>("lowerLast");
    // The sample columns in the words of their table: x, then the first and last black row of
    // the upper and of the lower line.
    static const char *const kSamples = R"(
        | 128 | 12-15 | 68-71 |
        | 132 | 12-15 | 68-72 |
        | 136 | 12-17 | 69-74 |
        | 140 | 13-18 | 70-75 |
        | 144 | 16-20 | 75-83 |
        | 148 | 18-24 | 79-89 |
        | 152 | 24-33 | 88-101 |
        | 156 | 33-45 | 100-123 |
        | 160 | 40-60 | 115-137 |
        | 164 | 60-81 | 136-159 |
        | 168 | 81-104 | 159-180 |
        | 172 | 96-117 | 172-195 |
        | 176 | 117-140 | 195-216 |
        | 180 | 139-161 | 216-237 |
        | 184 | 153-174 | 229-252 |
        | 188 | 174-197 | 252-273 |
        | 192 | 196-218 | 273-297 |
        | 196 | 210-233 | 288-306 |
        | 200 | 232-251 | 306-315 |
        | 204 | 250-260 | 315-321 |
        | 208 | 258-264 | 318-323 |
        | 212 | 264-267 | 321-325 |
        | 216 | 265-270 | 322-326 |
        | 220 | 267-271 | 323-326 |
        | 224 | 267-271 | 323-326 |
        | 228 | 268-271 | 323-326 |
    )";
    // Each row yields five numbers: "144 | 16-20 | 75-83" becomes x 144, upper 16 to 20 and lower
    // 75 to 83.
    for (const QStringList &row : picturetest::tableRows(kSamples)) {
        const picturetest::Range upper = picturetest::range(row.at(1));
        const picturetest::Range lower = picturetest::range(row.at(2));
        QTest::newRow(qPrintable(QStringLiteral("x %1").arg(row.at(0))))
            << row.at(0).toInt() << upper.first << upper.last << lower.first << lower.last;
    }
}

void TestJunction::samples()
{
    QFETCH(int, x);
    QFETCH(int, upperFirst);
    QFETCH(int, upperLast);
    QFETCH(int, lowerFirst);
    QFETCH(int, lowerLast);
    const std::vector<Span> spans = blackSpans(detail(), x);
    const std::vector<Span> expected{{upperFirst, upperLast}, {lowerFirst, lowerLast}};
    // Compared as text, so that a mismatch prints the runs of both sides.
    QCOMPARE(describe(spans), describe(expected));
}

// Every column holds exactly the two lines; each is at least 4 rows thick, never moves up, and
// neighbouring columns of a line touch or overlap.
void TestJunction::linesFallAsOneStaircase()
{
    const Picture &p = detail();
    std::vector<Span> previous;
    for (int x = 0; x < p.width(); ++x) {
        const std::vector<Span> spans = blackSpans(p, x);
        const QString where = QStringLiteral("column %1: %2").arg(x).arg(describe(spans));
        // Must come before the loop, which indexes both runs; a failed QVERIFY2 leaves the
        // function at once.
        QVERIFY2(spans.size() == 2, qPrintable(where));
        for (std::size_t i = 0; i < 2; ++i) {
            QVERIFY2(spans[i].last - spans[i].first + 1 >= 4, qPrintable(where));
            // Column 0 has no left neighbour, so only its thickness is checked.
            if (!previous.empty()) {
                QVERIFY2(spans[i].first >= previous[i].first, qPrintable(where));
                QVERIFY2(spans[i].last >= previous[i].last, qPrintable(where));
                // The + 1 allows runs that merely touch: after a run ending at row 17 the next may
                // start at row 18, but 19 would leave a gap.
                QVERIFY2(spans[i].first <= previous[i].last + 1, qPrintable(where));
            }
        }
        previous = spans;
    }
}

void TestJunction::steepMiddleIsStraight_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("upper line") << true << 162 << 196;
    QTest::newRow("lower line") << false << 158 << 194;
}

// Across the steep middle the line's middle row keeps to a straight line falling about
// 29 rows every 6 columns: the best straight line through the columns' middle rows falls
// between 4.6 and 5.0 rows a column and no column strays more than 4 rows from it.
void TestJunction::steepMiddleIsStraight()
{
    QFETCH(bool, upper);
    QFETCH(int, first);
    QFETCH(int, last);
    std::vector<double> xs;
    std::vector<double> ys;
    for (int x = first; x <= last; ++x) {
        const std::vector<Span> spans = blackSpans(detail(), x);
        const Span s = upper ? spans.front() : spans.back();
        xs.push_back(x);
        // Dividing by 2.0 keeps half rows: 60-81 at x 164 gives 70.5.
        ys.push_back((s.first + s.last) / 2.0);
    }
    const double n = static_cast<double>(xs.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sx += xs[i];
        sy += ys[i];
        sxx += xs[i] * xs[i];
        sxy += xs[i] * ys[i];
    }
    // Ordinary least squares of middle row on column. The divisor is not zero because the columns
    // are all different. Rows count downwards, so a falling line has a positive slope: the upper
    // line's samples go from 70.5 at x 164 to 221.5 at x 196, about 4.7 rows a column.
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double offset = (sy - slope * sx) / n;
    QVERIFY2(slope > 4.6 && slope < 5.0, qPrintable(QString::number(slope)));
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Distance in rows, measured vertically and not at right angles to the line; positive
        // means lower in the picture.
        const double off = ys[i] - (offset + slope * xs[i]);
        QVERIFY2(std::abs(off) <= 4.0,
                 qPrintable(QStringLiteral("column %1 off by %2").arg(xs[i]).arg(off)));
    }
}

void TestJunction::arrowGrid()
{
    const Picture &p = detailArrow();
    for (int row = 0; row < static_cast<int>(kGrid.size()); ++row) {
        for (int col = 0; col < static_cast<int>(kGrid[row].size()); ++col) {
            const char c = kGrid[row][col];
            // Characters other than 'X' and 'r' stand for white, so the background around the
            // arrow is checked as strictly as the arrow.
            const Rgb expected = c == 'X' ? kBlack : c == 'r' ? kRed : kWhite;
            const int x = kGridLeft + col;
            const int y = kGridTop + row;
            QVERIFY2(p.pixel(x, y) == expected,
                     qPrintable(QStringLiteral("(%1, %2) should be '%3'").arg(x).arg(y).arg(c)));
        }
    }
}

void TestJunction::arrowPictureEqualsDetailOutsideTheArrow()
{
    const Picture &plain = detail();
    const Picture &arrow = detailArrow();
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (insideArrowRect(x, y)) {
                // Inside the rectangle differences are only counted, since parts of it are equal
                // in both pictures.
                differing += plain.pixel(x, y) != arrow.pixel(x, y);
                continue;
            }
            QVERIFY2(plain.pixel(x, y) == arrow.pixel(x, y),
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
    // Without this, two identical pictures would pass.
    QVERIFY(differing > 0);
}

QTEST_APPLESS_MAIN(TestJunction)
#include "tst_pictures_junction.moc"
