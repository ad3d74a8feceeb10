#include "zener.h"

#include "Layout.h"
#include "Unit2.h"

#include <string>

TForm1 *Form1 = nullptr;
std::int32_t FlowPhase = 0;

namespace {

// What a screen reader says of the scene at each voltage step.
constexpr std::string_view kSceneDescriptions[] = {
    "Přechod PN bez vnějšího napětí. Fermiho hladina je v obou oblastech stejně vysoko a proud "
    "neteče.",
    "Závěrné napětí 1 V. Pásy v oblasti P se zvedly nad pásy v oblasti N, přechodem teče jen "
    "malý proud.",
    "Závěrné napětí 2 V. Pásy se ohýbají strměji, proud je stále malý.",
    "Závěrné napětí 3 V. Nastal Zenerův průraz: elektrony tunelují z valenčního pásu oblasti P "
    "do vodivostního pásu oblasti N, vznikají páry elektron–díra a obvodem teče proud.",
};

// The window: 832 x 532 outside at screen (71, 34), a white client area of 824 x 505.
constexpr TFormDef kForm{.Name = "Form1",
                         .Caption = "Zenerův jev",
                         .Left = 71,
                         .Top = 34,
                         .ClientWidth = 824,
                         .ClientHeight = 505,
                         .Color = clWhite,
                         .AccessibleDescription = kSceneDescriptions[0]};

constexpr TFontDef kLabelFont{.Name = "Times New Roman", .Height = -16, .Bold = true};
constexpr TFontDef kButtonFont{.Name = "Times New Roman", .Height = -11, .Bold = true};
constexpr TFontDef kSideFont{.Name = "MS Sans Serif", .Height = -35, .Bold = true};

// A carrier sprite: 17 x 17 in Panel2, its 12 x 12 picture drawn with white left out. Its
// layout place never shows: FormCreate puts it at its home before the first paint.
constexpr ElementDef sprite(std::string_view name, int left, int top, std::string_view picture)
{
    return {.Name = name,
            .Parent = "Panel2",
            .Left = left,
            .Top = top,
            .Width = 17,
            .Height = 17,
            .Transparent = true,
            .Picture = picture};
}

// A flow marker: a window onto the start of a dash strip in Panel3, hidden until 3 V.
constexpr ElementDef marker(std::string_view name, int left, int top, int width, int height,
                            std::string_view picture)
{
    return {.Name = name,
            .Parent = "Panel3",
            .Left = left,
            .Top = top,
            .Width = width,
            .Height = height,
            .Visible = false,
            .Transparent = true,
            .Picture = picture};
}

// A band diagram: drawn at Panel2 (8, 8), that is at window (-16, -8).
constexpr ElementDef bandDiagram(std::string_view name, bool visible, std::string_view picture)
{
    return {.Name = name,
            .Parent = "Panel2",
            .Left = 8,
            .Top = 8,
            .Width = 849,
            .Height = 353,
            .Visible = visible,
            .Picture = picture};
}

// A current-voltage graph at window (544, 316), 53 pixels wider than its picture.
constexpr ElementDef characteristic(std::string_view name, bool visible, std::string_view picture)
{
    return {.Name = name,
            .Left = 544,
            .Top = 316,
            .Width = 249,
            .Height = 175,
            .Visible = visible,
            .Picture = picture};
}

// The 45 elements and the timer, in creation order, which is also the stacking order.
constexpr LayoutRow<TForm1> kLayout[] = {
    {&TForm1::Image33, characteristic("Image33", true, "Characteristic0")},
    {&TForm1::Image34, characteristic("Image34", false, "Characteristic1")},
    {&TForm1::Image35, characteristic("Image35", false, "Characteristic2")},
    {&TForm1::Image36, characteristic("Image36", false, "Characteristic3")},
    {&TForm1::Panel1,
     {.Name = "Panel1",
      .Left = 0,
      .Top = 376,
      .Width = 185,
      .Height = 121,
      .Color = clSkyBlue,
      .BevelOuter = TBevelCut::bvRaised,
      .TabOrder = 0}},
    {&TForm1::Label1,
     {.Name = "Label1",
      .Parent = "Panel1",
      .Left = 57,
      .Top = 13,
      .Width = 73,
      .Height = 19,
      .AutoSize = true,
      .Font = kLabelFont,
      .Color = clSkyBlue,
      .Caption = "Napětí: 0V"}},
    {&TForm1::ScrollBar1,
     {.Name = "ScrollBar1",
      .Parent = "Panel1",
      .Left = 33,
      .Top = 41,
      .Width = 121,
      .Height = 17,
      .TabOrder = 0,
      .Min = 0,
      .Max = 3,
      .Position = 0,
      .SmallChange = 1,
      .LargeChange = 1,
      .AccessibleName = "Napětí",
      .AccessibleValue = "%1 V"},
     &TForm1::ScrollBar1Change},
    {&TForm1::Button1,
     {.Name = "Button1",
      .Parent = "Panel1",
      .Left = 56,
      .Top = 80,
      .Width = 75,
      .Height = 25,
      .Enabled = false,
      .Font = kButtonFont,
      .Caption = "Detail",
      .TabOrder = 1},
     &TForm1::Button1Click},
    {&TForm1::Panel2,
     {.Name = "Panel2",
      .Left = -24,
      .Top = -16,
      .Width = 841,
      .Height = 329,
      .BevelOuter = TBevelCut::bvNone,
      .TabOrder = 1}},
    {&TForm1::Image4, bandDiagram("Image4", false, "BandDiagram3")},
    {&TForm1::Image1, bandDiagram("Image1", true, "BandDiagram0")},
    {&TForm1::Image2, bandDiagram("Image2", false, "BandDiagram1")},
    {&TForm1::Image3, bandDiagram("Image3", false, "BandDiagram2")},
    {&TForm1::Image9, sprite("Image9", 365, 208, "HoleSprite")},
    {&TForm1::Image5,
     {.Name = "Image5",
      .Parent = "Panel2",
      .Left = 784,
      .Top = 112,
      .Width = 49,
      .Height = 49,
      .Visible = false,
      .Picture = "PlusSign"}},
    {&TForm1::Image6,
     {.Name = "Image6",
      .Parent = "Panel2",
      .Left = 40,
      .Top = 112,
      .Width = 49,
      .Height = 49,
      .Visible = false,
      .Picture = "MinusSign"}},
    {&TForm1::Image10, sprite("Image10", 397, 208, "HoleSprite")},
    {&TForm1::Image8, sprite("Image8", 333, 208, "HoleSprite")},
    {&TForm1::Image7, sprite("Image7", 309, 208, "HoleSprite")},
    {&TForm1::Image17, sprite("Image17", 111, 208, "HoleSprite")},
    {&TForm1::Image18, sprite("Image18", 143, 208, "HoleSprite")},
    {&TForm1::Image19, sprite("Image19", 175, 208, "HoleSprite")},
    {&TForm1::Image20, sprite("Image20", 215, 208, "HoleSprite")},
    {&TForm1::Image21, sprite("Image21", 247, 208, "HoleSprite")},
    {&TForm1::Image22, sprite("Image22", 279, 208, "HoleSprite")},
    {&TForm1::Image23, sprite("Image23", 587, 182, "ElectronSprite")},
    {&TForm1::Image24, sprite("Image24", 619, 182, "ElectronSprite")},
    {&TForm1::Image25, sprite("Image25", 659, 182, "ElectronSprite")},
    {&TForm1::Image26, sprite("Image26", 691, 182, "ElectronSprite")},
    {&TForm1::Image27, sprite("Image27", 723, 182, "ElectronSprite")},
    {&TForm1::Image28, sprite("Image28", 763, 182, "ElectronSprite")},
    {&TForm1::Image15, sprite("Image15", 467, 182, "ElectronSprite")},
    {&TForm1::Image14, sprite("Image14", 495, 182, "ElectronSprite")},
    {&TForm1::Image13, sprite("Image13", 513, 182, "ElectronSprite")},
    {&TForm1::Image12, sprite("Image12", 548, 182, "ElectronSprite")},
    {&TForm1::Label2,
     {.Name = "Label2",
      .Parent = "Panel2",
      .Left = 56,
      .Top = 24,
      .Width = 23,
      .Height = 37,
      .Transparent = true,
      .Font = kSideFont,
      .Caption = "P"}},
    {&TForm1::Label3,
     {.Name = "Label3",
      .Parent = "Panel2",
      .Left = 792,
      .Top = 24,
      .Width = 26,
      .Height = 37,
      .Transparent = true,
      .Font = kSideFont,
      .Caption = "N"}},
    {&TForm1::Panel3,
     {.Name = "Panel3",
      .Left = 256,
      .Top = 312,
      .Width = 209,
      .Height = 185,
      .Color = clWhite,
      .BevelOuter = TBevelCut::bvNone,
      .TabOrder = 2}},
    {&TForm1::Image31,
     {.Name = "Image31",
      .Parent = "Panel3",
      .Left = 8,
      .Top = 8,
      .Width = 193,
      .Height = 175,
      .Picture = "CircuitPicture"}},
    {&TForm1::Image42, marker("Image42", 110, 155, 57, 3, "DashStripH")},
    {&TForm1::Image40, marker("Image40", 128, 37, 57, 3, "DashStripH")},
    {&TForm1::Image41, marker("Image41", 22, 155, 57, 3, "DashStripH")},
    {&TForm1::Image39, marker("Image39", 34, 37, 57, 3, "DashStripH")},
    {&TForm1::Image38, marker("Image38", 182, 52, 3, 105, "DashStripV")},
    {&TForm1::Image37, marker("Image37", 22, 38, 3, 105, "DashStripV")},
    {&TForm1::Timer3, {.Name = "Timer3", .Enabled = false, .Interval = 150}, &TForm1::Timer3Timer},
};

} // namespace

