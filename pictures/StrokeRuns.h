#pragma once

#include "Picture.h"

#include <span>
#include <vector>

namespace pictures {

// The piece of a stroke in one column: rows top..bottom, both included.
struct Run
{
    int top = 0;
    int bottom = 0;

    friend constexpr bool operator==(Run, Run) = default;
};

// One fixed point of a stroke's top or bottom edge: in column x the edge lies on row y.
struct EdgeKnot
{
    int x = 0;
    int y = 0;
};

// The rows of one edge of a falling stroke for every column from the first knot's to the last
// knot's, passing exactly through every knot. Between knots the edge follows a monotone cubic
// (Fritsch-Carlson), so it never turns back up and never overshoots a knot; level knots give
// level ends. Knots must have strictly increasing columns and non-decreasing rows.
std::vector<int> monotoneEdge(std::span<const EdgeKnot> knots);

// The column runs of a falling stroke from its top and bottom edges, which must start and end
// in the same columns. No run is thinner than thickness rows. Where a steep stretch would leave a
// vertical gap between neighbouring columns, an end of one of the two runs that is not a knot is
// stretched to close it, so the stroke stays one connected staircase.
std::vector<Run> bendRuns(std::span<const EdgeKnot> tops, std::span<const EdgeKnot> bottoms,
                          int thickness);

// Draws runs[i] in column firstColumn + i.
void drawRuns(Picture &picture, int firstColumn, std::span<const Run> runs, Rgb colour);

} // namespace pictures
