#pragma once

// What the main window's tests share: start-up as the program does it, the way back to the
// state of a fresh start, the scene as the window's layout describes it (homes, rows, marker
// places), real input on the voltage scroll bar, and the scene composited from the pictures.

#include "support/DesktopScene.h"

#include "Pictures.h"
#include "TApplication.h"
#include "TButton.h"
#include "TGraphics.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TScrollBar.h"
#include "TTimer.h"
#include "Unit2.h"
#include "zener.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string_view>

// Runs a test object after making the application object, the main window and the hidden
// Detail window as the program's entry does.
template <class Test> int runMainTest(int argc, char **argv)
{
    DesktopApplication application(argc, argv);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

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

// ---- Reaching the elements by their names -----------------------------------------------------

template <class Element> Element *element(std::string_view name)
{
    auto *found = dynamic_cast<Element *>(Form1->findComponent(name));
    if (!found)
        qFatal("no element %.*s of the expected kind", int(name.size()), name.data());
    return found;
}
inline TImage *image(std::string_view name)
{
    return element<TImage>(name);
}
inline QScrollBar *scrollBarWidget()
{
    return qobject_cast<QScrollBar *>(widgetOf(Form1->ScrollBar1));
}
inline void tick()
{
    Form1->Timer3Timer(Form1->Timer3);
}
inline PairPlace pairPlace(int pair)
{
    const DescribedPair &d = kDescribedPairs[std::size_t(pair - 1)];
    const TImage *hole = image(d.hole);
    const TImage *electron = image(d.electron);
    return {hole->Left(), hole->Top(), electron->Left(), electron->Top()};
}

// ---- Real input on the voltage scroll bar ----------------------------------------------------

inline QRect scrollBarPart(QStyle::SubControl part, int position)
{
    QScrollBar *bar = scrollBarWidget();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = position;
    option.sliderValue = position;
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Drags the thumb from where it stands to the place of `target`, moving the mouse `stepPx`
// pixels at a time (a large step is a fast drag that passes over positions).
inline void dragThumb(int target, int stepPx)
{
    QScrollBar *bar = scrollBarWidget();
    const QPoint from = scrollBarPart(QStyle::SC_ScrollBarSlider, bar->value()).center();
    const QPoint to = scrollBarPart(QStyle::SC_ScrollBarSlider, target).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    const int direction = to.x() > from.x() ? 1 : -1;
    for (int x = from.x(); x != to.x();) {
        x = (std::abs(to.x() - x) <= stepPx) ? to.x() : x + direction * stepPx;
        QTest::mouseMove(bar, QPoint(x, from.y()));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

// Plays a script of user actions on the scroll bar, separated by blanks:
//   Right Left Down Up Home End PgDn PgUp  keys on the scroll bar
//   >  <                           a click on its right or left arrow
//   ]  [                           a click in the track right or left of the thumb
//   drag:N  flick:N                dragging the thumb to position N slowly, or in one move
//   tick:N                         N ticks of Timer3 (only while the animation runs)
// Returns false (with a message) on a word it does not know.
inline bool play(const QString &script)
{
    QScrollBar *bar = scrollBarWidget();
    const QStringList words = script.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const int value = word.section(QLatin1Char(':'), 1).toInt();
        if (word == QLatin1String("Right"))
            QTest::keyClick(bar, Qt::Key_Right);
        else if (word == QLatin1String("Left"))
            QTest::keyClick(bar, Qt::Key_Left);
        else if (word == QLatin1String("Down"))
            QTest::keyClick(bar, Qt::Key_Down);
        else if (word == QLatin1String("Up"))
            QTest::keyClick(bar, Qt::Key_Up);
        else if (word == QLatin1String("Home"))
            QTest::keyClick(bar, Qt::Key_Home);
        else if (word == QLatin1String("End"))
            QTest::keyClick(bar, Qt::Key_End);
        else if (word == QLatin1String("PgDn"))
            QTest::keyClick(bar, Qt::Key_PageDown);
        else if (word == QLatin1String("PgUp"))
            QTest::keyClick(bar, Qt::Key_PageUp);
        else if (word == QLatin1String(">"))
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              scrollBarPart(QStyle::SC_ScrollBarAddLine, bar->value()).center());
        else if (word == QLatin1String("<"))
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              scrollBarPart(QStyle::SC_ScrollBarSubLine, bar->value()).center());
        else if (word == QLatin1String("]"))
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              scrollBarPart(QStyle::SC_ScrollBarAddPage, bar->value()).center());
        else if (word == QLatin1String("["))
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              scrollBarPart(QStyle::SC_ScrollBarSubPage, bar->value()).center());
        else if (word.startsWith(QLatin1String("drag:")))
            dragThumb(value, 1);
        else if (word.startsWith(QLatin1String("flick:")))
            dragThumb(value, 1000);
        else if (word.startsWith(QLatin1String("tick:")))
            for (int i = 0; i < value; ++i)
                tick();
        else {
            qWarning("unknown action %s", qPrintable(word));
            return false;
        }
    }
    return true;
}

