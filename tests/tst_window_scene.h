#pragma once

// The main window's client area as the real-window tests expect it, composited from the picture
// library: the band-diagram and circuit areas at each voltage step, and the 3 V scene on every
// tick of the animation. Screenshots are compared with these pictures pixel for pixel.

#include "Pictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QThread>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace window_scene {

// In the main window's client area.
inline constexpr QRect kScrollBar{33, 417, 121, 17};
// The right end of the scroll bar: its right arrow, a step up wherever the thumb is.
inline constexpr QPoint kRightArrow{kScrollBar.right() - 5, kScrollBar.top() + 8};

// Where the panels lie in the client area. Panel2's upper part holding the "P" and "N" labels
// (down to y 50) is left out of the comparisons: only the band diagram, signs and carriers lie
// below it.
inline constexpr QPoint kPanel2At{-24, -16};
inline constexpr QPoint kPanel3At{256, 312};
inline constexpr QRect kBandArea{0, 50, 817, 263};
inline constexpr QRect kCircuitArea{256, 312, 209, 185};

// Carrier pair p: home Lefts of its electron and hole, the tick of its first creation after
// the timer starts from the homes.
struct Pair
{
    int electronHome;
    int holeHome;
    int firstCreation;
};
inline constexpr std::array<Pair, 10> kPairs{{
    {467, 397, 75},
    {495, 365, 67},
    {513, 333, 59},
    {548, 309, 53},
    {587, 279, 45},
    {619, 247, 37},
    {659, 215, 29},
    {691, 175, 19},
    {723, 143, 11},
    {763, 111, 3},
}};
inline constexpr std::array<int, 4> kHoleRows{208, 184, 162, 138};
inline constexpr std::array<int, 4> kElectronRows{182, 208, 231, 255};

// A pair's places k ticks after its creation: (hole Left, hole Top, electron Left, electron Top).
inline std::array<int, 4> pairLife(int k)
{
    static constexpr std::array<std::array<int, 4>, 5> kFirst{{
        {425, 198, 430, 195},
        {421, 183, 452, 210},
        {417, 168, 456, 225},
        {413, 153, 460, 240},
        {409, 138, 464, 255},
    }};
    if (k < 5)
        return kFirst[std::size_t(k)];
    return {425 - 4 * k, 138, 448 + 4 * k, 255};
}

// Flow markers: (left, top) at phase 0, change per phase, vertical or not.
struct Marker
{
    int left;
    int top;
    int dLeft;
    int dTop;
    bool vertical;
};
inline constexpr std::array<Marker, 6> kMarkers{{
    {22, 38, 0, 2, true},
    {182, 52, 0, -2, true},
    {34, 37, -2, 0, false},
    {128, 37, -2, 0, false},
    {22, 155, 2, 0, false},
    {110, 155, 2, 0, false},
}};

inline void drawPicture(QImage &canvas, const char *name, QPoint at, QSize element,
                        bool transparent, const QRect &clip)
{
    const pictures::Picture &picture = pictures::picture(name);
    const pictures::Rgb key = picture.pixel(0, picture.height() - 1);
    for (int v = 0; v < std::min(picture.height(), element.height()); ++v) {
        for (int u = 0; u < std::min(picture.width(), element.width()); ++u) {
            const QPoint p = at + QPoint(u, v);
            const pictures::Rgb c = picture.pixel(u, v);
            if (clip.contains(p) && !(transparent && c == key))
                canvas.setPixel(p, qRgb(c.r, c.g, c.b));
        }
    }
}

// The band-diagram and circuit areas of the client area at a voltage step, without carriers or
// markers.
inline QImage background(int step)
{
    QImage canvas(824, 505, QImage::Format_RGB32);
    canvas.fill(qRgb(255, 255, 255));
    const QRect panel2 = QRect(kPanel2At, QSize(841, 329)) & canvas.rect();
    drawPicture(canvas, ("BandDiagram" + std::to_string(step)).c_str(), {-16, -8}, {849, 353},
                false, panel2);
    if (step > 0) {
        drawPicture(canvas, "MinusSign", kPanel2At + QPoint(40, 112), {49, 49}, false, panel2);
        drawPicture(canvas, "PlusSign", kPanel2At + QPoint(784, 112), {49, 49}, false, panel2);
    }
    drawPicture(canvas, "CircuitPicture", kPanel3At + QPoint(8, 8), {193, 175}, false,
                kCircuitArea);
    return canvas;
}

inline void drawCarriers(QImage &canvas, const std::vector<std::array<int, 4>> &pairs)
{
    const QRect panel2 = QRect(kPanel2At, QSize(841, 329)) & canvas.rect();
    for (const auto &p : pairs)
        drawPicture(canvas, "HoleSprite", kPanel2At + QPoint(p[0], p[1]), {17, 17}, true, panel2);
    for (const auto &p : pairs)
        drawPicture(canvas, "ElectronSprite", kPanel2At + QPoint(p[2], p[3]), {17, 17}, true,
                    panel2);
}

