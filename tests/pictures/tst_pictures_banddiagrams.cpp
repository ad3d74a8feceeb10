#include "Pictures.h"
#include "tst_pictures_strokes.h"
#include "tst_pictures_support.h"

#include <QList>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

using pictures::kBlack;
using pictures::kWhite;
using pictures::Picture;

namespace {

// A vertical stretch of black pixels in one column: rows first..last.
const Picture &diagram(int step)
{
    return pictures::picture(QStringLiteral("BandDiagram%1").arg(step).toStdString());
}

// The level lines of the four diagrams, in the words of their table: picture, the columns the
// lines span, then the rows of the conduction edge, Fermi level and valence edge on the P side
// and on the N side.
const char *const kLevelTable = R"(
    | `BandDiagram0` | 92-771 | 159-161 | 192-193 | 196-198 | 187-189 | 192-193 | 224-226 |
    | `BandDiagram1` | 91-771 | 135-137 | 168-169 | 172-174 | 213-215 | 218-219 | 250-252 |
    | `BandDiagram2` | 91-771 | 113-115 | 146-147 | 150-152 | 236-238 | 241-242 | 273-275 |
    | `BandDiagram3` | 91-771 | 89-91 | 122-123 | 126-128 | 260-262 | 265-266 | 297-299 |
)";

// Rows of the level lines, read from the table.
struct Levels
{
    int start;
    Span conductionP, fermiP, valenceP, conductionN, fermiN, valenceN;
};

Levels levelsOf(int step)
{
    const QStringList row = picturetest::tableRows(kLevelTable).at(step);
    const auto span = [&row](int cell) {
        const picturetest::Range r = picturetest::range(row.at(cell));
        return Span{r.first, r.last};
    };
    if (row.at(0) != QStringLiteral("BandDiagram%1").arg(step))
        qFatal("no levels of BandDiagram%d", step);
    return {
        picturetest::range(row.at(1)).first, span(2), span(3), span(4), span(5), span(6), span(7)};
}

const Levels kLevels[4] = {levelsOf(0), levelsOf(1), levelsOf(2), levelsOf(3)};

// Level dashes: a short first one up to column 96, then 8 columns every 14 from 103 to 390 on
// the P side and from 478 to 765 on the N side.
bool isLevelDashColumn(int start, int x)
{
    if (x >= start && x <= 96)
        return true;
    if (x >= 103 && x <= 390)
        return (x - 103) % 14 < 8;
    if (x >= 478 && x <= 765)
        return (x - 478) % 14 < 8;
    return false;
}

// The bend dashes, in the words of their table: "x a-b y c-d" (a single column as "x a").
const char *const kBendDashes[4] = {
    "x 397-404 y 192-193; x 411-418 y 192-193; x 425-432 y 192-193; x 436-443 y 192-193; "
    "x 450-457 y 192-193; x 464-471 y 192-193",
    "x 397-404 y 168-169; x 410-417 y 169-171; x 421-426 y 174-179; x 429-432 y 183-189; "
    "x 438-442 y 196-201; x 444-449 y 206-212; x 453-460 y 215-219; x 465-471 y 218-219",
    "x 397-403 y 146-147; x 409-414 y 146-149; x 418-421 y 151-155; x 423-426 y 159-165; "
    "x 427-429 y 168-174; x 430-432 y 178-188; x 436-437 y 192-198; x 438-440 y 202-207; "
    "x 441-443 y 211-217; x 444-447 y 220-226; x 448-452 y 230-235; x 454-460 y 238-242; "
    "x 465-471 y 241-242",
    "x 397-403 y 122-123; x 409-415 y 123-127; x 418-422 y 130-136; x 423-425 y 141-147; "
    "x 426-428 y 151-157; x 428-429 y 161-167; x 430-431 y 171-177; x 432 y 181-187; "
    "x 436 y 194-199; x 437-438 y 201-206; x 439-440 y 211-217; x 440-442 y 220-227; "
    "x 443-445 y 230-237; x 445-448 y 240-247; x 449-452 y 252-258; x 455-461 y 261-265; "
    "x 465-471 y 265-266",
};