void TForm1::loadLayout()
{
    ::loadLayout<TForm1>(*this, kForm, kLayout);
    OnCreate = [this](TObject *sender) { FormCreate(sender); };
}

namespace {

// The home Left of every carrier sprite, in the order in which they are put there.
struct HomeLeft
{
    TImage *TForm1::*sprite;
    int left;
};
constexpr HomeLeft kHomeLefts[] = {
    {&TForm1::Image17, 111}, {&TForm1::Image18, 143}, {&TForm1::Image19, 175},
    {&TForm1::Image20, 215}, {&TForm1::Image21, 247}, {&TForm1::Image22, 279},
    {&TForm1::Image7, 309},  {&TForm1::Image8, 333},  {&TForm1::Image9, 365},
    {&TForm1::Image10, 397}, {&TForm1::Image15, 467}, {&TForm1::Image14, 495},
    {&TForm1::Image13, 513}, {&TForm1::Image12, 548}, {&TForm1::Image23, 587},
    {&TForm1::Image24, 619}, {&TForm1::Image25, 659}, {&TForm1::Image26, 691},
    {&TForm1::Image27, 723}, {&TForm1::Image28, 763},
};

// ImageTable[1] to [24]: electrons of pairs 1-10 from the junction outwards, their holes,
// then the band diagrams of steps 0-3.
constexpr TImage *TForm1::*kImageTableEntries[] = {
    &TForm1::Image15, &TForm1::Image14, &TForm1::Image13, &TForm1::Image12, &TForm1::Image23,
    &TForm1::Image24, &TForm1::Image25, &TForm1::Image26, &TForm1::Image27, &TForm1::Image28,
    &TForm1::Image10, &TForm1::Image9,  &TForm1::Image8,  &TForm1::Image7,  &TForm1::Image22,
    &TForm1::Image21, &TForm1::Image20, &TForm1::Image19, &TForm1::Image18, &TForm1::Image17,
    &TForm1::Image1,  &TForm1::Image2,  &TForm1::Image3,  &TForm1::Image4,
};

// The sprites' rows at each voltage step: holes just under the P-side valence-band edge,
// electrons just above the N-side conduction-band edge.
struct StepRows
{
    int holeTop;
    int electronTop;
};
constexpr StepRows kStepRows[] = {{208, 182}, {184, 208}, {162, 231}, {138, 255}};

constexpr int kFirstElectron = 1;
constexpr int kLastElectron = 10;
constexpr int kFirstHole = 11;
constexpr int kLastHole = 20;
constexpr int kPairs = 10; // hole i pairs with electron i - kPairs
constexpr int kFirstBandDiagram = 21;

} // namespace

