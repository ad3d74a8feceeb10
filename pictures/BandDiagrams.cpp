#include "Pictures.h"
#include "StrokeRuns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <stdexcept>
#include <vector>

// The energy-band diagrams of the junction at 0 to 3 V of reverse bias: a conduction edge and a
// valence edge, each 3 pixels thick, that run level on the P side, fall across the junction in
// an S-bend and run level again on the N side; the dashed Fermi level between them; and the
// junction line drawn over everything.
namespace pictures {

namespace {

constexpr int kWidth = 866;
constexpr int kHeight = 386;
constexpr int kLastColumn = 771;
constexpr int kEdgeThickness = 3;
constexpr int kFermiThickness = 2;
constexpr int kValenceBelowConduction = 37;

// The junction line, and the columns it takes from every other stroke.
constexpr int kJunctionLeft = 433;
constexpr int kJunctionRight = 435;
constexpr int kJunctionTop = 104;
constexpr int kJunctionBottom = 275;

// The bend is tabulated every 4 columns from column 400 to column 468; left and right of it the
// edges are level.
constexpr int kSampleCount = 18;

// Level dashes of the Fermi line: 8 columns every 14, the first one cut short at the start.
constexpr int kDashPeriod = 14;
constexpr int kDashLength = 8;
constexpr int kFirstDashEnd = 96;
constexpr int kPDashFirst = 103; // then every 14 columns up to 383
constexpr int kPDashLast = 383;
constexpr int kNDashFirst = 478; // then every 14 columns up to 758
constexpr int kNDashLast = 758;

// The box of one dash of the Fermi line across the bend.
struct DashBox
{
    int left;
    int right;
    int top;
    int bottom;
};

// Between columns 397 and 471 the Fermi line follows the bend with these dashes.
constexpr DashBox kDashes0[] = {{397, 404, 192, 193}, {411, 418, 192, 193}, {425, 432, 192, 193},
                                {436, 443, 192, 193}, {450, 457, 192, 193}, {464, 471, 192, 193}};
constexpr DashBox kDashes1[] = {{397, 404, 168, 169}, {410, 417, 169, 171}, {421, 426, 174, 179},
                                {429, 432, 183, 189}, {438, 442, 196, 201}, {444, 449, 206, 212},
                                {453, 460, 215, 219}, {465, 471, 218, 219}};
constexpr DashBox kDashes2[] = {{397, 403, 146, 147}, {409, 414, 146, 149}, {418, 421, 151, 155},
                                {423, 426, 159, 165}, {427, 429, 168, 174}, {430, 432, 178, 188},
                                {436, 437, 192, 198}, {438, 440, 202, 207}, {441, 443, 211, 217},
                                {444, 447, 220, 226}, {448, 452, 230, 235}, {454, 460, 238, 242},
                                {465, 471, 241, 242}};
constexpr DashBox kDashes3[] = {{397, 403, 122, 123}, {409, 415, 123, 127}, {418, 422, 130, 136},
                                {423, 425, 141, 147}, {426, 428, 151, 157}, {428, 429, 161, 167},
                                {430, 431, 171, 177}, {432, 432, 181, 187}, {436, 436, 194, 199},
                                {437, 438, 201, 206}, {439, 440, 211, 217}, {440, 442, 220, 227},
                                {443, 445, 230, 237}, {445, 448, 240, 247}, {449, 452, 252, 258},
                                {455, 461, 261, 265}, {465, 471, 265, 266}};

struct BandDiagramData
{
    int startColumn;
    int conductionP;       // top row of the level conduction edge on the P side
    int conductionN;       // ... and on the N side
    int fermiP;            // top row of the level Fermi line on the P side
    int fermiN;            // ... and on the N side
    int conductionLeaves;  // first column off the P-side row
    int conductionArrives; // first column on the N-side row
    int valenceLeaves;
    int valenceArrives;
    std::span<const DashBox> dashes;
};

constexpr std::array<BandDiagramData, 4> kDiagrams{{
    {92, 159, 187, 192, 192, 404, 466, 404, 466, kDashes0},
    {91, 135, 213, 168, 218, 404, 466, 404, 466, kDashes1},
    {91, 113, 236, 146, 241, 408, 467, 404, 462, kDashes2},
    {91, 89, 260, 122, 265, 407, 467, 404, 462, kDashes3},
}};

// The bend: for each sample column, the first and last black row of the conduction edge and
// of the valence edge in each of the four diagrams.
// clang-format off
constexpr int kBendTable[kSampleCount][1 + 4 * 4] = {
    // x    0 V: cond.  val.     1 V: cond.  val.     2 V: cond.  val.     3 V: cond.  val.
    {400,  159, 161, 196, 198,  135, 137, 172, 174,  113, 115, 150, 152,   89,  91, 126, 128},
    {404,  159, 162, 196, 199,  135, 138, 172, 175,  113, 115, 150, 153,   89,  91, 126, 129},
    {408,  160, 162, 197, 199,  136, 139, 173, 175,  113, 116, 151, 154,   90,  92, 128, 130},
    {412,  161, 163, 198, 200,  138, 141, 175, 177,  115, 117, 153, 155,   91,  94, 129, 132},
    {416,  162, 164, 199, 201,  141, 145, 177, 181,  118, 123, 156, 161,   94,  99, 132, 137},
    {420,  163, 166, 200, 203,  146, 150, 182, 186,  125, 133, 163, 171,  101, 110, 139, 148},
    {424,  166, 168, 203, 205,  152, 157, 187, 192,  136, 146, 174, 184,  114, 129, 152, 167},
    {428,  168, 171, 205, 208,  159, 164, 194, 200,  149, 159, 187, 197,  134, 150, 172, 188},
    {432,  171, 173, 208, 210,  166, 172, 202, 209,  163, 173, 201, 211,  157, 173, 195, 211},
    {436,  173, 176, 210, 213,  173, 180, 211, 219,  173, 184, 211, 222,  169, 184, 207, 222},
    {440,  176, 179, 213, 216,  184, 189, 222, 228,  187, 196, 225, 234,  190, 206, 228, 244},
    {444,  179, 182, 216, 219,  191, 196, 230, 235,  199, 208, 237, 246,  211, 225, 249, 263},
    {448,  182, 184, 219, 221,  198, 203, 237, 241,  210, 218, 248, 256,  230, 242, 268, 280},
    {452,  184, 186, 221, 223,  204, 208, 242, 246,  221, 228, 259, 266,  245, 253, 283, 291},
    {456,  185, 187, 222, 224,  208, 211, 246, 249,  229, 234, 267, 272,  254, 258, 292, 296},
    {460,  186, 188, 223, 225,  211, 213, 248, 251,  234, 236, 272, 274,  258, 260, 296, 298},
    {464,  186, 188, 223, 225,  212, 215, 249, 252,  235, 237, 273, 275,  259, 262, 297, 299},
    {468,  187, 189, 224, 226,  213, 215, 250, 252,  236, 238, 273, 275,  260, 262, 297, 299},
};
// clang-format on

enum class Edge { Conduction, Valence };

// The tabulated run of one edge of one diagram in sample column i.
Run sampleRun(int step, Edge edge, int i)
{
    const int *row = kBendTable[i] + 1 + 4 * step + (edge == Edge::Valence ? 2 : 0);
    return {row[0], row[1]};
}

// One band edge across the bend on one side of the junction line, columns first to last: the
// tabulated samples there as knots, with the level rows held up to the column before the edge
// leaves them and from the column where it arrives.
std::vector<Run> bendPiece(int step, Edge edge, int first, int last, Run levelP, Run levelN,
                           int leaves, int arrives)
{
    std::map<int, Run> knots;
    for (int i = 0; i < kSampleCount; ++i) {
        const int x = kBendTable[i][0];
        if (x >= first && x <= last)
            knots[x] = sampleRun(step, edge, i);
    }
    if (leaves - 1 > first && leaves - 1 < last)
        knots.try_emplace(leaves - 1, levelP);
    if (arrives > first && arrives < last)
        knots.try_emplace(arrives, levelN);
    std::vector<EdgeKnot> tops;
    std::vector<EdgeKnot> bottoms;
    for (const auto &[x, run] : knots) {
        tops.push_back({x, run.top});
        bottoms.push_back({x, run.bottom});
    }
    std::vector<Run> runs = bendRuns(tops, bottoms, kEdgeThickness);
    // The held level rows, and the first and last column of the fall, which must differ from
    // them.
    for (int x = first; x <= last; ++x) {
        Run &run = runs[static_cast<std::size_t>(x - first)];
        if (x < leaves)
            run = levelP;
        else if (x >= arrives)
            run = levelN;
        else if (x == leaves && run == levelP)
            ++run.bottom;
        else if (x == arrives - 1 && run == levelN)
            --run.top;
    }
    return runs;
}

// Draws one band edge over its whole length.
void drawBandEdge(Picture &picture, int step, Edge edge)
{
    const BandDiagramData &d = kDiagrams[static_cast<std::size_t>(step)];
    const int below = edge == Edge::Valence ? kValenceBelowConduction : 0;
    const Run p{d.conductionP + below, d.conductionP + below + kEdgeThickness - 1};
    const Run n{d.conductionN + below, d.conductionN + below + kEdgeThickness - 1};
    const int leaves = edge == Edge::Valence ? d.valenceLeaves : d.conductionLeaves;
    const int arrives = edge == Edge::Valence ? d.valenceArrives : d.conductionArrives;
    const int firstSample = kBendTable[0][0];
    const int lastSample = kBendTable[kSampleCount - 1][0];
    picture.fillRect(d.startColumn, p.top, firstSample - 1, p.bottom, kBlack);
    drawRuns(picture, firstSample,
             bendPiece(step, edge, firstSample, kJunctionLeft - 1, p, n, leaves, arrives), kBlack);
    drawRuns(picture, kJunctionRight + 1,
             bendPiece(step, edge, kJunctionRight + 1, lastSample, p, n, leaves, arrives), kBlack);
    picture.fillRect(lastSample + 1, n.top, kLastColumn, n.bottom, kBlack);
}

// A dash across the bend: a 2-pixel stroke from the top-left to the bottom-right corner of its
// box, two rows in each column where it is flat, two columns in each row where it is steep.
void drawDash(Picture &picture, const DashBox &box)
{
    const int w = box.right - box.left + 1;
    const int h = box.bottom - box.top + 1;
    if (w >= h) {
        for (int i = 0; i < w; ++i) {
            const int y = box.top + (w == 1 ? 0 : (2 * i * (h - 2) + (w - 1)) / (2 * (w - 1)));
            picture.fillRect(box.left + i, y, box.left + i, y + kFermiThickness - 1, kBlack);
        }
    } else {
        for (int j = 0; j < h; ++j) {
            const int x = box.left + (w == 1 ? 0 : (2 * j * (w - 2) + (h - 1)) / (2 * (h - 1)));
            picture.fillRect(x, box.top + j, std::min(x + kFermiThickness - 1, box.right),
                             box.top + j, kBlack);
        }
    }
}

void drawFermiLine(Picture &picture, const BandDiagramData &d)
{
    const auto levelDash = [&](int left, int right, int row) {
        picture.fillRect(left, row, right, row + kFermiThickness - 1, kBlack);
    };
    levelDash(d.startColumn, kFirstDashEnd, d.fermiP);
    for (int x = kPDashFirst; x <= kPDashLast; x += kDashPeriod)
        levelDash(x, x + kDashLength - 1, d.fermiP);
    for (const DashBox &box : d.dashes)
        drawDash(picture, box);
    for (int x = kNDashFirst; x <= kNDashLast; x += kDashPeriod)
        levelDash(x, x + kDashLength - 1, d.fermiN);
}

} // namespace

Picture makeBandDiagram(int step)
{
    if (step < 0 || step > 3)
        throw std::out_of_range("band diagrams exist for 0 to 3 V");
    Picture picture(kWidth, kHeight);
    drawBandEdge(picture, step, Edge::Conduction);
    drawBandEdge(picture, step, Edge::Valence);
    drawFermiLine(picture, kDiagrams[static_cast<std::size_t>(step)]);
    // The junction line covers whatever passes behind it.
    picture.fillRect(kJunctionLeft, 0, kJunctionRight, kHeight - 1, kWhite);
    picture.fillRect(kJunctionLeft, kJunctionTop, kJunctionRight, kJunctionBottom, kBlack);
    return picture;
}

} // namespace pictures
