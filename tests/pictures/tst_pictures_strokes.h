#pragma once

// What the line-art picture tests share: the black runs of a picture column, so that a stroke
// can be compared with the first and last black row the tables give, and the picture's colours.

#include "Picture.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

// Rows first..last of one column, both included.
struct Span
{
    int first = 0;
    int last = 0;
    friend bool operator==(Span, Span) = default;
};

// The black stretches of column x, top to bottom.
inline std::vector<Span> blackSpans(const pictures::Picture &p, int x)
{
    std::vector<Span> spans;
    for (int y = 0; y < p.height(); ++y) {
        if (p.pixel(x, y) != pictures::kBlack)
            continue;
        if (!spans.empty() && spans.back().last == y - 1)
            spans.back().last = y;
        else
            spans.push_back({y, y});
    }
    return spans;
}

// "12-15 68-71": the spans as the tables write them.
inline QString describe(const std::vector<Span> &spans)
{
    QStringList parts;
    for (const Span &s : spans)
        parts << QStringLiteral("%1-%2").arg(s.first).arg(s.last);
    return parts.join(QLatin1Char(' '));
}

// How many pixels of the picture have colour `c`.
inline int countColour(const pictures::Picture &p, pictures::Rgb c)
{
    int n = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x)
            n += p.pixel(x, y) == c ? 1 : 0;
    }
    return n;
}

// The first pixel, row by row, whose colour is none of `allowed`, as "colour r,g,b at (x, y)";
// empty when every pixel has one of them.
inline QString firstColourOutside(const pictures::Picture &p,
                                  std::initializer_list<pictures::Rgb> allowed)
{
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const pictures::Rgb c = p.pixel(x, y);
            bool known = false;
            for (const pictures::Rgb a : allowed)
                known = known || c == a;
            if (!known)
                return QStringLiteral("colour %1,%2,%3 at (%4, %5)")
                    .arg(c.r)
                    .arg(c.g)
                    .arg(c.b)
                    .arg(x)
                    .arg(y);
        }
    }
    return {};
}
