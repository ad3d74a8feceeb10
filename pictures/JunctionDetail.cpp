#include "Pictures.h"
#include "StrokeRuns.h"

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string_view>
#include <vector>

// The junction of the 3 V band diagram enlarged for the Detail window: the conduction edge
// (upper line) and the valence edge (lower line), 4 pixels thick, each level at the left, falling
// steeply across the middle and level again at the right. The arrow picture adds the tunnelling
// electron's red-outlined arrow from the valence edge across the gap to the conduction edge.
namespace pictures {

namespace {

constexpr int kWidth = 345;
constexpr int kHeight = 333;
constexpr int kThickness = 4;

// First and last black row of the upper and the lower line at the tabulated columns; left of
// the first and right of the last both lines are level.
// clang-format off
constexpr int kSamples[][5] = {
    // x   upper       lower
    {128,  12,  15,   68,  71}, {132,  12,  15,   68,  72}, {136,  12,  17,   69,  74},
    {140,  13,  18,   70,  75}, {144,  16,  20,   75,  83}, {148,  18,  24,   79,  89},
    {152,  24,  33,   88, 101}, {156,  33,  45,  100, 123}, {160,  40,  60,  115, 137},
    {164,  60,  81,  136, 159}, {168,  81, 104,  159, 180}, {172,  96, 117,  172, 195},
    {176, 117, 140,  195, 216}, {180, 139, 161,  216, 237}, {184, 153, 174,  229, 252},
    {188, 174, 197,  252, 273}, {192, 196, 218,  273, 297}, {196, 210, 233,  288, 306},
    {200, 232, 251,  306, 315}, {204, 250, 260,  315, 321}, {208, 258, 264,  318, 323},
    {212, 264, 267,  321, 325}, {216, 265, 270,  322, 326}, {220, 267, 271,  323, 326},
    {224, 267, 271,  323, 326}, {228, 268, 271,  323, 326},
};
// clang-format on

// Knots besides the samples. They hold the level rows up to the last level column on the left
// (upper 134, lower 130) and from the first on the right (upper 225, lower 219), make the first
// and last column of the fall leave the level rows, and keep each line to the pixels it shows
// around the arrow: the upper line on rows 157-159 only in columns 180-184 and on rows 181-182
// in columns 185-190; the lower line on rows 157-158 in columns 164-167, on row 159 in 164-169,
// on rows 160-164 in 165-169, on row 173 in 167-172, on rows 174-179 in 168-172, on row 180 in
// 168-173 and on rows 181-182 in 170-173.
constexpr EdgeKnot kUpperTops[] = {{134, 12}, {185, 160}, {190, 181}, {225, 268}};
constexpr EdgeKnot kUpperBottoms[] = {{134, 15}, {185, 182}, {225, 271}};
constexpr EdgeKnot kLowerTops[] = {{130, 68},  {169, 159}, {170, 165},
                                   {173, 180}, {218, 322}, {219, 323}};
constexpr EdgeKnot kLowerBottoms[] = {{130, 71},  {131, 72},  {167, 173},
                                      {169, 180}, {170, 185}, {219, 326}};

// One edge of a line: the sample column `column` of kSamples merged with the extra knots.
std::vector<EdgeKnot> edgeKnots(int column, std::span<const EdgeKnot> extra)
{
    std::map<int, int> rows;
    for (const auto &sample : kSamples)
        rows[sample[0]] = sample[column];
    for (const EdgeKnot &k : extra)
        rows[k.x] = k.y;
    std::vector<EdgeKnot> knots;
    for (const auto &[x, y] : rows)
        knots.push_back({x, y});
    return knots;
}

// A line: level on its left rows, the bend through its knots, level on its right rows.
void drawLine(Picture &picture, std::span<const EdgeKnot> tops, std::span<const EdgeKnot> bottoms)
{
    const int first = tops.front().x;
    const int last = tops.back().x;
    picture.fillRect(0, tops.front().y, first - 1, bottoms.front().y, kBlack);
    drawRuns(picture, first, bendRuns(tops, bottoms, kThickness), kBlack);
    picture.fillRect(last + 1, tops.back().y, kWidth - 1, bottoms.back().y, kBlack);
}

// The arrow and what it hides of the lines: columns 165-191 of rows 160-180, one character a
// pixel, '.' white, 'X' black, 'r' red.
constexpr int kArrowLeft = 165;
constexpr int kArrowTop = 160;
constexpr std::array<std::string_view, 21> kArrow{
    "XXXXX......................", // 160
    "XXXXX.......rrr............", // 161
    "XXXXX.......rXXrrr.........", // 162
    "XXXXX.......rXXXrr.........", // 163
    "XXXXX.......rrrXXXrrr......", // 164
    "...............rXXXXrrrr...", // 165
    "...............rrrXXXXrr...", // 166
    "rrrrrrrrrrrrrrrrrrrrrXXrr..", // 167
    "XXXXXXXXXXXXXXXXXXXXXXXXrrr", // 168
    "XXXXXXXXXXXXXXXXXXXXXXXXrrr", // 169
    "rrrrrrrrrrrrrrrrrrrrXXXrr..", // 170
    "...............rrrXXXXrr...", // 171
    "...............rXXXXrrrr...", // 172
    "..XXXXXX....rrrXXXrrr......", // 173
    "...XXXXX....rXXXrr.........", // 174
    "...XXXXX....rXXrrr.........", // 175
    "...XXXXX....rrr............", // 176
    "...XXXXX...................", // 177
    "...XXXXX............XX.....", // 178
    "...XXXXX............XX.....", // 179
    "...XXXXXX...........XX.....", // 180
};

} // namespace

Picture makeJunctionDetail()
{
    static const std::vector<EdgeKnot> upperTops = edgeKnots(1, kUpperTops);
    static const std::vector<EdgeKnot> upperBottoms = edgeKnots(2, kUpperBottoms);
    static const std::vector<EdgeKnot> lowerTops = edgeKnots(3, kLowerTops);
    static const std::vector<EdgeKnot> lowerBottoms = edgeKnots(4, kLowerBottoms);
    Picture picture(kWidth, kHeight);
    drawLine(picture, upperTops, upperBottoms);
    drawLine(picture, lowerTops, lowerBottoms);
    return picture;
}

Picture makeJunctionDetailArrow()
{
    Picture picture = makeJunctionDetail();
    for (std::size_t row = 0; row < kArrow.size(); ++row) {
        const int y = kArrowTop + static_cast<int>(row);
        for (std::size_t col = 0; col < kArrow[row].size(); ++col) {
            const char c = kArrow[row][col];
            picture.setPixel(kArrowLeft + static_cast<int>(col), y,
                             c == 'X'   ? kBlack
                             : c == 'r' ? kRed
                                        : kWhite);
        }
    }
    return picture;
}

} // namespace pictures
