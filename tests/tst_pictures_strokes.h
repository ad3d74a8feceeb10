#pragma once

// What the line-art picture tests share: the black runs of a picture column, so that a stroke
// can be compared with the first and last black row the tables give.

#include "Picture.h"

#include <QString>
#include <QStringList>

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