QList<QRect> parseBoxes(const char *text)
{
    static const QRegularExpression box(QStringLiteral(R"(x (\d+)(?:-(\d+))? y (\d+)(?:-(\d+))?)"));
    QList<QRect> boxes;
    auto it = box.globalMatch(QString::fromLatin1(text));
    while (it.hasNext()) {
        const auto m = it.next();
        const int left = m.captured(1).toInt();
        const int right = m.captured(2).isEmpty() ? left : m.captured(2).toInt();
        const int top = m.captured(3).toInt();
        const int bottom = m.captured(4).isEmpty() ? top : m.captured(4).toInt();
        boxes << QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return boxes;
}

bool isJunctionColumn(int x)
{
    return x >= 433 && x <= 435;
}

} // namespace

class TestBandDiagrams : public QObject
{
    Q_OBJECT

private slots:
    void sizeAndColours_data();
    void sizeAndColours();
    void nothingOutsideTheArt_data();
    void nothingOutsideTheArt();
    void junctionLine_data();
    void junctionLine();
    void levelsFollowTheRules_data();
    void levelsFollowTheRules();
    void levelStretches_data();
    void levelStretches();
    void bendSamples_data();
    void bendSamples();
    void leavesAndArrives_data();
    void leavesAndArrives();
    void strokesFallAsOneStaircase_data();
    void strokesFallAsOneStaircase();
    void valenceFollowsConduction_data();
    void valenceFollowsConduction();
    void bendDashes_data();
    void bendDashes();
    void everyNameBuilds();
};

static void addSteps()
{
    QTest::addColumn<int>("step");
    for (int s = 0; s < 4; ++s)
        QTest::newRow(qPrintable(QStringLiteral("BandDiagram%1").arg(s))) << s;
}

void TestBandDiagrams::sizeAndColours_data()
{
    addSteps();
}

void TestBandDiagrams::sizeAndColours()
{
    QFETCH(int, step);
    const Picture &p = diagram(step);
    QCOMPARE(p.width(), 866);
    QCOMPARE(p.height(), 386);
    const QString stray = firstColourOutside(p, {kBlack, kWhite});
    QVERIFY2(stray.isEmpty(), qPrintable(stray));
    QVERIFY(countColour(p, kBlack) > 0);
}

void TestBandDiagrams::nothingOutsideTheArt_data()
{
    addSteps();
}

void TestBandDiagrams::nothingOutsideTheArt()
{
    QFETCH(int, step);
    const Picture &p = diagram(step);
    const int start = kLevels[step].start;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const bool inside = x >= start && x <= 771 && y >= 89 && y <= 299;
            if (!inside && p.pixel(x, y) != kWhite)
                QFAIL(qPrintable(QStringLiteral("black at (%1, %2)").arg(x).arg(y)));
        }
    }
    // The art reaches the edges of its box: the first column, column 771, and in the 3 V
    // diagram rows 89 and 299.
    QVERIFY(!blackSpans(p, start).empty());
    QVERIFY(!blackSpans(p, 771).empty());
    if (step == 3) {
        QCOMPARE(blackSpans(p, 200).front().first, 89);
        QCOMPARE(blackSpans(p, 600).back().last, 299);
    }
}

void TestBandDiagrams::junctionLine_data()
{
    addSteps();
}

void TestBandDiagrams::junctionLine()
{
    QFETCH(int, step);
    const Picture &p = diagram(step);
    for (int x = 433; x <= 435; ++x)
        QCOMPARE(describe(blackSpans(p, x)), QStringLiteral("104-275"));
}

void TestBandDiagrams::levelsFollowTheRules_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("fall"); // of the band edges from the P side to the N side
    QTest::newRow("BandDiagram0") << 0 << 28;
    QTest::newRow("BandDiagram1") << 1 << 78;
    QTest::newRow("BandDiagram2") << 2 << 123;
    QTest::newRow("BandDiagram3") << 3 << 171;
}