void TForm1::FormCreate(TObject * /*Sender*/)
{
    // Runs while the window is being created: Form1 already designates it.
    TForm1 &form = *Form1;
    for (const HomeLeft &home : kHomeLefts)
        (form.*home.sprite)->SetLeft(home.left);
    for (int i = PictureTable::kFirst; i <= PictureTable::kLast; ++i)
        form.ImageTable[i] = form.*kImageTableEntries[i - PictureTable::kFirst];
    for (int i = kFirstHole; i <= kLastHole; ++i)
        form.ImageTable[i]->SetTop(kStepRows[0].holeTop);
    for (int p = kFirstElectron; p <= kLastElectron; ++p)
        form.ImageTable[p]->SetTop(kStepRows[0].electronTop);
}

namespace {

// The six flow markers, in the order they are shown, hidden and moved.
constexpr TImage *TForm1::*kFlowMarkers[] = {&TForm1::Image37, &TForm1::Image38, &TForm1::Image39,
                                             &TForm1::Image40, &TForm1::Image41, &TForm1::Image42};

} // namespace

void TForm1::ScrollBar1Change(TObject * /*Sender*/)
{
    const auto setRows = [this](int step) {
        for (int i = kFirstHole; i <= kLastHole; ++i)
            ImageTable[i]->SetTop(kStepRows[step].holeTop);
        for (int p = kFirstElectron; p <= kLastElectron; ++p)
            ImageTable[p]->SetTop(kStepRows[step].electronTop);
    };

    Label1->SetCaption("Napětí: " + std::to_string(ScrollBar1->Position()) + "V");
    const std::string_view description = kSceneDescriptions[ScrollBar1->Position()];
    SetAccessibleDescription(description);
    Timer3->SetEnabled(false);
    for (TImage *band : {Image1, Image2, Image3, Image4})
        band->SetVisible(false);
    ImageTable[kFirstBandDiagram + ScrollBar1->Position()]->SetVisible(true);
    for (TImage *graph : {Image33, Image34, Image35, Image36})
        graph->SetVisible(false);

    if (ScrollBar1->Position() == 0) {
        Image5->SetVisible(false);
        Image6->SetVisible(false);
        Image33->SetVisible(true);
        setRows(0);
    }
    if (ScrollBar1->Position() == 1) {
        Image5->SetVisible(true);
        Image6->SetVisible(true);
        Image34->SetVisible(true);
        setRows(1);
    }
    if (ScrollBar1->Position() == 2) {
        Image35->SetVisible(true);
        Button1->SetEnabled(false);
        for (const HomeLeft &home : kHomeLefts)
            (this->*home.sprite)->SetLeft(home.left);
        setRows(2);
        for (TImage *TForm1::*flowMarker : kFlowMarkers)
            (this->*flowMarker)->SetVisible(false);
    }
    if (ScrollBar1->Position() == 3) {
        Image36->SetVisible(true);
        Button1->SetEnabled(true);
        setRows(3);
        for (TImage *TForm1::*flowMarker : kFlowMarkers)
            (this->*flowMarker)->SetVisible(true);
        Timer3->SetEnabled(true);
    }
}

