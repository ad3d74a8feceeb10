#pragma once

// What the core's tests share: a test window whose elements come from a layout table given at
// run time, small pictures drawn as letter grids, and drawing a container onto a software
// surface to compare it with such grids.

#include "FakeHost.h"
#include "Layout.h"
#include "Picture.h"
#include "Region.h"
#include "SoftwareSurface.h"
#include "TButton.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TScrollBar.h"
#include "TTimer.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

// A window for tests: a fixed set of fields, filled by whatever rows a test gives it, and
// handlers that record what they were called with.
class TestForm : public TForm
{
public:
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TLabel *Label1 = nullptr;
    TPanel *Panel1 = nullptr;
    TPanel *Panel2 = nullptr;
    TScrollBar *ScrollBar1 = nullptr;
    TButton *Button1 = nullptr;
    TButton *Button2 = nullptr;
    TTimer *Timer1 = nullptr;

    std::vector<int> changes; // ScrollBar1's Position at each OnChange
    int button1Clicks = 0;
    int button2Clicks = 0;
    int timer1Ticks = 0;
    std::function<void()> onScrollBar1;
    std::function<void()> onButton1;
    std::function<void()> onTimer1;

    void ScrollBar1Change(TObject *Sender)
    {
        changes.push_back(static_cast<TScrollBar *>(Sender)->Position());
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

    // Where the background was filled since the last clear.
    mutable Region backgroundFills;

protected:
    void paintBackground(Surface &surface, const Region &area) const override
    {
        for (const Rect &r : area.rects())
            backgroundFills.add(r);
        TWinControl::paintBackground(surface, area);
    }

private:
    TFormDef m_def;
    std::vector<LayoutRow<TestForm>> m_rows;
};

// Readable failures.
inline std::ostream &operator<<(std::ostream &out, const Rect &r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
inline std::ostream &operator<<(std::ostream &out, Point p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream &operator<<(std::ostream &out, Colour c)
{
    return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// A white 20 x 10 client area unless a test says otherwise.
inline constexpr TFormDef kTestFormDef{
    .Name = "TestForm", .Caption = "Test", .ClientWidth = 20, .ClientHeight = 10, .Color = clWhite};

// A window with panels, to draw as one picture: Image1 (20 x 10) under all, Panel1 (sky blue, at
// 4,2) holding Image2, which reaches past its left edge, Panel2 hidden at 12,2; ScrollBar1 and
// Button1 raise events, Timer1 ticks. The pictures are the test's.
inline constexpr LayoutRow<TestForm> kPanelScene[] = {
    {&TestForm::Image1, {.Name = "Image1", .Width = 20, .Height = 10}},
    {&TestForm::Panel1,
     {.Name = "Panel1",
      .Left = 4,
      .Top = 2,
      .Width = 6,
      .Height = 4,
      .Color = clSkyBlue,
      .BevelOuter = TBevelCut::bvNone}},
    {&TestForm::Image2,
     {.Name = "Image2", .Parent = "Panel1", .Left = -2, .Top = 1, .Width = 9, .Height = 2}},
    {&TestForm::Panel2,
     {.Name = "Panel2",
      .Left = 12,
      .Top = 2,
      .Width = 4,
      .Height = 4,
      .Visible = false,
      .Color = clSkyBlue,
      .BevelOuter = TBevelCut::bvNone}},
    {&TestForm::ScrollBar1,
     {.Name = "ScrollBar1", .Top = 8, .Width = 20, .Height = 2, .Max = 100},
     &TestForm::ScrollBar1Change},
    {&TestForm::Button1,
     {.Name = "Button1", .Left = 16, .Width = 4, .Height = 2, .Caption = "B"},
     &TestForm::Button1Click},
    {&TestForm::Timer1,
     {.Name = "Timer1", .Enabled = false, .Interval = 100},
     &TestForm::Timer1Timer},
};

// A lone scroll bar of 121 x 17 with this range, position and steps; its change handler
// records each new Position in TestForm::changes.
inline LayoutRow<TestForm> scrollBarRow(int min, int max, int position, int small, int large)
{
    return {&TestForm::ScrollBar1,
            {.Name = "ScrollBar1",
             .Width = 121,
             .Height = 17,
             .Min = min,
             .Max = max,
             .Position = position,
             .SmallChange = small,
             .LargeChange = large},
            &TestForm::ScrollBar1Change};
}

inline std::unique_ptr<TestForm> makeForm(std::span<const LayoutRow<TestForm>> rows,
                                          const TFormDef &def = kTestFormDef)
{
    auto form = std::make_unique<TestForm>(def, rows);
    form->loadLayout();
    return form;
}

// ---- Pictures and pixels as letter grids ------------------------------------------------------

inline Colour letterColour(char letter)
{
    switch (letter) {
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
    case 'n': // next to green, but not green
        return {0, 254, 0};
    case 's': // clSkyBlue
        return {166, 202, 240};
    case 'h':
        return colourOf(clBtnHighlight);
    case 'd':
        return colourOf(clBtnShadow);
    case 'f':
        return colourOf(clBtnFace);
    case 'z': // what a surface holds before anything is drawn
        return {1, 2, 3};
    default:
        ADD_FAILURE() << "no colour for letter " << letter;
        return {};
    }
}

inline TColor letterTColor(char letter)
{
    const Colour c = letterColour(letter);
    return TColor(c.r) | TColor(c.g) << 8 | TColor(c.b) << 16;
}

using Grid = std::vector<std::string>;

// A picture that lives as long as the test program, made from a grid of colour letters.
inline const pictures::Picture *gridPicture(const Grid &rows)
{
    static std::list<pictures::Picture> kept;
    const int h = static_cast<int>(rows.size());
    const int w = h > 0 ? static_cast<int>(rows.front().size()) : 0;
    pictures::Picture &picture = kept.emplace_back(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Colour c = letterColour(rows[y][x]);
            picture.setPixel(x, y, {c.r, c.g, c.b});
        }
    }
    return &picture;
}

inline const pictures::Picture *solidPicture(int w, int h, char letter)
{
    return gridPicture(
        Grid(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), letter)));
}

// Paints the whole client area of a container onto a new surface, which starts in 'z'.
inline SoftwareSurface paintAll(const TWinControl &container, int width, int height)
{
    SoftwareSurface surface(width, height, letterColour('z'));
    container.paintClient(surface, Region(Rect{0, 0, width, height}));
    return surface;
}

// The grid of letters a surface shows from `origin`, `w` x `h`; '?' for a colour with no letter.
inline Grid surfaceGrid(const SoftwareSurface &surface, Point origin, int w, int h)
{
    static constexpr char kLetters[] = "wkrgbynsdfz"; // 'h' is white as well: not told apart
    Grid grid;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            const Colour c = surface.pixel(origin.x + x, origin.y + y);
            char letter = '?';
            for (const char *l = kLetters; *l; ++l) {
                if (letterColour(*l) == c) {
                    letter = *l;
                    break;
                }
            }
            row.push_back(letter);
        }
        grid.push_back(row);
    }
    return grid;
}
