#include "GraphGlyphs.h"
#include "Pictures.h"

#include <array>
#include <stdexcept>

// The Zener diode's current-voltage characteristic, drawn with magnitudes: reverse voltage U to
// the left of the origin, reverse current I downwards, the forward branch rising at the upper
// right without a scale. The four pictures share the drawing and differ in the red mark of the
// operating point at 0, 1, 2 and 3 V and in a few pixels of the curve near it.
namespace pictures {

namespace {

constexpr int kWidth = 196;
constexpr int kHeight = 177;

// Axes 3 pixels thick crossing at the origin; the middle line of each reaches one pixel further
// at both ends.
constexpr int kOriginX = 148;
constexpr int kOriginY = 64;
constexpr int kUAxisLeft = 10;
constexpr int kUAxisRight = 189;
constexpr int kIAxisTop = 5;
constexpr int kIAxisBottom = 164;

// 25 columns a volt (26 from the origin to 1 V), 2 rows a milliampere.
constexpr std::array<int, 4> kVoltTicks{122, 97, 72, 47};      // 1, 2, 3, 4 V
constexpr std::array<int, 4> kCurrentTicks{84, 104, 124, 144}; // 10, 20, 30, 40 mA

// A block of curve pixels: rows firstRow..lastRow, each on columns firstColumn..lastColumn.
struct Run
{
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
};

// The forward branch: resting on the U axis, then climbing steeply to the upper right.
constexpr auto kForwardBranch = std::to_array<Run>({
    {62, 62, kOriginX, 159}, {61, 61, 157, 160}, {60, 60, 159, 161}, {59, 59, 160, 162},
    {58, 58, 161, 163},      {57, 57, 162, 163}, {55, 56, 163, 164}, {53, 54, 164, 165},
    {50, 52, 165, 166},      {48, 49, 166, 167}, {45, 47, 167, 168}, {42, 44, 168, 169},
    {38, 41, 169, 170},      {35, 37, 170, 171}, {31, 34, 171, 172}, {28, 30, 172, 173},
    {24, 27, 173, 174},      {20, 23, 174, 175}, {17, 19, 175, 176}, {13, 16, 176, 177},
    {9, 12, 177, 178},       {6, 8, 178, 179},
});

// The reverse branch: sinking slowly below the U axis, a sharp knee just right of the 3 V tick,
// then the breakdown falling almost straight down.
constexpr auto kReverseBranch = std::to_array<Run>({
    {66, 66, 101, 144},
    {67, 67, 77, 122},
    {68, 68, 75, 100},
    {69, 69, 74, 77},
    {70, 71, 74, 75},
    {72, 91, 73, 74},
    {92, 112, 72, 73},
    {113, 133, 71, 72},
    {134, 154, 70, 71},
    {155, 166, 69, 70},
});

// The operating point's red mark: a vertical and a horizontal line, 1 pixel wide.
struct Mark
{
    int column;
    int firstRow;
    int lastRow;
    int row;
    int firstColumn;
    int lastColumn;
};

constexpr auto kMarks = std::to_array<Mark>({
    {148, 61, 67, 64, 145, 151}, // 0 V: a small cross on the origin
    {122, 63, 70, 67, 119, 149}, // 1 V, 1.5 mA
    {97, 63, 71, 68, 94, 149},   // 2 V, 2 mA
    {72, 64, 102, 99, 69, 149},  // 3 V, 17.5 mA: on the breakdown
});

struct PlacedGlyph
{
    const Glyph *glyph;
    int left;
    int top;
};

void drawAxes(Picture &p)
{
    p.fillRect(kUAxisLeft, kOriginY - 1, kUAxisRight, kOriginY + 1, kBlack);
    p.fillRect(kUAxisLeft - 1, kOriginY, kUAxisRight + 1, kOriginY, kBlack);
    p.fillRect(kOriginX - 1, kIAxisTop, kOriginX + 1, kIAxisBottom, kBlack);
    p.fillRect(kOriginX, kIAxisTop - 1, kOriginX, kIAxisBottom + 1, kBlack);

    // Ticks 2 pixels long, standing on the U axis and beside the I axis.
    for (int x : kVoltTicks)
        p.fillRect(x, kOriginY - 3, x, kOriginY - 2, kBlack);
    for (int y : kCurrentTicks)
        p.fillRect(kOriginX + 2, y, kOriginX + 3, y, kBlack);
}

void drawRuns(Picture &p, std::span<const Run> runs)
{
    for (const Run &r : runs)
        p.fillRect(r.firstColumn, r.firstRow, r.lastColumn, r.lastRow, kBlack);
}

void drawLabels(Picture &p)
{
    using namespace glyphs;
    const auto labels = std::to_array<PlacedGlyph>({
        // "U/V" above the left end of the U axis.
        {&italicU, 5, 47},
        {&slash, 15, 46},
        {&italicV, 22, 47},
        // "4" .. "1" above their ticks, two white rows between digit and tick.
        {&boldDigit[4], 44, 51},
        {&boldDigit[3], 70, 51},
        {&boldDigit[2], 95, 51},
        {&boldDigit[1], 120, 51},
        // "10" .. "40" beside their ticks, two white columns between tick and number.
        {&boldDigit[1], 154, 80},
        {&boldDigit[0], 160, 80},
        {&boldDigit[2], 154, 101},
        {&boldDigit[0], 160, 101},
        {&boldDigit[3], 154, 120},
        {&boldDigit[0], 160, 120},
        {&boldDigit[4], 154, 139},
        {&boldDigit[0], 160, 139},
        // "I/mA" right of the lower end of the I axis.
        {&italicI, 157, 161},
        {&slash, 162, 160},
        {&boldM, 168, 164},
        {&boldA, 179, 161},
    });
    for (const PlacedGlyph &g : labels)
        drawGlyph(p, *g.glyph, g.left, g.top);
}

} // namespace

Picture makeCharacteristic(int step)
{
    if (step < 0 || step > 3)
        throw std::out_of_range("voltage step must be 0..3");

    Picture graph(kWidth, kHeight);
    drawAxes(graph);
    drawRuns(graph, kForwardBranch);
    drawRuns(graph, kReverseBranch);
    // Near the operating point of the higher steps the curve is drawn a little fuller.
    if (step >= 2)
        graph.fillRect(98, 66, 100, 66, kBlack);
    if (step == 3)
        graph.setPixel(100, 68, kWhite);
    drawLabels(graph);

    const Mark &m = kMarks[step];
    graph.fillRect(m.column, m.firstRow, m.column, m.lastRow, kRed);
    graph.fillRect(m.firstColumn, m.row, m.lastColumn, m.row, kRed);
    return graph;
}

} // namespace pictures
