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

// The home Left of every carrier sprite, in the order in which they are put there. The layout
// gives each sprite its home as well.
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

// The home Left of a carrier sprite; not a constant for any other element, so that a layout row
// naming one fails to compile.
constexpr int homeLeft(TImage *TForm1::*sprite)
{
    for (const HomeLeft &home : kHomeLefts) {
        if (home.sprite == sprite)
            return home.left;
    }
    throw "not a carrier sprite";
}

// The sprites' rows at each voltage step: holes just under the P-side valence-band edge,
// electrons just above the N-side conduction-band edge. The layout puts them on the 0 V rows.
struct StepRows
{
    int holeTop;
    int electronTop;
};
constexpr StepRows kStepRows[] = {{208, 182}, {184, 208}, {162, 231}, {138, 255}};

// The six flow markers, in the order they are shown, hidden and moved, and where each stands
// at a phase: at its layout place at phase 0, and moved along its wire by 2 pixels a phase
// from there.
struct MarkerRule
{
    TImage *TForm1::*marker;
    int left; // at phase 0
    int top;
    bool movesTop; // vertical wire: Top moves; horizontal wire: Left moves
    int perPhase;
};
constexpr MarkerRule kMarkerRules[] = {
    {&TForm1::Image37, 22, 38, true, 2},    // left side, dashes down
    {&TForm1::Image38, 182, 52, true, -2},  // right side, dashes up
    {&TForm1::Image39, 34, 37, false, -2},  // top left of the diode, dashes left
    {&TForm1::Image40, 128, 37, false, -2}, // top right of the diode, dashes left
    {&TForm1::Image41, 22, 155, false, 2},  // bottom left of the battery, dashes right
    {&TForm1::Image42, 110, 155, false, 2}, // bottom right of the battery, dashes right
};

// The rule of a flow marker; a layout row naming any other element fails to compile.
constexpr const MarkerRule &markerRule(TImage *TForm1::*marker)
{
    for (const MarkerRule &rule : kMarkerRules) {
        if (rule.marker == marker)
            return rule;
    }
    throw "not a flow marker";
}

// A carrier sprite: 17 x 17 in Panel2, its 12 x 12 picture drawn with white left out, at its
// home on the 0 V row. FormCreate puts it there again before the first paint.
constexpr LayoutRow<TForm1> sprite(TImage *TForm1::*member, std::string_view name, int top,
                                   std::string_view picture)
{
    return {member,
            {.Name = name,
             .Parent = "Panel2",
             .Left = homeLeft(member),
             .Top = top,
             .Width = 17,
             .Height = 17,
             .Transparent = true,
             .Picture = picture}};
}
constexpr LayoutRow<TForm1> hole(TImage *TForm1::*member, std::string_view name)
{
    return sprite(member, name, kStepRows[0].holeTop, "HoleSprite");
}
constexpr LayoutRow<TForm1> electron(TImage *TForm1::*member, std::string_view name)
{
    return sprite(member, name, kStepRows[0].electronTop, "ElectronSprite");
}