// The rows of the level table against the rules all four diagrams keep, so that a slip in one
// cell of the table shows: edges 3 rows and the Fermi line 2 rows thick, the valence edge 37
// rows below the conduction edge, the Fermi line 4 rows above the valence edge on the P side and
// 5 below the conduction edge on the N side, the edges falling by the step's fall and the Fermi
// line by 28 rows less.
void TestBandDiagrams::levelsFollowTheRules()
{
    QFETCH(int, step);
    QFETCH(int, fall);
    const Levels &l = kLevels[step];
    QCOMPARE(l.start, step == 0 ? 92 : 91);
    for (const Span s : {l.conductionP, l.valenceP, l.conductionN, l.valenceN})
        QCOMPARE(s.last - s.first + 1, 3);
    for (const Span s : {l.fermiP, l.fermiN})
        QCOMPARE(s.last - s.first + 1, 2);
    QCOMPARE(l.valenceP.first - l.conductionP.first, 37);
    QCOMPARE(l.valenceN.first - l.conductionN.first, 37);
    QCOMPARE(l.valenceP.first - l.fermiP.first, 4);
    QCOMPARE(l.fermiN.first - l.conductionN.first, 5);
    QCOMPARE(l.conductionN.first - l.conductionP.first, fall);
    QCOMPARE(l.valenceN.first - l.valenceP.first, fall);
    QCOMPARE(l.fermiN.first - l.fermiP.first, fall - 28);
}

void TestBandDiagrams::levelStretches_data()
{
    addSteps();
}

// Left of column 397 and right of column 471 every column holds exactly the two band edges on
// their level rows and, in the dash columns, the Fermi line between them.
void TestBandDiagrams::levelStretches()
{
    QFETCH(int, step);
    const Picture &p = diagram(step);
    const Levels &l = kLevels[step];
    QVERIFY(blackSpans(p, l.start - 1).empty());
    QVERIFY(blackSpans(p, 772).empty());
    for (int x = l.start; x <= 771; ++x) {
        if (x >= 397 && x <= 471)
            continue;
        const bool pSide = x < 397;
        std::vector<Span> expected{pSide ? l.conductionP : l.conductionN};
        if (isLevelDashColumn(l.start, x))
            expected.push_back(pSide ? l.fermiP : l.fermiN);
        expected.push_back(pSide ? l.valenceP : l.valenceN);
        QVERIFY2(blackSpans(p, x) == expected,
                 qPrintable(QStringLiteral("column %1: %2, expected %3")
                                .arg(x)
                                .arg(describe(blackSpans(p, x)), describe(expected))));
    }
}

void TestBandDiagrams::bendSamples_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("conductionFirst");
    QTest::addColumn<int>("conductionLast");
    QTest::addColumn<int>("valenceFirst");
    QTest::addColumn<int>("valenceLast");
    // The sample columns in the words of their table: x, then the rows of the conduction and
    // the valence edge in BandDiagram0, 1, 2 and 3.
    static const char *const kSamples = R"(
        | 400 | 159-161 | 196-198 | 135-137 | 172-174 | 113-115 | 150-152 | 89-91 | 126-128 |
        | 404 | 159-162 | 196-199 | 135-138 | 172-175 | 113-115 | 150-153 | 89-91 | 126-129 |
        | 408 | 160-162 | 197-199 | 136-139 | 173-175 | 113-116 | 151-154 | 90-92 | 128-130 |
        | 412 | 161-163 | 198-200 | 138-141 | 175-177 | 115-117 | 153-155 | 91-94 | 129-132 |
        | 416 | 162-164 | 199-201 | 141-145 | 177-181 | 118-123 | 156-161 | 94-99 | 132-137 |
        | 420 | 163-166 | 200-203 | 146-150 | 182-186 | 125-133 | 163-171 | 101-110 | 139-148 |
        | 424 | 166-168 | 203-205 | 152-157 | 187-192 | 136-146 | 174-184 | 114-129 | 152-167 |
        | 428 | 168-171 | 205-208 | 159-164 | 194-200 | 149-159 | 187-197 | 134-150 | 172-188 |
        | 432 | 171-173 | 208-210 | 166-172 | 202-209 | 163-173 | 201-211 | 157-173 | 195-211 |
        | 436 | 173-176 | 210-213 | 173-180 | 211-219 | 173-184 | 211-222 | 169-184 | 207-222 |
        | 440 | 176-179 | 213-216 | 184-189 | 222-228 | 187-196 | 225-234 | 190-206 | 228-244 |
        | 444 | 179-182 | 216-219 | 191-196 | 230-235 | 199-208 | 237-246 | 211-225 | 249-263 |
        | 448 | 182-184 | 219-221 | 198-203 | 237-241 | 210-218 | 248-256 | 230-242 | 268-280 |
        | 452 | 184-186 | 221-223 | 204-208 | 242-246 | 221-228 | 259-266 | 245-253 | 283-291 |
        | 456 | 185-187 | 222-224 | 208-211 | 246-249 | 229-234 | 267-272 | 254-258 | 292-296 |
        | 460 | 186-188 | 223-225 | 211-213 | 248-251 | 234-236 | 272-274 | 258-260 | 296-298 |
        | 464 | 186-188 | 223-225 | 212-215 | 249-252 | 235-237 | 273-275 | 259-262 | 297-299 |
        | 468 | 187-189 | 224-226 | 213-215 | 250-252 | 236-238 | 273-275 | 260-262 | 297-299 |
    )";
    for (const QStringList &row : picturetest::tableRows(kSamples)) {
        for (int step = 0; step < 4; ++step) {
            const picturetest::Range conduction = picturetest::range(row.at(1 + 2 * step));
            const picturetest::Range valence = picturetest::range(row.at(2 + 2 * step));
            QTest::newRow(qPrintable(QStringLiteral("BandDiagram%1 x %2").arg(step).arg(row.at(0))))
                << step << row.at(0).toInt() << conduction.first << conduction.last << valence.first
                << valence.last;
        }
    }
}

