/*
 * Keeps an area as a list of rectangles that share no pixel, so that area() can simply sum them
 * and contains() can stop at the first hit. Both add() and subtract() rest on cut(), which splits
 * a rectangle around a hole into at most four pieces that again don't overlap.
 */
#include "Region.h"

#include <algorithm>

namespace {

// The parts of `rect` outside `hole`, appended to `out`: a band above, a band below, and the
// pieces left and right of the hole between them.
void cut(const Rect &rect, const Rect &hole, std::vector<Rect> &out)
{
    // For a 10 by 10 `rect` at (0, 0) and a hole {2, 3, 4, 5}, the pieces are {0, 0, 10, 3} above,
    // {0, 8, 10, 2} below, {0, 3, 2, 5} left and {6, 3, 4, 5} right: 80 pixels, the 100 less the
    // hole's 20.
    const Rect common = rect & hole;
    if (common.isEmpty()) {
        out.push_back(rect);
        return;
    }
    if (common.y > rect.y)
        out.push_back({rect.x, rect.y, rect.width, common.y - rect.y});
    if (common.bottom() < rect.bottom())
        out.push_back({rect.x, common.bottom(), rect.width, rect.bottom() - common.bottom()});
    if (common.x > rect.x)
        out.push_back({rect.x, common.y, common.x - rect.x, common.height});
    if (common.right() < rect.right())
        out.push_back({common.right(), common.y, rect.right() - common.right(), common.height});
}

} // namespace

Region::Region(const Rect &rect)
{
    if (!rect.isEmpty())
        m_rects.push_back(rect);
}

Region Region::fromDisjoint(std::vector<Rect> rects)
{
    Region region;
    region.m_rects = std::move(rects);
    // Empty rectangles are dropped here, but overlap isn't checked: area() would count a shared
    // pixel twice.
    std::erase_if(region.m_rects, [](const Rect &r) { return r.isEmpty(); });
    return region;
}

Region Region::translated(int dx, int dy) const
{
    Region moved;
    moved.m_rects.reserve(m_rects.size());
    for (const Rect &rect : m_rects)
        moved.m_rects.push_back(rect.translated(dx, dy));
    return moved;
}

void Region::add(const Rect &rect)
{
    if (rect.isEmpty())
        return;
    if (std::none_of(m_rects.begin(), m_rects.end(),
                     [&rect](const Rect &r) { return r.intersects(rect); })) {
        m_rects.push_back(rect); // apart from the rest: the usual case
        return;
    }
    // Each existing rectangle is cut out of what is left of `rect`; once nothing is left, the area
    // already covers it and stays unchanged.
    std::vector<Rect> pieces{rect};
    for (const Rect &existing : m_rects) {
        std::vector<Rect> rest;
        for (const Rect &piece : pieces)
            cut(piece, existing, rest);
        pieces = std::move(rest);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::subtract(const Rect &rect)
{
    if (std::none_of(m_rects.begin(), m_rects.end(),
                     [&rect](const Rect &r) { return r.intersects(rect); }))
        return; // nothing to take out: the usual case, without a new list
    std::vector<Rect> rest;
    // A hole inside one rectangle turns it into four, a net gain of three; the list can still grow
    // past this.
    rest.reserve(m_rects.size() + 3);
    for (const Rect &existing : m_rects)
        cut(existing, rect, rest);
    m_rects = std::move(rest);
}

void Region::intersect(const Rect &rect)
{
    std::vector<Rect> kept;
    for (const Rect &existing : m_rects) {
        const Rect common = existing & rect;
        if (!common.isEmpty())
            kept.push_back(common);
    }
    m_rects = std::move(kept);
}

Rect Region::boundingRect() const
{
    Rect all;
    for (const Rect &r : m_rects)
        all = all | r;
    return all;
}

long long Region::area() const
{
    long long total = 0;
    // Widened before multiplying, so a large rectangle's product isn't computed in int.
    for (const Rect &r : m_rects)
        total += static_cast<long long>(r.width) * r.height;
    return total;
}

bool Region::contains(Point p) const
{
    for (const Rect &r : m_rects) {
        if (r.contains(p))
            return true;
    }
    return false;
}