void TForm1::Button1Click(TObject * /*Sender*/)
{
    Form2->ShowModal();
}

namespace {

// Carrier motion per tick.
constexpr int kDriftPx = 4;             // electrons right, holes left
constexpr int kJumpFromLeft = 434;      // an electron over the junction line ...
constexpr int kJumpToLeft = 452;        // ... jumps to just right of it
constexpr int kClimbWhileRightOf = 407; // a hole right of this still climbs
constexpr int kFallWhileLeftOf = 466;   // an electron left of this still falls
constexpr int kClimbPx = 15;            // one climb or fall
constexpr int kPSideEnd = 100;          // a hole left of this has left the P side
constexpr int kNewHoleLeft = 425;       // a pair created anew at the junction
constexpr int kNewHoleTop = 198;
constexpr int kNewElectronLeft = 430;
constexpr int kNewElectronTop = 195;

// Where a flow marker stands at a phase: it moves along its wire, 2 pixels a phase.
struct MarkerRule
{
    TImage *TForm1::*marker;
    bool movesTop; // vertical wire: Top moves; horizontal wire: Left moves
    int atPhase0;
    int perPhase;
};
constexpr MarkerRule kMarkerRules[] = {
    {&TForm1::Image37, true, 38, 2},    // left side, dashes down
    {&TForm1::Image38, true, 52, -2},   // right side, dashes up
    {&TForm1::Image39, false, 34, -2},  // top left of the diode, dashes left
    {&TForm1::Image40, false, 128, -2}, // top right of the diode, dashes left
    {&TForm1::Image41, false, 22, 2},   // bottom left of the battery, dashes right
    {&TForm1::Image42, false, 110, 2},  // bottom right of the battery, dashes right
};
constexpr std::int32_t kFlowPhases = 8;

} // namespace

