#pragma once

#include <algorithm>
#include <cstdint>

// The scene's own small types: integer points and rectangles in pixels (x to the right, y
// downwards) and 24-bit colours.

struct Point
{
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Point, Point) = default;
};

struct Size
{
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(Size, Size) = default;
};

// A rectangle of whole pixels: columns x .. x + width - 1, rows y .. y + height - 1. A
// rectangle with no width or no height is empty.
struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int left() const { return x; }
    constexpr int top() const { return y; }
    constexpr int right() const { return x + width; }   // one past the last column
    constexpr int bottom() const { return y + height; } // one past the last row
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr Point topLeft() const { return {x, y}; }

    constexpr bool contains(Point p) const
    {
        return p.x >= x && p.x < right() && p.y >= y && p.y < bottom();
    }
    constexpr bool intersects(const Rect &other) const
    {
        return !isEmpty() && !other.isEmpty() && x < other.right() && other.x < right() &&
               y < other.bottom() && other.y < bottom();
    }
    constexpr Rect translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }

    // The common part; empty (all zero) when they do not meet.
    friend constexpr Rect operator&(const Rect &a, const Rect &b)
    {
        if (!a.intersects(b))
            return {};
        const int l = std::max(a.x, b.x);
        const int t = std::max(a.y, b.y);
        return {l, t, std::min(a.right(), b.right()) - l, std::min(a.bottom(), b.bottom()) - t};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    friend constexpr Rect operator|(const Rect &a, const Rect &b)
    {
        if (a.isEmpty())
            return b;
        if (b.isEmpty())
            return a;
        const int l = std::min(a.x, b.x);
        const int t = std::min(a.y, b.y);
        return {l, t, std::max(a.right(), b.right()) - l, std::max(a.bottom(), b.bottom()) - t};
    }
    friend constexpr bool operator==(const Rect &, const Rect &) = default;
};

// A 24-bit colour.
struct Colour
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(Colour, Colour) = default;
};
