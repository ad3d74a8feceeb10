#pragma once

#include "TForm.h"

#include <cstdint>

class TImage;
class TPanel;
class TTimer;

// The Detail window: an enlarged strip of the junction at 3 V in which, in an endless loop of
// 37 ticks, an electron tunnels across the gap under a red arrow and slides into the N side
// while its hole climbs into the P side.
class TForm2 : public TForm
{
public:
    TImage *Image1 = nullptr; // the junction, JunctionDetail
    TPanel *Panel1 = nullptr; // white panel that offsets the pictures and the sprites
    TImage *Image2 = nullptr; // the junction with the tunnelling arrow, JunctionDetailArrow
    TImage *Image3 = nullptr; // the electron
    TImage *Image4 = nullptr; // the hole
    TTimer *Timer1 = nullptr; // the loop's 100 ms tick

    // Restarts the loop in the rest pose and starts Timer1; runs before the window comes up.
    void Form2Show(TObject *Sender);
    // Stops Timer1; the window is hidden and keeps its scene for the next show.
    void Form2Close(TObject *Sender, TCloseAction &Action);
    // One step of the loop: advance the tick, wrap, jump, move the sprites, show the arrow.
    void Timer1Timer(TObject *Sender);

    void loadLayout() override;
};

// The one Detail window, set at start-up.
extern TForm2 *Form2;
// The loop's phase: 1 at every show, then 1..37 and back while the window is open.
extern std::int32_t DetailTick;

// Sets the Tops of Form2's electron and hole from their Lefts, so that they ride along the
// band edges of the enlarged junction.
void FollowBandEdges();