void TForm1::Timer3Timer(TObject * /*Sender*/)
{
    // Advance the phase of the flow markers.
    FlowPhase = FlowPhase + 1;
    if (FlowPhase == kFlowPhases)
        FlowPhase = 0;

    // Electrons drift right across the N side.
    for (int p = kFirstElectron; p <= kLastElectron; ++p)
        ImageTable[p]->SetLeft(ImageTable[p]->Left() + kDriftPx);

    // Holes drift left across the P side.
    for (int i = kFirstHole; i <= kLastHole; ++i)
        ImageTable[i]->SetLeft(ImageTable[i]->Left() - kDriftPx);

    // A new electron over the junction line jumps across it.
    for (int p = kFirstElectron; p <= kLastElectron; ++p) {
        if (ImageTable[p]->Left() == kJumpFromLeft)
            ImageTable[p]->SetLeft(kJumpToLeft);
    }

    // A new hole climbs to the valence band ...
    for (int i = kFirstHole; i <= kLastHole; ++i) {
        if (ImageTable[i]->Left() > kClimbWhileRightOf)
            ImageTable[i]->SetTop(ImageTable[i]->Top() - kClimbPx);
    }

    // ... while its electron falls to the conduction band.
    for (int p = kFirstElectron; p <= kLastElectron; ++p) {
        if (ImageTable[p]->Left() < kFallWhileLeftOf)
            ImageTable[p]->SetTop(ImageTable[p]->Top() + kClimbPx);
    }

    // A hole that has left the P side: its pair is created anew at the junction.
    for (int i = kFirstHole; i <= kLastHole; ++i) {
        if (ImageTable[i]->Left() < kPSideEnd) {
            ImageTable[i]->SetLeft(kNewHoleLeft);
            ImageTable[i]->SetTop(kNewHoleTop);
            ImageTable[i - kPairs]->SetLeft(kNewElectronLeft);
            ImageTable[i - kPairs]->SetTop(kNewElectronTop);
        }
    }

    // The current's dashes march round the circuit.
    for (const MarkerRule &rule : kMarkerRules) {
        TImage *flowMarker = this->*rule.marker;
        const int place = rule.atPhase0 + rule.perPhase * FlowPhase;
        if (rule.movesTop)
            flowMarker->SetTop(place);
        else
            flowMarker->SetLeft(place);
    }
}