// In a sample column the conduction edge is the topmost black stretch and the valence edge
// the bottommost; any dash lies between them.
void TestBandDiagrams::bendSamples()
{
    QFETCH(int, step);
    QFETCH(int, x);
    QFETCH(int, conductionFirst);
    QFETCH(int, conductionLast);
    QFETCH(int, valenceFirst);
    QFETCH(int, valenceLast);
    const std::vector<Span> spans = blackSpans(diagram(step), x);
    QVERIFY2(spans.size() >= 2, qPrintable(describe(spans)));
    QCOMPARE(spans.front().first, conductionFirst);
    QCOMPARE(spans.front().last, conductionLast);
    QCOMPARE(spans.back().first, valenceFirst);
    QCOMPARE(spans.back().last, valenceLast);
}

void TestBandDiagrams::leavesAndArrives_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("conduction");
    QTest::addColumn<int>("leaves");
    QTest::addColumn<int>("arrives");
    QTest::newRow("BandDiagram0 conduction") << 0 << true << 404 << 466;
    QTest::newRow("BandDiagram0 valence") << 0 << false << 404 << 466;
    QTest::newRow("BandDiagram1 conduction") << 1 << true << 404 << 466;
    QTest::newRow("BandDiagram1 valence") << 1 << false << 404 << 466;
    QTest::newRow("BandDiagram2 conduction") << 2 << true << 408 << 467;
    QTest::newRow("BandDiagram2 valence") << 2 << false << 404 << 462;
    QTest::newRow("BandDiagram3 conduction") << 3 << true << 407 << 467;
    QTest::newRow("BandDiagram3 valence") << 3 << false << 404 << 462;
}

// Each edge keeps its P-side rows up to the column before it leaves them and is on its N-side
// rows from the column where it arrives to column 771.
void TestBandDiagrams::leavesAndArrives()
{
    QFETCH(int, step);
    QFETCH(bool, conduction);
    QFETCH(int, leaves);
    QFETCH(int, arrives);
    const Picture &p = diagram(step);
    const Levels &l = kLevels[step];
    const Span levelP = conduction ? l.conductionP : l.valenceP;
    const Span levelN = conduction ? l.conductionN : l.valenceN;
    const auto edge = [&](int x) {
        const std::vector<Span> spans = blackSpans(p, x);
        return conduction ? spans.front() : spans.back();
    };
    for (int x = l.start; x < leaves; ++x)
        QVERIFY2(edge(x) == levelP, qPrintable(QStringLiteral("column %1").arg(x)));
    QVERIFY(edge(leaves) != levelP);
    QVERIFY(edge(arrives - 1) != levelN);
    for (int x = arrives; x <= 771; ++x)
        QVERIFY2(edge(x) == levelN, qPrintable(QStringLiteral("column %1").arg(x)));
}

void TestBandDiagrams::strokesFallAsOneStaircase_data()
{
    addSteps();
}