// A flow marker: a window onto the start of a dash strip in Panel3 at its phase-0 place,
// hidden until 3 V.
constexpr LayoutRow<TForm1> marker(TImage *TForm1::*member, std::string_view name, int width,
                                   int height, std::string_view picture)
{
    return {member,
            {.Name = name,
             .Parent = "Panel3",
             .Left = markerRule(member).left,
             .Top = markerRule(member).top,
             .Width = width,
             .Height = height,
             .Visible = false,
             .Transparent = true,
             .Picture = picture}};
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
    hole(&TForm1::Image9, "Image9"),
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
    hole(&TForm1::Image10, "Image10"),
    hole(&TForm1::Image8, "Image8"),
    hole(&TForm1::Image7, "Image7"),
    hole(&TForm1::Image17, "Image17"),
    hole(&TForm1::Image18, "Image18"),
    hole(&TForm1::Image19, "Image19"),
    hole(&TForm1::Image20, "Image20"),
    hole(&TForm1::Image21, "Image21"),
    hole(&TForm1::Image22, "Image22"),
    electron(&TForm1::Image23, "Image23"),
    electron(&TForm1::Image24, "Image24"),
    electron(&TForm1::Image25, "Image25"),
    electron(&TForm1::Image26, "Image26"),
    electron(&TForm1::Image27, "Image27"),
    electron(&TForm1::Image28, "Image28"),
    electron(&TForm1::Image15, "Image15"),
    electron(&TForm1::Image14, "Image14"),
    electron(&TForm1::Image13, "Image13"),
    electron(&TForm1::Image12, "Image12"),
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
    marker(&TForm1::Image42, "Image42", 57, 3, "DashStripH"),
    marker(&TForm1::Image40, "Image40", 57, 3, "DashStripH"),
    marker(&TForm1::Image41, "Image41", 57, 3, "DashStripH"),
    marker(&TForm1::Image39, "Image39", 57, 3, "DashStripH"),
    marker(&TForm1::Image38, "Image38", 3, 105, "DashStripV"),
    marker(&TForm1::Image37, "Image37", 3, 105, "DashStripV"),
    {&TForm1::Timer3, {.Name = "Timer3", .Enabled = false, .Interval = 150}, &TForm1::Timer3Timer},
};

} // namespace

void TForm1::loadLayout()
{
    ::loadLayout<TForm1>(*this, kForm, kLayout);
    OnCreate = [this](TObject *sender) { FormCreate(sender); };
}

namespace {

// ImageTable[1] to [24]: electrons of pairs 1-10 from the junction outwards, their holes,
// then the band diagrams of steps 0-3.
constexpr TImage *TForm1::*kImageTableEntries[] = {
    &TForm1::Image15, &TForm1::Image14, &TForm1::Image13, &TForm1::Image12, &TForm1::Image23,
    &TForm1::Image24, &TForm1::Image25, &TForm1::Image26, &TForm1::Image27, &TForm1::Image28,
    &TForm1::Image10, &TForm1::Image9,  &TForm1::Image8,  &TForm1::Image7,  &TForm1::Image22,
    &TForm1::Image21, &TForm1::Image20, &TForm1::Image19, &TForm1::Image18, &TForm1::Image17,
    &TForm1::Image1,  &TForm1::Image2,  &TForm1::Image3,  &TForm1::Image4,
};

constexpr int kFirstElectron = 1;
constexpr int kLastElectron = 10;
constexpr int kFirstHole = 11;
constexpr int kLastHole = 20;
constexpr int kPairs = 10; // hole i pairs with electron i - kPairs
constexpr int kFirstBandDiagram = 21;

// Puts every carrier sprite at its home Left.
void putCarriersHome(TForm1 &form)
{
    for (const HomeLeft &home : kHomeLefts)
        (form.*home.sprite)->SetLeft(home.left);
}

} // namespace

void TForm1::FormCreate(TObject * /*Sender*/)
{
    // Runs while the window is being created: Form1 already designates it.
    TForm1 &form = *Form1;
    putCarriersHome(form);
    for (int i = PictureTable::kFirst; i <= PictureTable::kLast; ++i)
        form.ImageTable[i] = form.*kImageTableEntries[i - PictureTable::kFirst];
    for (int i = kFirstHole; i <= kLastHole; ++i)
        form.ImageTable[i]->SetTop(kStepRows[0].holeTop);
    for (int p = kFirstElectron; p <= kLastElectron; ++p)
        form.ImageTable[p]->SetTop(kStepRows[0].electronTop);
}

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
        putCarriersHome(*this);
        setRows(2);
        for (const MarkerRule &rule : kMarkerRules)
            (this->*rule.marker)->SetVisible(false);
    }
    if (ScrollBar1->Position() == 3) {
        Image36->SetVisible(true);
        Button1->SetEnabled(true);
        setRows(3);
        for (const MarkerRule &rule : kMarkerRules)
            (this->*rule.marker)->SetVisible(true);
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
        const int place = (rule.movesTop ? rule.top : rule.left) + rule.perPhase * FlowPhase;
        if (rule.movesTop)
            flowMarker->SetTop(place);
        else
            flowMarker->SetLeft(place);
    }
}
