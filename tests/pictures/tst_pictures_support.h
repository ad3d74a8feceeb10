#pragma once

// What the picture tests share: pixels printed with their place, so that a failed comparison
// says where, inclusive rectangles of picture pixels, and tables read as the pictures'
// description writes them (so that a test holds the described numbers, not a copy of the
// drawing code's arrays).

#include "Picture.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace picturetest {

// Columns x0..x1 and rows y0..y1, both ends included.
struct Box
{
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;

    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    Box grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    friend bool operator==(const Box &, const Box &) = default;
};

inline QString hex(pictures::Rgb c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.r, 2, 16, QLatin1Char('0'))
        .arg(c.g, 2, 16, QLatin1Char('0'))
        .arg(c.b, 2, 16, QLatin1Char('0'));
}

// "(x, y) #rrggbb": the pixel as the picture has it ...
inline QString pixelAt(const pictures::Picture &p, int x, int y)
{
    return QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(hex(p.pixel(x, y)));
}

// ... and as it should be, for QCOMPARE(pixelAt(...), wanted(...)).
inline QString wanted(int x, int y, pictures::Rgb c)
{
    return QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(hex(c));
}

inline QString describe(const std::optional<Box> &b)
{
    if (!b)
        return QStringLiteral("none");
    return QStringLiteral("columns %1-%2, rows %3-%4").arg(b->x0).arg(b->x1).arg(b->y0).arg(b->y1);
}

// The smallest box holding every pixel of `region` for which `counts` holds, if any does.
template <class Pred>
std::optional<Box> boundingBox(const pictures::Picture &p, const Box &region, Pred counts)
{
    std::optional<Box> box;
    for (int y = region.y0; y <= region.y1; ++y) {
        for (int x = region.x0; x <= region.x1; ++x) {
            if (!counts(x, y, p.pixel(x, y)))
                continue;
            if (!box) {
                box = Box{x, y, x, y};
                continue;
            }
            box->x0 = std::min(box->x0, x);
            box->y0 = std::min(box->y0, y);
            box->x1 = std::max(box->x1, x);
            box->y1 = std::max(box->y1, y);
        }
    }
    return box;
}

// A range of rows or columns as the description writes it, "159-161" or a single "92", both
// ends included.
struct Range
{
    int first = 0;
    int last = -1;
    friend bool operator==(const Range &, const Range &) = default;
};
inline Range range(const QString &text)
{
    const QStringList ends = text.trimmed().split(QLatin1Char('-'));
    bool firstOk = false;
    bool lastOk = true;
    const int first = ends.front().toInt(&firstOk);
    const int last = ends.size() == 2 ? ends.back().toInt(&lastOk) : first;
    if (ends.size() > 2 || !firstOk || !lastOk)
        qFatal("not a range: %s", qPrintable(text));
    return {first, last};
}

// The rows of a table as the description writes it, "| a | b-c | ... |" a line: the cells of
// each row, trimmed, with the backticks round picture names dropped.
inline QList<QStringList> tableRows(const char *text)
{
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1Char('|')))
            continue;
        QStringList cells = trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char('|'));
        for (QString &cell : cells)
            cell = cell.remove(QLatin1Char('`')).trimmed();
        rows << cells;
    }
    return rows;
}

} // namespace picturetest