// Brings the window back to the state of a fresh start through its own behaviour: up to 3 V,
// on until the markers are back at phase 0, then one step at a time down to 0 V (step 2 puts
// the carriers home and hides the markers).
inline void returnToStart()
{
    TScrollBar *bar = Form1->ScrollBar1;
    while (bar->Position() != 3)
        bar->scroll(TScrollCode::scLineDown);
    while (FlowPhase != 0)
        tick();
    while (bar->Position() != 0)
        bar->scroll(TScrollCode::scLineUp);
}

// ---- The scene composited from the pictures ----------------------------------------------------

inline QRgb pictureRgb(const pictures::Picture &picture, int x, int y)
{
    const pictures::Rgb c = picture.pixel(x, y);
    return qRgb(c.r, c.g, c.b);
}

// Draws a picture at `at` (window coordinates) as an element of `elementSize` shows it: natural
// size, cut at the element's edges and at `clip`; with `transparent`, pixels of the colour of the
// picture's bottom-left pixel are left out.
inline void drawPicture(QImage &canvas, std::string_view name, QPoint at, QSize elementSize,
                        bool transparent, const QRect &clip)
{
    const pictures::Picture &picture = pictures::picture(name);
    const QRgb key = pictureRgb(picture, 0, picture.height() - 1);
    const QRect area = clip & canvas.rect();
    for (int v = 0; v < std::min(picture.height(), elementSize.height()); ++v) {
        for (int u = 0; u < std::min(picture.width(), elementSize.width()); ++u) {
            const QPoint p = at + QPoint(u, v);
            if (!area.contains(p))
                continue;
            const QRgb colour = pictureRgb(picture, u, v);
            if (transparent && colour == key)
                continue;
            canvas.setPixel(p, colour);
        }
    }
}

// Draws one line of text as a label sized to it shows it: its top at `at`, left-aligned, in
// black, cut at the label's rectangle (the text's width, the font's line height) and at `clip`.
inline void drawText(QImage &canvas, const QString &text, const QFont &font, QPoint at,
                     const QRect &clip)
{
    const QFontMetrics metrics(font);
    QPainter painter(&canvas);
    painter.setClipRect(clip & QRect(at, QSize(metrics.horizontalAdvance(text), lineHeight(font))));
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(at + QPoint(0, baselineOffset(font)), text);
}

