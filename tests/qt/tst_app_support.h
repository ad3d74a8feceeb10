#pragma once

// What the scene layer's tests share: a test window whose elements come from a layout table
// given at run time, small pictures drawn as letter grids, pixel comparison against such grids,
// and a recorder of the areas a surface is asked to repaint.

#include "support/DesktopScene.h"

#include "Layout.h"
#include "Picture.h"
#include "Region.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TGraphics.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TScrollBar.h"
#include "TTimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <list>
#include <memory>
#include <span>
#include <vector>

// A window for tests: a fixed set of fields, filled by whatever rows a test gives it, and
// handlers that record what they were called with.
class TestForm : public TForm
{
public:
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TImage *Image4 = nullptr;
    TLabel *Label1 = nullptr;
    TPanel *Panel1 = nullptr;
    TPanel *Panel2 = nullptr;
    TScrollBar *ScrollBar1 = nullptr;
    TButton *Button1 = nullptr;
    TButton *Button2 = nullptr;
    TTimer *Timer1 = nullptr;

    // ScrollBar1's Position at each OnChange, in order.
    QList<int> changes;
    int button1Clicks = 0;
    int button2Clicks = 0;
    int timer1Ticks = 0;
    // Extra work for the handlers (throwing, checking the state at the moment of the event).
    std::function<void()> onScrollBar1;
    std::function<void()> onButton1;
    std::function<void()> onTimer1;

    void ScrollBar1Change(TObject *Sender)
    {
        changes.push_back(ScrollBar(Sender)->Position());
        if (onScrollBar1)
            onScrollBar1();
    }
    void Button1Click(TObject *)
    {
        ++button1Clicks;
        if (onButton1)
            onButton1();
    }
    void Button2Click(TObject *) { ++button2Clicks; }
    void Timer1Timer(TObject *)
    {
        ++timer1Ticks;
        if (onTimer1)
            onTimer1();
    }

    TestForm(const TFormDef &def, std::span<const LayoutRow<TestForm>> rows)
        : m_def(def), m_rows(rows.begin(), rows.end())
    {
    }

    void loadLayout() override { ::loadLayout<TestForm>(*this, m_def, m_rows); }

    // The clip of every background fill since the last clear: where the window's own colour
    // may land.
    mutable std::vector<QRegion> backgroundClips;

protected:
    void paintBackground(Surface &surface, const Region &area) const override
    {
        QRegion clip;
        for (const Rect &r : area.rects())
            clip += toQRect(r);
        backgroundClips.push_back(clip);
        TWinControl::paintBackground(surface, area);
    }

private:
    static TScrollBar *ScrollBar(TObject *sender) { return static_cast<TScrollBar *>(sender); }

    TFormDef m_def;
    std::vector<LayoutRow<TestForm>> m_rows;
};

// The main window's control box as most tests build it: the sky-blue panel, the voltage scroll
// bar (0..3, steps of 1) and the "Detail" button.
inline constexpr LayoutRow<TestForm> kControlBoxPanel{
    &TestForm::Panel1,
    {.Name = "Panel1", .Left = 0, .Top = 0, .Width = 185, .Height = 121, .Color = clSkyBlue}};
inline constexpr LayoutRow<TestForm> kControlBoxScrollBar{&TestForm::ScrollBar1,
                                                          {.Name = "ScrollBar1",
                                                           .Parent = "Panel1",
                                                           .Left = 33,
                                                           .Top = 41,
                                                           .Width = 121,
                                                           .Height = 17,
                                                           .Min = 0,
                                                           .Max = 3},
                                                          &TestForm::ScrollBar1Change};
inline constexpr LayoutRow<TestForm> kControlBoxButton{&TestForm::Button1,
                                                       {.Name = "Button1",
                                                        .Parent = "Panel1",
                                                        .Left = 56,
                                                        .Top = 80,
                                                        .Width = 75,
                                                        .Height = 25,
                                                        .Caption = "Detail"},
                                                       &TestForm::Button1Click};

// A white 200 x 150 client area at (0, 0) unless a test says otherwise.
inline constexpr TFormDef kTestFormDef{.Name = "TestForm",
                                       .Caption = "Test",
                                       .ClientWidth = 200,
                                       .ClientHeight = 150,
                                       .Color = clWhite};

// Makes a test window from its rows and loads its layout, as start-up would.
inline std::unique_ptr<TestForm> makeForm(std::span<const LayoutRow<TestForm>> rows,
                                          const TFormDef &def = kTestFormDef)
{
    auto form = std::make_unique<TestForm>(def, rows);
    form->loadLayout();
    return form;
}

// Shows a window and waits until it is on the screen and active.
inline bool showAndWait(TForm &form)
{
    form.Show();
    return QTest::qWaitForWindowExposed(widgetOf(&form)) &&
           QTest::qWaitForWindowActive(widgetOf(&form));
}

