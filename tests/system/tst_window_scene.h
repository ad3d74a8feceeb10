#pragma once

// The real-window tests' side of the main scene: the places to click, the parts of the client
// area that are compared, and the screenshot comparisons. The scenes themselves are the
// described ones of tst_main_frames.h, composited from the picture library.

#include "tst_main_frames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QThread>

#include <vector>

namespace window_scene {

// In the main window's client area.
inline constexpr QRect kScrollBar{33, 417, 121, 17};
// The right end of the scroll bar: its right arrow, a step up wherever the thumb is.
inline constexpr QPoint kRightArrow{kScrollBar.right() - 5, kScrollBar.top() + 8};

// The parts of the client area that are compared: Panel2 without its upper part holding the
// "P" and "N" labels (down to y 50), so only the band diagram, signs and carriers, and the
// circuit panel with its markers. The texts and the desktop's controls are left out.
inline const QRect kBandArea = kPanel2Area.adjusted(0, 50, 0, 0);
inline const QRect kCircuitArea = kPanel3Area;

// A resting step (0 to 2): the carriers at home on the step's rows.
inline QImage restingScene(int step)
{
    return drawScenePictures(homeScene(step));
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
                        sameScene(shot, drawScenePictures(describedThreeVoltScene(t, f)))) {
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
