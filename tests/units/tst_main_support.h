#pragma once

// What the main window's tests share: start-up as the program does it, the way back to the
// state of a fresh start, real input on the voltage scroll bar, and the whole client area as it
// must look. The scene as described (homes, rows, the carriers' motion, marker places) and its
// pictures composited come from tst_main_frames.h.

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
#include "tst_main_frames.h"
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

// The window's client area as it must look: the scene's pictures, the labels, and the control
// box without its scroll bar and button, which are the desktop's (their rectangles are left
// white).
inline QImage composeScene(const SceneToDraw &scene)
{
    QImage canvas = drawScenePictures(scene);
    const QString step = QString::number(scene.step);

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

    // The side labels over the band diagram.
    const QFont side = describedFont("MS Sans Serif", 35);
    drawText(canvas, QStringLiteral("P"), side, kPanel2At + QPoint(56, 24), kPanel2Area);
    drawText(canvas, QStringLiteral("N"), side, kPanel2At + QPoint(792, 24), kPanel2Area);
    return canvas;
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