// ---- Pictures and pixels as letter grids -------------------------------------------------------

// The colours the grids use.
inline QColor letterColour(QChar letter)
{
    switch (letter.unicode()) {
    case 'w':
        return {255, 255, 255};
    case 'k':
        return {0, 0, 0};
    case 'r':
        return {255, 0, 0};
    case 'g':
        return {0, 255, 0};
    case 'b':
        return {0, 0, 255};
    case 'y':
        return {255, 255, 0};
    case 'm':
        return {128, 0, 128};
    case 'n': // next to green, but not green
        return {0, 254, 0};
    case 'o':
        return {1, 255, 0};
    case 's': // clSkyBlue
        return {166, 202, 240};
    case 'h':
        return colorToQColor(clBtnHighlight);
    case 'd':
        return colorToQColor(clBtnShadow);
    case 'f':
        return colorToQColor(clBtnFace);
    default:
        qFatal("no colour for letter %c", letter.toLatin1());
    }
}

// A picture from a grid of colour letters, one string per row.
inline pictures::Picture pictureFromGrid(const QStringList &rows)
{
    const int h = int(rows.size());
    const int w = h > 0 ? int(rows.front().size()) : 0;
    pictures::Picture picture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QColor c = letterColour(rows[y][x]);
            picture.setPixel(
                x, y, {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())});
        }
    }
    return picture;
}

// A picture that lives as long as the program, as the program's own pictures do (their Qt
// images are made once per picture).
inline const pictures::Picture &keepPicture(pictures::Picture picture)
{
    static std::list<pictures::Picture> kept;
    return kept.emplace_back(std::move(picture));
}

// The layout colour of a grid letter.
inline TColor letterTColor(QChar letter)
{
    const QColor c = letterColour(letter);
    return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
}

// A one-colour picture.
inline pictures::Picture solidPicture(int w, int h, QChar letter)
{
    return pictureFromGrid(QStringList(h, QString(w, letter)));
}

// Everything the surface of a window shows now, at one image pixel per screen pixel.
inline QImage grabClient(const TForm &form)
{
    return clientWidgetOf(&form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares the area of `image` whose top-left corner is `origin` with a grid of colour letters;
// the message names the first pixel that differs.
inline bool imageMatchesGrid(const QImage &image, QPoint origin, const QStringList &grid,
                             QString *message)
{
    for (int y = 0; y < grid.size(); ++y) {
        for (int x = 0; x < grid[y].size(); ++x) {
            const QPoint p = origin + QPoint(x, y);
            const QColor want = letterColour(grid[y][x]);
            const QColor got = image.valid(p) ? image.pixelColor(p) : QColor();
            if (got != want) {
                *message = QStringLiteral("pixel (%1, %2): got %3, want %4 ('%5')")
                               .arg(p.x())
                               .arg(p.y())
                               .arg(got.name(), want.name())
                               .arg(grid[y][x]);
                return false;
            }
        }
    }
    return true;
}

#define COMPARE_GRID(image, origin, grid)                                                          \
    do {                                                                                           \
        QString gridMessage;                                                                       \
        QVERIFY2(imageMatchesGrid((image), (origin), (grid), &gridMessage),                        \
                 qPrintable(gridMessage));                                                         \
    } while (false)

// ---- Repaint areas -----------------------------------------------------------------------------

// Records the region of every paint event that a surface receives.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *surface) : QObject(surface)
    {
        surface->installEventFilter(this);
    }

    std::vector<QRegion> regions;

    QRegion united() const
    {
        QRegion all;
        for (const QRegion &r : regions)
            all += r;
        return all;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

// Lets every pending repaint of the program happen. A widget's update asks its window for an
// update request, which the platform delivers from a timer of its own, QT_QPA_UPDATE_IDLE_TIME
// ms after the request (5 unless set). A marker timer of the same interval, started after the
// request, comes after it, so once the marker has fired the repaint has been made. Rounds go on
// until one sees no update request delivered (a repaint may ask for another).
inline void flushRepaints()
{
    struct Requests : QObject
    {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::UpdateLater)
                ++seen;
            return false;
        }
    } requests;
    QCoreApplication::instance()->installEventFilter(&requests);
    const int interval = qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME")
                             ? qEnvironmentVariableIntValue("QT_QPA_UPDATE_IDLE_TIME")
                             : 5;
    for (int round = 0; round < 20; ++round) {
        requests.seen = 0;
        QCoreApplication::sendPostedEvents();
        bool marked = false;
        QTimer::singleShot(interval, Qt::PreciseTimer, &requests, [&marked] { marked = true; });
        while (!marked)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (requests.seen == 0)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(&requests);
}

// Runs a test object with the application object made as the program makes it.
template <class Test> int runAppTest(int argc, char **argv)
{
    DesktopApplication application(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
