#pragma once

#include "TForm.h"

#include <array>
#include <cassert>
#include <cstdint>

class TButton;
class TImage;
class TLabel;
class TPanel;
class TScrollBar;
class TTimer;

// The main window: the band diagram with its carriers, the voltage control, the circuit with
// its flow markers and the characteristic; the voltage steps and the breakdown animation.
class TForm1 : public TForm
{
public:
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TImage *Image4 = nullptr;
    TScrollBar *ScrollBar1 = nullptr;
    TLabel *Label1 = nullptr;
    TImage *Image5 = nullptr;
    TImage *Image6 = nullptr;
    TImage *Image7 = nullptr;
    TImage *Image8 = nullptr;
    TImage *Image9 = nullptr;
    TImage *Image10 = nullptr;
    TImage *Image12 = nullptr;
    TImage *Image13 = nullptr;
    TImage *Image14 = nullptr;
    TImage *Image15 = nullptr;
    TImage *Image17 = nullptr;
    TImage *Image18 = nullptr;
    TImage *Image19 = nullptr;
    TImage *Image20 = nullptr;
    TImage *Image21 = nullptr;
    TImage *Image22 = nullptr;
    TImage *Image23 = nullptr;
    TImage *Image24 = nullptr;
    TImage *Image25 = nullptr;
    TImage *Image26 = nullptr;
    TImage *Image27 = nullptr;
    TImage *Image28 = nullptr;
    TTimer *Timer3 = nullptr;
    TPanel *Panel1 = nullptr;
    TImage *Image31 = nullptr;
    TImage *Image33 = nullptr;
    TImage *Image34 = nullptr;
    TImage *Image35 = nullptr;
    TImage *Image37 = nullptr;
    TImage *Image38 = nullptr;
    TImage *Image39 = nullptr;
    TImage *Image40 = nullptr;
    TImage *Image41 = nullptr;
    TImage *Image42 = nullptr;
    TPanel *Panel2 = nullptr;
    TImage *Image36 = nullptr;
    TButton *Button1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TPanel *Panel3 = nullptr;

    // Brings the scene to the voltage step the scroll bar now stands at.
    void ScrollBar1Change(TObject *Sender);
    // One tick of the breakdown animation at 3 V: carriers drift, pairs are created at the
    // junction, the current's dashes march round the circuit.
    void Timer3Timer(TObject *Sender);
    // Puts the carriers at their homes on the 0 V rows and fills ImageTable.
    void FormCreate(TObject *Sender);
    // Opens the Detail window and waits until it is closed.
    void Button1Click(TObject *Sender);

    void loadLayout() override;

private:
    // References to picture elements indexed from 1: 1-10 the electrons, 11-20 the holes,
    // 21-24 the band diagrams of steps 0-3.
    class PictureTable
    {
    public:
        static constexpr int kFirst = 1;
        static constexpr int kLast = 24;

        TImage *&operator[](int index)
        {
            assert(index >= kFirst && index <= kLast);
            return m_entries[static_cast<std::size_t>(index - kFirst)];
        }

    private:
        std::array<TImage *, kLast - kFirst + 1> m_entries{};
    };

    PictureTable ImageTable;
};

// The main window, set when it is created.
extern TForm1 *Form1;
// The phase 0-7 of the flow markers; only Timer3Timer changes it, and nothing resets it.
extern std::int32_t FlowPhase;
