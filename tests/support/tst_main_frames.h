#pragma once

// The main window's scene as described: the carriers' homes and rows, the life of a carrier pair
// and the first cycle of the animation, the flow markers' places, and the scene's pictures
// composited at their places. Needs only the pictures, so that real-window tests can compare
// screenshots with it.

#include "Pictures.h"
#include "tst_compose.h"

#include <QImage>
#include <QMetaType>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

// ---- The scene as described ------------------------------------------------------------------

// Carrier pair p (1 to 10): its electron and hole, their home Lefts, the tick on which the hole
// is first created anew after the timer starts from the homes, and the electron's Left on the
// tick before.
struct DescribedPair
{
    std::string_view electron;
    int electronHome;
    std::string_view hole;
    int holeHome;
    int firstCreation;
    int electronLastLeft;
};
inline constexpr std::array<DescribedPair, 10> kDescribedPairs{{
    {"Image15", 467, "Image10", 397, 75, 763},
    {"Image14", 495, "Image9", 365, 67, 759},
    {"Image13", 513, "Image8", 333, 59, 745},
    {"Image12", 548, "Image7", 309, 53, 756},
    {"Image23", 587, "Image22", 279, 45, 763},
    {"Image24", 619, "Image21", 247, 37, 763},
    {"Image25", 659, "Image20", 215, 29, 771},
    {"Image26", 691, "Image19", 175, 19, 763},
    {"Image27", 723, "Image18", 143, 11, 763},
    {"Image28", 763, "Image17", 111, 3, 771},
}};

// The rows of the carriers at voltage steps 0 to 3.
struct DescribedRows
{
    int hole;
    int electron;
};
inline constexpr std::array<DescribedRows, 4> kDescribedRows{{
    {208, 182},
    {184, 208},
    {162, 231},
    {138, 255},
}};

// A carrier pair's place k ticks after the tick that created it (k = 0 to 82).
struct PairPlace
{
    int holeLeft;
    int holeTop;
    int electronLeft;
    int electronTop;
    friend bool operator==(const PairPlace &, const PairPlace &) = default;
};
inline PairPlace describedPairLife(int k)
{
    switch (k) {
    case 0:
        return {425, 198, 430, 195};
    case 1:
        return {421, 183, 452, 210};
    case 2:
        return {417, 168, 456, 225};
    case 3:
        return {413, 153, 460, 240};
    case 4:
        return {409, 138, 464, 255};
    case 82:
        return {425, 198, 430, 195};
    default: // 5 to 81: drifting apart on the 3 V rows
        return {425 - 4 * k, 138, 448 + 4 * k, 255};
    }
}
Q_DECLARE_METATYPE(PairPlace)

// Where pair p (1 to 10) stands after tick t of the timer started at 3 V from the homes: it
// drifts from its home on the 3 V rows until its first creation, then lives its 82-tick life.
inline PairPlace describedPairAfter(int pair, int t)
{
    const DescribedPair &d = kDescribedPairs[std::size_t(pair - 1)];
    if (t < d.firstCreation)
        return {d.holeHome - 4 * t, kDescribedRows[3].hole, d.electronHome + 4 * t,
                kDescribedRows[3].electron};
    return describedPairLife((t - d.firstCreation) % 82);
}

// The six flow markers: where each stands at phase f (0 to 7).
struct DescribedMarker
{
    std::string_view name;
    bool vertical; // a window onto DashStripV (3 x 105), else onto DashStripH (57 x 3)
    int left0;
    int leftPerPhase;
    int top0;
    int topPerPhase;
};
inline constexpr std::array<DescribedMarker, 6> kDescribedMarkers{{
    {"Image37", true, 22, 0, 38, 2},
    {"Image38", true, 182, 0, 52, -2},
    {"Image39", false, 34, -2, 37, 0},
    {"Image40", false, 128, -2, 37, 0},
    {"Image41", false, 22, 2, 155, 0},
    {"Image42", false, 110, 2, 155, 0},
}};
inline QPoint describedMarkerPlace(const DescribedMarker &m, int phase)
{
    return {m.left0 + m.leftPerPhase * phase, m.top0 + m.topPerPhase * phase};
}

// ---- The scene composited from the pictures ----------------------------------------------------

