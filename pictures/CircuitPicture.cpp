#include "Pictures.h"

#include <array>

// The circuit: a closed loop of 2-pixel wire with the Zener diode in its top side and the battery
// in its bottom side. The battery's long (positive) plate and the diode's cathode bar are both on
// the right, so the battery drives the diode in the reverse direction. The flow markers run in
// white lanes along the inner side of the wires.
namespace pictures {

namespace {

// Wire loop: outer columns and rows of its four sides, each side 2 pixels thick.
constexpr int kLeftWire = 12;    // columns 12-13
constexpr int kRightWire = 177;  // columns 177-178
constexpr int kTopWire = 27;     // rows 27-28
constexpr int kBottomWire = 150; // rows 150-151
constexpr int kWireRight = kRightWire + 1;
constexpr int kWireBottom = kBottomWire + 1;

// The bottom wire is cut between its two parts for the battery.
constexpr int kBottomLeftEnd = 93;
constexpr int kBottomRightStart = 98;

struct Run
{
    int row;
    int first;
    int last;
};

// The diode triangle's upper slanting side, row by row from its left corner to the cathode bar;
// the lower side mirrors it about the wire's centre line (row r <-> row 55 - r).
constexpr std::array<Run, 10> kTriangleUpperSide{{
    {17, 83, 87},
    {18, 83, 89},
    {19, 83, 91},
    {20, 87, 93},
    {21, 89, 94},
    {22, 91, 96},
    {23, 93, 98},
    {24, 94, 100},
    {25, 96, 105},
    {26, 98, 105},
}};
constexpr int kWireMirrorSum = kTopWire + kTopWire + 1;

void drawWires(Picture &p)
{
    p.fillRect(kLeftWire, kTopWire, kWireRight, kTopWire + 1, kBlack);
    p.fillRect(kLeftWire, kTopWire, kLeftWire + 1, kWireBottom, kBlack);
    p.fillRect(kRightWire, kTopWire, kWireRight, kWireBottom, kBlack);
    p.fillRect(kLeftWire, kBottomWire, kBottomLeftEnd, kWireBottom, kBlack);
    p.fillRect(kBottomRightStart, kBottomWire, kWireRight, kWireBottom, kBlack);
}

void drawDiode(Picture &p)
{
    // Triangle pointing right: upright left side 3 pixels thick, then the two slanting sides.
    p.fillRect(83, 16, 85, 39, kBlack);
    for (const Run &run : kTriangleUpperSide) {
        p.fillRect(run.first, run.row, run.last, run.row, kBlack);
        const int mirrored = kWireMirrorSum - run.row;
        p.fillRect(run.first, mirrored, run.last, mirrored, kBlack);
    }
    // Cathode bar with the Zener hook at its top, reaching back to the left.
    p.fillRect(103, 14, 105, 40, kBlack);
    p.fillRect(98, 14, 105, 16, kBlack);
}

void drawBattery(Picture &p)
{
    // Short thick plate (negative) with its narrowed end rows.
    p.fillRect(90, 142, 93, 159, kBlack);
    p.fillRect(91, 141, 92, 141, kBlack);
    p.fillRect(91, 160, 92, 160, kBlack);
    // Long thin plate (positive) with its narrowed end rows.
    p.fillRect(98, 131, 100, 170, kBlack);
    p.setPixel(99, 130, kBlack);
    p.setPixel(99, 171, kBlack);
    // Plus mark above and right of the long plate.
    p.fillRect(105, 128, 106, 133, kBlack);
    p.fillRect(103, 130, 108, 131, kBlack);
}

} // namespace

Picture makeCircuitPicture()
{
    Picture circuit(190, 176);
    drawWires(circuit);
    drawDiode(circuit);
    drawBattery(circuit);
    return circuit;
}

} // namespace pictures