inline QFont describedFont(const char *family, int pixels)
{
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

// Where the parents lie in the window, and the part of the window each covers.
inline constexpr QPoint kPanel1At{0, 376};
inline constexpr QPoint kPanel2At{-24, -16};
inline constexpr QPoint kPanel3At{256, 312};
inline const QRect kClient{0, 0, 824, 505};
inline const QRect kPanel1Area = QRect(kPanel1At, QSize(185, 121)) & kClient;
inline const QRect kPanel2Area = QRect(kPanel2At, QSize(841, 329)) & kClient;
inline const QRect kPanel3Area = QRect(kPanel3At, QSize(209, 185)) & kClient;

// The window's client area as it must look: the given band diagram and graph, the carriers at
// the given places (Panel2 coordinates, holes first, then electrons over them), the shown flow
// markers at the given places (Panel3 coordinates), the labels, and the control box without its
// scroll bar and button, which are the desktop's (their rectangles are left white).
struct SceneToDraw
{
    int step = 0;                 // band diagram and graph
    bool signs = false;           // the minus and plus signs
    std::array<QPoint, 10> holes; // by pair
    std::array<QPoint, 10> electrons;
    bool markers = false;
    int phase = 0; // the markers' phase
};
inline QImage composeScene(const SceneToDraw &scene)
{
    QImage canvas(kClient.size(), QImage::Format_RGB32);
    canvas.fill(qRgb(255, 255, 255));
    const QString step = QString::number(scene.step);
    const auto name = [](const QString &s) { return s.toStdString(); };

    const std::string graph = name(QStringLiteral("Characteristic") + step);
    drawPicture(canvas, graph, {544, 316}, {249, 175}, false, kClient);

    // The control box: raised bevel, sky blue, the voltage label.
    {
        QPainter painter(&canvas);
        painter.fillRect(kPanel1Area, QColor(166, 202, 240));
        const QColor highlight = colorToQColor(clBtnHighlight);
        const QColor shadow = colorToQColor(clBtnShadow);
        painter.fillRect(QRect(0, 376, 184, 1), highlight);
        painter.fillRect(QRect(0, 376, 1, 120), highlight);
        painter.fillRect(QRect(184, 376, 1, 121), shadow);
        painter.fillRect(QRect(0, 496, 185, 1), shadow);
    }
    drawText(canvas, QStringLiteral("Napětí: ") + step + QLatin1Char('V'),
             describedFont("Times New Roman", 16), kPanel1At + QPoint(57, 13), kPanel1Area);

    // The band-diagram area.
    const std::string band = name(QStringLiteral("BandDiagram") + step);
    drawPicture(canvas, band, {-16, -8}, {849, 353}, false, kPanel2Area);
    if (scene.signs) {
        drawPicture(canvas, "MinusSign", kPanel2At + QPoint(40, 112), {49, 49}, false, kPanel2Area);
        drawPicture(canvas, "PlusSign", kPanel2At + QPoint(784, 112), {49, 49}, false, kPanel2Area);
    }
    for (const QPoint &hole : scene.holes)
        drawPicture(canvas, "HoleSprite", kPanel2At + hole, {17, 17}, true, kPanel2Area);
    for (const QPoint &electron : scene.electrons)
        drawPicture(canvas, "ElectronSprite", kPanel2At + electron, {17, 17}, true, kPanel2Area);
    const QFont side = describedFont("MS Sans Serif", 35);
    drawText(canvas, QStringLiteral("P"), side, kPanel2At + QPoint(56, 24), kPanel2Area);
    drawText(canvas, QStringLiteral("N"), side, kPanel2At + QPoint(792, 24), kPanel2Area);

    // The circuit with its markers.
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

// The carriers at their homes on the rows of a step.
inline SceneToDraw homeScene(int step)
{
    SceneToDraw scene;
    scene.step = step;
    for (std::size_t i = 0; i < kDescribedPairs.size(); ++i) {
        scene.holes[i] = {kDescribedPairs[i].holeHome, kDescribedRows[std::size_t(step)].hole};
        scene.electrons[i] = {kDescribedPairs[i].electronHome,
                              kDescribedRows[std::size_t(step)].electron};
    }
    return scene;
}

// What the window shows now, in client coordinates.
inline QImage grabClient()
{
    return clientWidgetOf(Form1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares two images inside `area`, leaving out `excluded`; returns the number of differing
// pixels and describes the first few in `report`.
inline int differingPixels(const QImage &actual, const QImage &expected, const QRect &area,
                           const QList<QRect> &excluded, QString *report)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint p(x, y);
            if (std::any_of(excluded.begin(), excluded.end(),
                            [p](const QRect &r) { return r.contains(p); }))
                continue;
            const QRgb a = actual.pixel(p) & 0xFFFFFF;
            const QRgb e = expected.pixel(p) & 0xFFFFFF;
            if (a == e)
                continue;
            if (++count <= 5 && report)
                *report += QStringLiteral(" (%1,%2): %3 instead of %4;")
                               .arg(x)
                               .arg(y)
                               .arg(a, 6, 16, QLatin1Char('0'))
                               .arg(e, 6, 16, QLatin1Char('0'));
        }
    }
    return count;
}