// Where the parents lie in the window, and the part of the window each covers.
inline constexpr QPoint kPanel1At{0, 376};
inline constexpr QPoint kPanel2At{-24, -16};
inline constexpr QPoint kPanel3At{256, 312};
inline const QRect kClient{0, 0, 824, 505};
inline const QRect kPanel1Area = QRect(kPanel1At, QSize(185, 121)) & kClient;
inline const QRect kPanel2Area = QRect(kPanel2At, QSize(841, 329)) & kClient;
inline const QRect kPanel3Area = QRect(kPanel3At, QSize(209, 185)) & kClient;

// The scene to draw: the given band diagram and graph, the carriers at the given places (Panel2
// coordinates, holes first, then electrons over them), the shown flow markers at the given
// phase (Panel3 coordinates).
struct SceneToDraw
{
    int step = 0;                 // band diagram and graph
    bool signs = false;           // the minus and plus signs
    std::array<QPoint, 10> holes; // by pair
    std::array<QPoint, 10> electrons;
    bool markers = false;
    int phase = 0; // the markers' phase
};

// Draws the scene's pictures on a white client area: the graph, the band-diagram area with its
// signs and carriers, the circuit with its markers. The control box and the texts are left to
// the caller.
inline QImage drawScenePictures(const SceneToDraw &scene)
{
    QImage canvas(kClient.size(), QImage::Format_RGB32);
    canvas.fill(qRgb(255, 255, 255));
    const std::string step = std::to_string(scene.step);

    drawPicture(canvas, "Characteristic" + step, {544, 316}, {249, 175}, false, kClient);

    drawPicture(canvas, "BandDiagram" + step, {-16, -8}, {849, 353}, false, kPanel2Area);
    if (scene.signs) {
        drawPicture(canvas, "MinusSign", kPanel2At + QPoint(40, 112), {49, 49}, false, kPanel2Area);
        drawPicture(canvas, "PlusSign", kPanel2At + QPoint(784, 112), {49, 49}, false, kPanel2Area);
    }
    for (const QPoint &hole : scene.holes)
        drawPicture(canvas, "HoleSprite", kPanel2At + hole, {17, 17}, true, kPanel2Area);
    for (const QPoint &electron : scene.electrons)
        drawPicture(canvas, "ElectronSprite", kPanel2At + electron, {17, 17}, true, kPanel2Area);

    // The white circuit panel lies over the band-diagram area's last row.
    {
        QPainter painter(&canvas);
        painter.fillRect(kPanel3Area, QColor(255, 255, 255));
    }
    drawPicture(canvas, "CircuitPicture", kPanel3At + QPoint(8, 8), {193, 175}, false, kPanel3Area);
    if (scene.markers) {
        for (const DescribedMarker &m : kDescribedMarkers) {
            const QPoint at = kPanel3At + describedMarkerPlace(m, scene.phase);
            if (m.vertical)
                drawPicture(canvas, "DashStripV", at, {3, 105}, true, kPanel3Area);
            else
                drawPicture(canvas, "DashStripH", at, {57, 3}, true, kPanel3Area);
        }
    }
    return canvas;
}

// The carriers at their homes on the rows of a step, the signs as the one-step path from 0 V
// leaves them.
inline SceneToDraw homeScene(int step)
{
    SceneToDraw scene;
    scene.step = step;
    scene.signs = step > 0;
    for (std::size_t i = 0; i < kDescribedPairs.size(); ++i) {
        scene.holes[i] = {kDescribedPairs[i].holeHome, kDescribedRows[std::size_t(step)].hole};
        scene.electrons[i] = {kDescribedPairs[i].electronHome,
                              kDescribedRows[std::size_t(step)].electron};
    }
    return scene;
}

// The 3 V scene `ticks` ticks after the timer started from the homes, reached one step at a
// time: every pair drifts from its home until its first creation, then follows its life from
// the junction; the markers go on from the phase they had when the timer started (0 on the
// first start after the program's start; nothing resets it), one phase per tick, round the
// eight phases.
inline SceneToDraw describedThreeVoltScene(int ticks, int phaseAtStart = 0)
{
    SceneToDraw scene = homeScene(3);
    scene.markers = true;
    scene.phase = (phaseAtStart + ticks) % 8;
    for (int pair = 1; pair <= int(kDescribedPairs.size()); ++pair) {
        const PairPlace place = describedPairAfter(pair, ticks);
        scene.holes[std::size_t(pair - 1)] = {place.holeLeft, place.holeTop};
        scene.electrons[std::size_t(pair - 1)] = {place.electronLeft, place.electronTop};
    }
    return scene;
}
