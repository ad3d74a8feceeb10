#pragma once

// What the Detail window's tests share: a stand-in main window (so that the Detail window is not
// the application's main window), a way to act while the window is shown modally, and checks
// against the loop of tst_detail_frames.h.

#include "tst_detail_frames.h"

#include "support/DesktopScene.h"

#include "Layout.h"
#include "TApplication.h"
#include "TForm.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit2.h"

#include <QTest>
#include <QTimer>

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
    DesktopApplication application(argc, argv);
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
    QTimer::singleShot(0, widgetOf(Form2), [&whileOpen] {
        whileOpen();
        Form2->Close();
    });
    return Form2->ShowModal();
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
