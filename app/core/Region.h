#pragma once

#include "Geometry.h"

#include <vector>

// An area of a client area as a set of rectangles that do not overlap: what a repaint covers,
// and the part of it that needs the background.
class Region
{
public:
    Region() = default;
    explicit Region(const Rect &rect);

    // An area from rectangles that are known not to overlap (a toolkit's own region), taken
    // as they are.
    static Region fromDisjoint(std::vector<Rect> rects);

    // Adds the part of `rect` not yet in the area.
    void add(const Rect &rect);
    // Takes `rect` out of the area.
    void subtract(const Rect &rect);
    // Keeps only the part inside `rect`.
    void intersect(const Rect &rect);
    // The same area moved by (dx, dy).
    Region translated(int dx, int dy) const;

    bool isEmpty() const { return m_rects.empty(); }
    const std::vector<Rect> &rects() const { return m_rects; }
    // The smallest rectangle holding the whole area.
    Rect boundingRect() const;
    // The number of pixels covered.
    long long area() const;
    bool contains(Point p) const;

private:
    std::vector<Rect> m_rects; // none empty, none overlapping
};
