#pragma once

// What the Detail window's tests share: a stand-in main window (so that the Detail window is not
// the application's main window), a way to act while the window is shown modally, and the one
// full loop from a show, tick by tick.

#include "Layout.h"
#include "TApplication.h"
#include "TForm.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit2.h"

#include <QTest>
#include <QTimer>

#include <array>
#include <functional>

// An empty main window: the first window created becomes the main one, and closing that one
// would end the program.
class StandInMainForm : public TForm
{
public:
    void loadLayout() override
    {
        static constexpr TFormDef kForm{.Name = "Form1",
                                        .Caption = "Zenerův jev",
                                        .Left = 71,
                                        .Top = 34,
                                        .ClientWidth = 824,
                                        .ClientHeight = 505,
                                        .Color = clWhite};
        ::loadLayout<StandInMainForm>(*this, kForm, {});
    }
};

inline StandInMainForm *StandInMain = nullptr;

// Runs a test object with the application object, the stand-in main window and the hidden
// Detail window made as the program makes them.
template <class Test> int runDetailTest(int argc, char **argv)
{
    TApplication application(argc, argv);
    Application->CreateForm(StandInMain);
    Application->CreateForm(Form2);
    StandInMain->Show();
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// Shows the Detail window modally, runs `whileOpen` inside the modal loop and then closes the
// window as its close box would; returns what the modal show returned. A failed check inside
// `whileOpen` ends only `whileOpen`, so the window is always closed again.
inline int showDetailModally(const std::function<void()> &whileOpen)
{
    QTimer::singleShot(0, Form2->widget(), [&whileOpen] {
        whileOpen();
        Form2->Close();
    });
    return Form2->ShowModal();
}

enum class Arrow { Hidden, Shown, Unchanged };

// One state of the loop: `ticks` Timer1 ticks after a show.
struct LoopRow
{
    int ticks;
    std::int32_t detailTick;
    int electronLeft;
    int electronTop;
    int holeLeft;
    int holeTop;
    Arrow arrow;
};

// The loop from a show (ticks 0) to the first tick of the second loop (ticks 38).
inline constexpr std::array<LoopRow, 39> kLoop{{
    {0, 1, 102, 178, 100, 171, Arrow::Unchanged}, {1, 2, 102, 178, 100, 171, Arrow::Shown},
    {2, 3, 141, 183, 99, 161, Arrow::Shown},      {3, 4, 142, 188, 98, 156, Arrow::Shown},
    {4, 5, 143, 193, 97, 152, Arrow::Hidden},     {5, 6, 144, 198, 96, 147, Arrow::Hidden},
    {6, 7, 145, 202, 95, 142, Arrow::Hidden},     {7, 8, 146, 207, 94, 137, Arrow::Hidden},
    {8, 9, 147, 212, 93, 132, Arrow::Hidden},     {9, 10, 148, 217, 92, 127, Arrow::Hidden},
    {10, 11, 149, 222, 90, 112, Arrow::Hidden},   {11, 12, 150, 227, 88, 109, Arrow::Hidden},
    {12, 13, 151, 231, 86, 106, Arrow::Hidden},   {13, 14, 152, 236, 84, 103, Arrow::Hidden},
    {14, 15, 153, 241, 82, 100, Arrow::Hidden},   {15, 16, 154, 246, 80, 96, Arrow::Hidden},
    {16, 17, 155, 251, 78, 93, Arrow::Hidden},    {17, 18, 156, 256, 76, 90, Arrow::Hidden},
    {18, 19, 157, 260, 74, 90, Arrow::Hidden},    {19, 20, 158, 263, 72, 90, Arrow::Hidden},
    {20, 21, 160, 265, 70, 90, Arrow::Hidden},    {21, 22, 162, 268, 68, 90, Arrow::Hidden},
    {22, 23, 164, 270, 66, 90, Arrow::Hidden},    {23, 24, 166, 270, 64, 90, Arrow::Hidden},
    {24, 25, 168, 270, 62, 90, Arrow::Hidden},    {25, 26, 170, 270, 60, 90, Arrow::Hidden},
    {26, 27, 172, 270, 58, 90, Arrow::Hidden},    {27, 28, 174, 270, 56, 90, Arrow::Hidden},
    {28, 29, 176, 270, 54, 90, Arrow::Hidden},    {29, 30, 178, 270, 52, 90, Arrow::Hidden},
    {30, 31, 180, 270, 50, 90, Arrow::Hidden},    {31, 32, 182, 270, 48, 90, Arrow::Hidden},
    {32, 33, 184, 270, 46, 90, Arrow::Hidden},    {33, 34, 186, 270, 44, 90, Arrow::Hidden},
    {34, 35, 188, 270, 42, 90, Arrow::Hidden},    {35, 36, 190, 270, 40, 90, Arrow::Hidden},
    {36, 37, 192, 270, 38, 90, Arrow::Hidden},    {37, 1, 102, 178, 100, 171, Arrow::Hidden},
    {38, 2, 102, 178, 100, 171, Arrow::Shown},
}};

// The loop repeats every 37 ticks from the first tick after a show on.
inline constexpr int kLoopPeriod = 37;

// The row that holds `ticks` ticks after a show, for any number of ticks.
inline const LoopRow &loopRowAfter(int ticks)
{
    if (ticks < static_cast<int>(kLoop.size()))
        return kLoop[static_cast<std::size_t>(ticks)];
    return kLoop[static_cast<std::size_t>((ticks - 1) % kLoopPeriod + 1)];
}

inline void tickDetail(int ticks)
{
    for (int i = 0; i < ticks; ++i)
        Form2->Timer1->tick();
}

// Compares the window's state with a row; `arrowBefore` is the arrow's state before the show,
// which a show leaves as it was.
inline void compareWithRow(const LoopRow &row, bool arrowBefore)
{
    QCOMPARE(DetailTick, row.detailTick);
    QCOMPARE(Form2->Image3->Left(), row.electronLeft);
    QCOMPARE(Form2->Image3->Top(), row.electronTop);
    QCOMPARE(Form2->Image4->Left(), row.holeLeft);
    QCOMPARE(Form2->Image4->Top(), row.holeTop);
    const bool arrow = row.arrow == Arrow::Unchanged ? arrowBefore : row.arrow == Arrow::Shown;
    QCOMPARE(Form2->Image2->Visible(), arrow);
}
