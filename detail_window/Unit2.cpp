#include "Unit2.h"

#include "Layout.h"

#include <cmath>
#include <limits>

TForm2 *Form2 = nullptr;
std::int32_t DetailTick = 0;

namespace {

constexpr TFormDef kForm{.Name = "Form2",
                         .Caption = "Detail",
                         .Left = 192,
                         .Top = 87,
                         .ClientWidth = 130,
                         .ClientHeight = 346,
                         .FixedSize = true,
                         .Maximize = false,
                         .Color = clWhite,
                         .AccessibleDescription =
                             "Detail přechodu při napětí 3 V: elektron tuneluje zakázaným pásem z "
                             "valenčního pásu do vodivostního pásu, díra odchází do oblasti P."};

// The rest pose, which is also where the layout puts the sprites.
constexpr int kElectronRestLeft = 102;
constexpr int kElectronRestTop = 178;
constexpr int kHoleRestLeft = 100;
constexpr int kHoleRestTop = 171;

constexpr LayoutRow<TForm2> kLayout[] = {
    {&TForm2::Panel1,
     {.Name = "Panel1",
      .Left = -64,
      .Top = -16,
      .Width = 193,
      .Height = 353,
      .Color = clWhite,
      .BevelOuter = TBevelCut::bvNone}},
    {&TForm2::Image1,
     {.Name = "Image1",
      .Parent = "Panel1",
      .Left = -50,
      .Top = 16,
      .Width = 339,
      .Height = 345,
      .Picture = "JunctionDetail"}},
    {&TForm2::Image2,
     {.Name = "Image2",
      .Parent = "Panel1",
      .Left = -50,
      .Top = 16,
      .Width = 339,
      .Height = 345,
      .Visible = false,
      .Picture = "JunctionDetailArrow"}},
    {&TForm2::Image4,
     {.Name = "Image4",
      .Parent = "Panel1",
      .Left = kHoleRestLeft,
      .Top = kHoleRestTop,
      .Width = 17,
      .Height = 17,
      .Transparent = true,
      .Picture = "HoleSprite"}},
    {&TForm2::Image3,
     {.Name = "Image3",
      .Parent = "Panel1",
      .Left = kElectronRestLeft,
      .Top = kElectronRestTop,
      .Width = 17,
      .Height = 17,
      .Transparent = true,
      .Picture = "ElectronSprite"}},
    {&TForm2::Timer1, {.Name = "Timer1", .Enabled = false, .Interval = 100}, &TForm2::Timer1Timer},
};

// The tick on which the electron crosses the gap, and where the crossing puts it before its
// first slide step.
constexpr std::int32_t kJumpTick = 3;
constexpr int kJumpLeft = 140;
// The loop ends on the first tick that finds the electron beyond this Left.
constexpr int kLoopEndLeft = 190;
// The arrow shows while DetailTick lies strictly between these.
constexpr std::int32_t kArrowAfterTick = 1;
constexpr std::int32_t kArrowBeforeTick = 5;

// The electron slides 1 px a tick down the steep part and 2 px from the bend on; the hole
// climbs 1 px a tick up the steep part and 2 px from the bend on.
constexpr int kElectronFastFromLeft = 158;
constexpr int kElectronSlowStep = 1;
constexpr int kElectronFastStep = 2;
constexpr int kHoleSlowAboveLeft = 92;
constexpr int kHoleSlowStep = 1;
constexpr int kHoleFastStep = 2;

// One piece of a sprite's path along a band edge: for Left in first..last the Top is
// (Left - originLeft) * rise / run + baseTop, rounded to the nearest pixel. A flat piece has
// rise 0.
struct EdgeRule
{
    TImage *TForm2::*sprite;
    int first;
    int last;
    int originLeft;
    int rise;
    int run;
    int baseTop;
};

constexpr int kNoLimitBelow = std::numeric_limits<int>::min();
constexpr int kNoLimitAbove = std::numeric_limits<int>::max();

// Applied in this order; the hole's bend and steep pieces share Left 92, where the steep
// piece, coming later, wins.
constexpr EdgeRule kEdgeRules[] = {
    {&TForm2::Image3, 113, 157, 106, 256, 53, 14},       // electron down the steep part
    {&TForm2::Image3, 158, 164, 158, 12, 10, 263},       // electron into the bend
    {&TForm2::Image3, 165, kNoLimitAbove, 0, 0, 1, 270}, // electron along the flat N side
    {&TForm2::Image4, kNoLimitBelow, 75, 0, 0, 1, 90},   // hole along the flat P side
    {&TForm2::Image4, 76, 92, 76, 16, 10, 90},           // hole out of the bend
    {&TForm2::Image4, 92, 157, 106, 256, 53, 195},       // hole up the steep part
};

int edgeTop(const EdgeRule &rule, int left)
{
    const int product = (left - rule.originLeft) * rule.rise;
    const double top = static_cast<double>(product) / rule.run + rule.baseTop;
    return static_cast<int>(std::lround(top));
}

void setRestPose(TForm2 &form)
{
    form.Image3->SetLeft(kElectronRestLeft);
    form.Image4->SetLeft(kHoleRestLeft);
    form.Image3->SetTop(kElectronRestTop);
    form.Image4->SetTop(kHoleRestTop);
}

} // namespace

void FollowBandEdges()
{
    for (const EdgeRule &rule : kEdgeRules) {
        TImage *sprite = Form2->*rule.sprite;
        const int left = sprite->Left();
        if (left >= rule.first && left <= rule.last)
            sprite->SetTop(edgeTop(rule, left));
    }
}

void TForm2::Form2Show(TObject * /*Sender*/)
{
    DetailTick = 1;
    setRestPose(*this);
    Timer1->SetEnabled(true);
}

void TForm2::Form2Close(TObject * /*Sender*/, TCloseAction & /*Action*/)
{
    Timer1->SetEnabled(false);
}

void TForm2::Timer1Timer(TObject * /*Sender*/)
{
    ++DetailTick;
    if (Image3->Left() > kLoopEndLeft)
        DetailTick = 1;
    if (DetailTick == kJumpTick)
        Image3->SetLeft(kJumpLeft);

    if (DetailTick < kJumpTick) {
        setRestPose(*this);
    } else {
        const int electronLeft = Image3->Left();
        Image3->SetLeft(electronLeft + (electronLeft < kElectronFastFromLeft ? kElectronSlowStep
                                                                             : kElectronFastStep));
        const int holeLeft = Image4->Left();
        Image4->SetLeft(holeLeft - (holeLeft > kHoleSlowAboveLeft ? kHoleSlowStep : kHoleFastStep));
        FollowBandEdges();
    }

    Image2->SetVisible(DetailTick > kArrowAfterTick && DetailTick < kArrowBeforeTick);
}

void TForm2::loadLayout()
{
    ::loadLayout<TForm2>(*this, kForm, kLayout);
    OnShow = [this](TObject *s) { Form2Show(s); };
    OnClose = [this](TObject *s, TCloseAction &a) { Form2Close(s, a); };
}