// A resting step (0 to 2): carriers at home on the step's rows.
inline QImage restingScene(int step)
{
    QImage canvas = background(step);
    std::vector<std::array<int, 4>> pairs;
    for (const Pair &p : kPairs)
        pairs.push_back({p.holeHome, kHoleRows[std::size_t(step)], p.electronHome,
                         kElectronRows[std::size_t(step)]});
    drawCarriers(canvas, pairs);
    return canvas;
}

// The 3 V scene `t` ticks after the timer started with the carriers at home and the flow
// markers at phase `phase` (0 on the first start after the program's start).
inline QImage animatedScene(const QImage &threeVolt, int t, int phase = 0)
{
    QImage canvas = threeVolt.copy();
    std::vector<std::array<int, 4>> pairs;
    for (const Pair &p : kPairs) {
        if (t < p.firstCreation)
            pairs.push_back({p.holeHome - 4 * t, 138, p.electronHome + 4 * t, 255});
        else
            pairs.push_back(pairLife((t - p.firstCreation) % 82));
    }
    drawCarriers(canvas, pairs);
    for (const Marker &m : kMarkers) {
        const int f = (phase + t) % 8;
        const QPoint at = kPanel3At + QPoint(m.left + m.dLeft * f, m.top + m.dTop * f);
        if (m.vertical)
            drawPicture(canvas, "DashStripV", at, {3, 105}, true, kCircuitArea);
        else
            drawPicture(canvas, "DashStripH", at, {57, 3}, true, kCircuitArea);
    }
    return canvas;
}

inline bool sameIn(const QImage &a, const QImage &b, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((la[x] & 0xFFFFFF) != (lb[x] & 0xFFFFFF))
                return false;
        }
    }
    return true;
}

inline bool sameScene(const QImage &shot, const QImage &expected)
{
    return sameIn(shot, expected, kBandArea) && sameIn(shot, expected, kCircuitArea);
}

// Follows the 3 V animation on the screen. `grab` takes a screenshot of the client area;
// `clock` was started before the step to 3 V. Once the 3 V scene is on the screen, every
// screenshot must show the scene of a tick no
// earlier than the last one matched, all with one flow phase out of `phases`, and no later than
// the time since the step allows (the timer ticks every 150 ms at most; a little slack for the
// timer's coarseness). It returns true once `distinct` different ticks spanning at least `span`
// ticks have been seen, before `boundMs`: progress, not a rate. On failure `failure` says why
// and the last screenshot is saved under `shotName` in the temporary folder.
template <class Grab>
bool followAnimation(Grab grab, const QElapsedTimer &clock, const std::vector<int> &phases,
                     int distinct, int span, qint64 boundMs, const QString &shotName,
                     QString *failure)
{
    const QImage threeVolt = background(3);
    std::vector<int> ticks; // distinct ticks seen, in order
    int phase = -1;         // found with the first match
    while (clock.elapsed() < boundMs) {
        int matched = -1;
        // A screenshot may catch the program between the rectangles of one repaint; a state no
        // tick has must then be gone on the next one.
        QImage shot;
        for (int attempt = 0; attempt < 3 && matched < 0; ++attempt) {
            shot = grab();
            const int from = ticks.empty() ? 0 : ticks.back();
            const int latest = int(clock.elapsed() / 140) + 2;
            for (int t = from; t <= latest && matched < 0; ++t) {
                for (int f : phases) {
                    if ((phase < 0 || f == phase) &&
                        sameScene(shot, animatedScene(threeVolt, t, f))) {
                        matched = t;
                        phase = f;
                        break;
                    }
                }
            }
        }
        if (matched < 0 && ticks.empty())
            continue; // the step to 3 V is not on the screen yet
        if (matched < 0) {
            const QString path = QDir::temp().filePath(shotName);
            shot.save(path);
            *failure = QStringLiteral("a screenshot shows no tick of the animation from tick %1 on "
                                      "(saved as %2)")
                           .arg(ticks.empty() ? 0 : ticks.back())
                           .arg(path);
            return false;
        }
        if (ticks.empty() || ticks.back() != matched)
            ticks.push_back(matched);
        if (int(ticks.size()) >= distinct && ticks.back() - ticks.front() >= span)
            return true;
        QThread::msleep(40); // the next look, not a wait for anything
    }
    if (ticks.empty()) {
        grab().save(QDir::temp().filePath(shotName));
        *failure = QStringLiteral("no screenshot in %1 ms showed a tick of the 3 V animation "
                                  "(the last saved as %2)")
                       .arg(boundMs)
                       .arg(QDir::temp().filePath(shotName));
        return false;
    }
    *failure = QStringLiteral("the animation did not go on: %1 distinct ticks seen (%2 to %3) in "
                              "%4 ms")
                   .arg(ticks.size())
                   .arg(ticks.empty() ? -1 : ticks.front())
                   .arg(ticks.empty() ? -1 : ticks.back())
                   .arg(boundMs);
    return false;
}

} // namespace window_scene
