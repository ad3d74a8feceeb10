/*
 * Turns a few knots on the top and bottom edge of a falling stroke into one vertical run of pixels
 * per column, and paints those runs. bendRuns() has monotoneEdge() interpolate each edge, with
 * slopes from knotSlopes(), then repairs the rounded result in two passes: thickness first, gaps
 * second. Both passes only lengthen runs, so the second cannot undo the first, and neither moves
 * an end that a knot fixes.
 */
#include "StrokeRuns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace pictures {

namespace {

// Fritsch-Carlson slopes at the knots: zero at a level knot or a change of direction,
// otherwise the weighted harmonic mean of the neighbouring secants; one-sided at the ends.
std::vector<double> knotSlopes(std::span<const EdgeKnot> k)
{
    // Needs at least two knots with strictly increasing columns, which monotoneEdge() checks
    // first; otherwise n - 1 would wrap or a width h[i] would be zero.
    const std::size_t n = k.size();
    std::vector<double> h(n - 1);
    std::vector<double> d(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = k[i + 1].x - k[i].x;
        d[i] = (k[i + 1].y - k[i].y) / h[i];
    }
    std::vector<double> m(n, 0.0);
    // Two knots have a single secant, too few for the three-point end estimate, so the edge is a
    // straight line.
    if (n == 2) {
        m[0] = m[1] = d[0];
        return m;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (d[i - 1] > 0 && d[i] > 0) {
            const double w1 = 2 * h[i] + h[i - 1];
            const double w2 = h[i] + 2 * h[i - 1];
            // The harmonic mean leans towards the flatter side: with equal widths and secants 1
            // and 3 the slope is 6 / (3/1 + 3/3) = 1.5, not 2.
            m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
        }
    }
    // Three-point one-sided estimate at each end, kept between 0 and three times the secant.
    const auto endSlope = [](double h0, double h1, double d0, double d1) {
        double s = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
        if (d0 <= 0 || s <= 0)
            return 0.0;
        return std::min(s, 3 * d0);
    };
    m[0] = endSlope(h[0], h[1], d[0], d[1]);
    m[n - 1] = endSlope(h[n - 2], h[n - 3], d[n - 2], d[n - 3]);
    return m;
}

} // namespace

std::vector<int> monotoneEdge(std::span<const EdgeKnot> knots)
{
    if (knots.size() < 2)
        throw std::invalid_argument("an edge needs at least two knots");
    for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
        if (knots[i + 1].x <= knots[i].x || knots[i + 1].y < knots[i].y)
            throw std::invalid_argument("edge knots must go right and never up");
    }
    const std::vector<double> m = knotSlopes(knots);
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(knots.back().x - knots.front().x + 1));
    for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
        const double h = knots[i + 1].x - knots[i].x;
        const double y0 = knots[i].y;
        const double y1 = knots[i + 1].y;
        // The right knot is left to the next segment, so no column is emitted twice; the very last
        // knot is added after the loop. Knots (0,0) and (4,2) give the rows 0, 1, 1, 2, 2, as
        // halves round away from zero.
        for (int x = knots[i].x; x < knots[i + 1].x; ++x) {
            const double t = (x - knots[i].x) / h;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const double y = (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * m[i] +
                             (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * h * m[i + 1];
            rows.push_back(static_cast<int>(std::lround(std::clamp(y, y0, y1))));
        }
    }
    rows.push_back(knots.back().y);
    return rows;
}

std::vector<Run> bendRuns(std::span<const EdgeKnot> tops, std::span<const EdgeKnot> bottoms,
                          int thickness)
{
    if (tops.empty() || bottoms.empty() || tops.front().x != bottoms.front().x ||
        tops.back().x != bottoms.back().x)
        throw std::invalid_argument("both edges must span the same columns");
    const int first = tops.front().x;
    const std::vector<int> top = monotoneEdge(tops);
    const std::vector<int> bottom = monotoneEdge(bottoms);
    // Index i stands for column first + i in the runs and in both flag arrays.
    std::vector<Run> runs(top.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        runs[i] = {top[i], bottom[i]};
    std::vector<bool> fixedTop(runs.size(), false);
    std::vector<bool> fixedBottom(runs.size(), false);
    for (const EdgeKnot &k : tops)
        fixedTop[static_cast<std::size_t>(k.x - first)] = true;
    for (const EdgeKnot &k : bottoms)
        fixedBottom[static_cast<std::size_t>(k.x - first)] = true;
    // Where the two edges round apart the run would come out thinner than the stroke; widen it
    // at a free end without passing a neighbour.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Run &run = runs[i];
        while (run.bottom - run.top + 1 < thickness) {
            // A bottom may go down only to the right neighbour's bottom, and a top up only to the
            // left neighbour's top, so both edges keep falling from left to right.
            if (!fixedBottom[i] && (i + 1 == runs.size() || run.bottom < runs[i + 1].bottom))
                ++run.bottom;
            else if (!fixedTop[i] && (i == 0 || run.top > runs[i - 1].top))
                --run.top;
            else
                throw std::invalid_argument("a run of the stroke cannot keep its thickness");
        }
    }
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        // Runs that meet at a corner count as connected. After a run 3..6, a next top of 7 passes,
        // while 10 leaves a gap: the left bottom then becomes 9 or, if a knot holds it, the right
        // top becomes 7.
        if (runs[i + 1].top <= runs[i].bottom + 1)
            continue;
        if (!fixedBottom[i])
            runs[i].bottom = runs[i + 1].top - 1;
        else if (!fixedTop[i + 1])
            runs[i + 1].top = runs[i].bottom + 1;
        else
            throw std::invalid_argument("two knot columns leave a gap in the stroke");
    }
    return runs;
}

void drawRuns(Picture &picture, int firstColumn, std::span<const Run> runs, Rgb colour)
{
    // Each run is a rectangle one column wide, and fillRect() drops whatever lies outside the
    // picture.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int x = firstColumn + static_cast<int>(i);
        picture.fillRect(x, runs[i].top, x, runs[i].bottom, colour);
    }
}

} // namespace pictures