// Both edges are one stretch in each column, at least as thick as the stroke, never moving
// up, and neighbouring columns touch or overlap, apart from the cut of the junction line.
void TestBandDiagrams::strokesFallAsOneStaircase()
{
    QFETCH(int, step);
    const Picture &p = diagram(step);
    for (const bool conduction : {true, false}) {
        Span previous{-1, -1};
        for (int x = kLevels[step].start; x <= 771; ++x) {
            if (isJunctionColumn(x))
                continue;
            const std::vector<Span> spans = blackSpans(p, x);
            const Span s = conduction ? spans.front() : spans.back();
            const QString where = QStringLiteral("%1 edge, column %2: %3")
                                      .arg(conduction ? "conduction" : "valence")
                                      .arg(x)
                                      .arg(describe(spans));
            QVERIFY2(s.last - s.first + 1 >= 3, qPrintable(where));
            if (previous.first >= 0) {
                QVERIFY2(s.first >= previous.first && s.last >= previous.last, qPrintable(where));
                if (x != 436)
                    QVERIFY2(s.first <= previous.last + 1, qPrintable(where));
            }
            previous = s;
        }
    }
}

void TestBandDiagrams::valenceFollowsConduction_data()
{
    addSteps();
}

// In every column the valence edge is the conduction edge moved 37 rows down: exactly in
// BandDiagram0, within 3 rows in the others.
void TestBandDiagrams::valenceFollowsConduction()
{
    QFETCH(int, step);
    const Picture &p = diagram(step);
    const int slack = step == 0 ? 0 : 3;
    for (int x = kLevels[step].start; x <= 771; ++x) {
        if (isJunctionColumn(x))
            continue;
        const std::vector<Span> spans = blackSpans(p, x);
        const Span conduction = spans.front();
        const Span valence = spans.back();
        const QString where = QStringLiteral("column %1: %2").arg(x).arg(describe(spans));
        QVERIFY2(std::abs(valence.first - conduction.first - 37) <= slack, qPrintable(where));
        QVERIFY2(std::abs(valence.last - conduction.last - 37) <= slack, qPrintable(where));
    }
}

void TestBandDiagrams::bendDashes_data()
{
    addSteps();
}

// Between columns 397 and 471 every black pixel that is neither band edge nor junction line
// belongs to a dash; the dashes, taken as 8-connected pieces, are exactly the boxes of the
// table, each reaching from its box's top-left to its bottom-right corner.
void TestBandDiagrams::bendDashes()
{
    QFETCH(int, step);
    const Picture &p = diagram(step);
    std::set<std::pair<int, int>> dashPixels;
    for (int x = 397; x <= 471; ++x) {
        if (isJunctionColumn(x))
            continue;
        const std::vector<Span> spans = blackSpans(p, x);
        for (std::size_t i = 1; i + 1 < spans.size(); ++i) {
            for (int y = spans[i].first; y <= spans[i].last; ++y)
                dashPixels.insert({x, y});
        }
    }
    QList<QRect> found;
    std::set<std::pair<int, int>> left = dashPixels;
    while (!left.empty()) {
        std::vector<std::pair<int, int>> todo{*left.begin()};
        left.erase(left.begin());
        QRect box(QPoint(todo.front().first, todo.front().second), QSize(1, 1));
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            box |= QRect(x, y, 1, 1);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const auto it = left.find({x + dx, y + dy});
                    if (it != left.end()) {
                        todo.push_back(*it);
                        left.erase(it);
                    }
                }
            }
        }
        found << box;
    }
    const auto byColumn = [](const QRect &a, const QRect &b) {
        return std::pair(a.left(), a.top()) < std::pair(b.left(), b.top());
    };
    std::sort(found.begin(), found.end(), byColumn);
    const QList<QRect> expected = parseBoxes(kBendDashes[step]);
    QCOMPARE(found, expected);
    for (const QRect &box : expected) {
        QVERIFY(dashPixels.count({box.left(), box.top()}));
        QVERIFY(dashPixels.count({box.right(), box.bottom()}));
    }
}

void TestBandDiagrams::everyNameBuilds()
{
    for (int step = 0; step < 4; ++step)
        QVERIFY(pictures::makeBandDiagram(step) == diagram(step));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, pictures::makeBandDiagram(4));
}

QTEST_APPLESS_MAIN(TestBandDiagrams)
#include "tst_pictures_banddiagrams.moc"
