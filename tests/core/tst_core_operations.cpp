// The operations the handlers use and the areas each marks for repainting; the scroll bar's
// codes and position rules; the button's enabled state and the focus.

#include "CoreSupport.h"

namespace {

// Tests what the handlers' operations do to elements and what the host is told about it. Each
// fixture holds a FakeHost, makes a form from layout rows, calls setters, scroll codes, clicks or
// keys on its elements, and compares the peers' records with the expected ones. Loading the layout
// also reaches the peers, so tests that count calls either clear the records first or allow for
// that first call. A rule common to many cases is that an operation which changes nothing is not
// passed on: no repaint mark, no OnChange, no new value text.
class Operations : public ::testing::Test
{
protected:
    FakeHost host;

    // A 10 x 6 picture element at (5, 4) in a panel, and a label with AutoSize.
    std::unique_ptr<TestForm> makeScene()
    {
        static constexpr LayoutRow<TestForm> rows[] = {
            {&TestForm::Panel1, {.Name = "Panel1", .Width = 100, .Height = 50}},
            {&TestForm::Image1,
             {.Name = "Image1", .Parent = "Panel1", .Left = 5, .Top = 4, .Width = 10, .Height = 6}},
            {&TestForm::Label1,
             {.Name = "Label1", .Parent = "Panel1", .Left = 20, .Top = 30, .Caption = "ab"}},
        };
        // The layout's own marks are dropped after the form is made, so a test sees only what its
        // own operations mark.
        auto form = makeForm(rows);
        panelPeer().log.invalidated.clear();
        return form;
    }
    // The scene has one panel, so the last panel peer is Panel1's. Marks of the picture and the
    // label are read here, on the peer of the panel that holds them.
    FakeControlPeer &panelPeer() { return *host.panels.back(); }
    const std::vector<Rect> &marked() { return panelPeer().log.invalidated; }
};

struct MoveCase
{
    const char *name;
    int left;
    int top;
    std::vector<Rect> marks;
};

// Operations is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Moves : public Operations, public ::testing::WithParamInterface<MoveCase>
{
};

// Left is set before Top, and the expected marks depend on that order. For "diagonal", SetLeft(7)
// joins (5,4,10,6) and (7,4,10,6) into (5,4,12,6); SetTop(6) then starts from x = 7 and joins
// (7,4,10,6) and (7,6,10,6) into (7,4,10,8).
TEST_P(Moves, MarkOldAndNewRectangles)
{
    const MoveCase &c = GetParam();
    auto form = makeScene();
    form->Image1->SetLeft(c.left);
    form->Image1->SetTop(c.top);
    EXPECT_EQ(marked(), c.marks);
    EXPECT_EQ(form->Image1->BoundsRect(), (Rect{c.left, c.top, 10, 6}));
}

// In "negative_place" each step moves clear of the old place. Left goes from 5..15 to -20..-10,
// then Top from 4..10 to -3..3, which gives two marks per setter, old before new. The middle place
// is therefore marked twice, once as new and once as old.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Moves,
    ::testing::Values(MoveCase{"unchanged_marks_nothing", 5, 4, {}},
                      // One axis, overlapping: one rectangle, exactly the two together.
                      MoveCase{"drift_right_one_mark", 9, 4, {{5, 4, 14, 6}}},
                      MoveCase{"drift_left_one_mark", 1, 4, {{1, 4, 14, 6}}},
                      MoveCase{"climb_one_mark", 5, 1, {{5, 1, 10, 9}}},
                      // Apart: the old and the new, each.
                      MoveCase{"jump_two_marks", 40, 4, {{5, 4, 10, 6}, {40, 4, 10, 6}}},
                      // Both axes: each setter marks on its own.
                      MoveCase{"diagonal", 7, 6, {{5, 4, 12, 6}, {7, 4, 10, 8}}},
                      MoveCase{
                          "negative_place",
                          -20,
                          -3,
                          {{5, 4, 10, 6}, {-20, 4, 10, 6}, {-20, 4, 10, 6}, {-20, -3, 10, 6}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Operations, HiddenElementMovesWithoutMarks)
{
    auto form = makeScene();
    // Hiding marks the place the element leaves, since what lies beneath must be painted again.
    // The moves that follow mark nothing because nothing of the element is on screen.
    form->Image1->SetVisible(false);
    EXPECT_EQ(marked(), (std::vector<Rect>{{5, 4, 10, 6}}));
    form->Image1->SetLeft(50);
    form->Image1->SetTop(20);
    EXPECT_EQ(marked().size(), 1u);
    form->Image1->SetVisible(false);
    EXPECT_EQ(marked().size(), 1u);
    form->Image1->SetVisible(true);
    // Showing marks the place reached while hidden, not the one where the element was last seen.
    EXPECT_EQ(marked().back(), (Rect{50, 20, 10, 6}));
}

TEST_F(Operations, CaptionResizesAndMarksBoth)
{
    auto form = makeScene();
    const int h = FixedTextMeasure::kAscent + FixedTextMeasure::kDescent;
    form->Label1->SetCaption("ab");
    // The same caption again marks nothing.
    EXPECT_TRUE(marked().empty());
    form->Label1->SetCaption("Napětí: 3V"); // 10 letters, "ě" and "í" one each
    EXPECT_EQ(form->Label1->BoundsRect(), (Rect{20, 30, 10 * FixedTextMeasure::kPx, h}));
    // The old and the new rectangle are marked separately, old first, although the new one
    // contains the old; a move along one axis would join the two.
    EXPECT_EQ(marked(), (std::vector<Rect>{{20, 30, 2 * FixedTextMeasure::kPx, h},
                                           {20, 30, 10 * FixedTextMeasure::kPx, h}}));
    EXPECT_EQ(form->Label1->Caption(), "Napětí: 3V");
}

// ---- Scroll bar --------------------------------------------------------------------------------

struct ScrollCase
{
    const char *name;
    int min, max, small, large;
    int start;
    TScrollCode code;
    // Used by scPosition only; the other codes pass 0 here and must not move to it.
    int track;
    // Empty when the code must raise no OnChange.
    std::vector<int> changes; // Position at each OnChange
};

class Scrolling : public ::testing::TestWithParam<ScrollCase>
{
protected:
    FakeHost host;
};

TEST_P(Scrolling, CodeGivesNewPosition)
{
    const ScrollCase &c = GetParam();
    const LayoutRow<TestForm> rows[] = {scrollBarRow(c.min, c.max, c.start, c.small, c.large)};
    auto form = makeForm(rows);
    form->ScrollBar1->scroll(c.code, c.track);
    EXPECT_EQ(form->changes, c.changes);
    const int end = c.changes.empty() ? c.start : c.changes.back();
    EXPECT_EQ(form->ScrollBar1->Position(), end);
    // The host is shown every new position, and nothing else after the layout's.
    const std::vector<int> &shown = host.scrollBars.back()->shown;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), end);
    EXPECT_EQ(shown.size(), 1 + c.changes.size());
}

using enum TScrollCode;
// Steps are held to the range: page down from 8 by 4 would give 12 and stops at 10, and line up
// from 0 by 3 gives -3. In the last case 2147483640 + 32767 is beyond a 32-bit int, so the sum
// must not be formed in plain int; the result has to be the maximum and not a wrapped negative
// number.
INSTANTIATE_TEST_SUITE_P(
    Codes, Scrolling,
    ::testing::Values(ScrollCase{"line_up_at_0", 0, 3, 1, 1, 0, scLineUp, 0, {}},
                      ScrollCase{"page_up_at_0", 0, 3, 1, 1, 0, scPageUp, 0, {}},
                      ScrollCase{"top_at_0", 0, 3, 1, 1, 0, scTop, 0, {}},
                      ScrollCase{"bottom_at_3", 0, 3, 1, 1, 3, scBottom, 0, {}},
                      ScrollCase{"top_from_3", 0, 3, 1, 1, 3, scTop, 0, {0}},
                      ScrollCase{"bottom_from_0", 0, 3, 1, 1, 0, scBottom, 0, {3}},
                      ScrollCase{"line_down", 0, 3, 1, 1, 1, scLineDown, 0, {2}},
                      ScrollCase{"line_down_at_3", 0, 3, 1, 1, 3, scLineDown, 0, {}},
                      ScrollCase{"page_down_held_at_max", 0, 10, 1, 4, 8, scPageDown, 0, {10}},
                      ScrollCase{"page_up_by_large", 0, 10, 1, 4, 8, scPageUp, 0, {4}},
                      ScrollCase{"line_by_small", -5, 5, 3, 1, 0, scLineUp, 0, {-3}},
                      ScrollCase{"position_held_in_range", 0, 3, 1, 1, 1, scPosition, 99, {3}},
                      ScrollCase{"position_same", 0, 3, 1, 1, 2, scPosition, 2, {}},
                      ScrollCase{"line_down_near_int_max",
                                 0,
                                 2147483647,
                                 32767,
                                 1,
                                 2147483640,
                                 scLineDown,
                                 0,
                                 {2147483647}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScrollBarSetup, HoldsRangeAndSteps)
{
    FakeHost host;
    const LayoutRow<TestForm> rows[] = {{&TestForm::ScrollBar1,
                                         {.Name = "ScrollBar1",
                                          .Min = 5,
                                          .Max = 2,
                                          .Position = 9,
                                          .SmallChange = 0,
                                          .LargeChange = 40000,
                                          .AccessibleValue = "%1 V"}}};
    auto form = makeForm(rows);
    // A Max below Min is raised to Min, which leaves the range 5..5, and Position 9 is then held
    // to 5.
    EXPECT_EQ(form->ScrollBar1->Max(), 5);
    EXPECT_EQ(form->ScrollBar1->Position(), 5);
    // Steps are held to 1..32767: 0 becomes 1 and 40000 becomes 32767.
    EXPECT_EQ(form->ScrollBar1->SmallChange(), 1);
    EXPECT_EQ(form->ScrollBar1->LargeChange(), 32767);
    // The %1 in the format stands for the held position, 5, not for the 9 in the layout.
    EXPECT_EQ(form->ScrollBar1->accessibleValueText(), "5 V");
    EXPECT_TRUE(form->changes.empty());
}

// A drag from 0 to 3 raises OnChange for each place reached, and the release nothing more.
TEST(ScrollBarDrag, EachPlaceReachedOnce)
{
    FakeHost host;
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::ScrollBar1, {.Name = "ScrollBar1", .Max = 3}, &TestForm::ScrollBar1Change}};
    auto form = makeForm(rows);
    // The first 0 is where the bar already stands, the second 1 repeats a place, and the last 3 is
    // the release. Only 1, 2 and 3 are new.
    for (int place : {0, 1, 1, 2, 3, 3})
        form->ScrollBar1->scroll(TScrollCode::scPosition, place);
    EXPECT_EQ(form->changes, (std::vector<int>{1, 2, 3}));
}

// The host's scroll bar is told the value text after the position it reads, each time either
// changes, and never for a code that changes nothing.
TEST(ScrollBarValueText, FollowsPositionAndFormat)
{
    FakeHost host;
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::ScrollBar1, {.Name = "ScrollBar1", .Max = 3, .AccessibleValue = "%1 V"}}};
    auto form = makeForm(rows);
    FakeScrollBarPeer &peer = *host.scrollBars.front();
    // The layout alone must give the host a value text, before any scrolling.
    ASSERT_FALSE(peer.valueTexts.empty());
    EXPECT_EQ(peer.valueTexts.back(), "0 V");

    peer.valueTexts.clear();
    peer.setters.clear();
    form->ScrollBar1->scroll(TScrollCode::scBottom);
    form->ScrollBar1->scroll(TScrollCode::scBottom); // already there
    form->ScrollBar1->scroll(TScrollCode::scLineUp);
    EXPECT_EQ(peer.valueTexts, (std::vector<std::string>{"3 V", "2 V"}));
    // Position comes before text in each pair, so the text always belongs to the position the host
    // already has. The second scBottom adds no pair.
    EXPECT_EQ(peer.setters, (std::vector<std::string>{"setPosition", "setValueText", "setPosition",
                                                      "setValueText"}));

    peer.valueTexts.clear();
    // Setting the format it already has sends nothing; a new one sends the text again for position
    // 2 although the bar has not moved.
    form->ScrollBar1->setAccessibleValueFormat("%1 V");
    EXPECT_TRUE(peer.valueTexts.empty());
    form->ScrollBar1->setAccessibleValueFormat("napětí %1 V");
    EXPECT_EQ(peer.valueTexts, (std::vector<std::string>{"napětí 2 V"}));
}

// ---- Fonts -------------------------------------------------------------------------------------

struct FontSizeCase
{
    const char *name;
    int height;
    int pixels;
};

class FontSizes : public ::testing::TestWithParam<FontSizeCase>
{
};

TEST_P(FontSizes, HeightGivesPixelSize)
{
    const FontSizeCase &c = GetParam();
    EXPECT_EQ(fontPixelSize(TFontDef{.Name = "Arial", .Height = c.height}), c.pixels);
}

// The pixel size is the height without its sign, so -13 and 13 would ask for the same size; 0 is
// passed on as 0.
INSTANTIATE_TEST_SUITE_P(Core, FontSizes,
                         ::testing::Values(FontSizeCase{"character_height_11", -11, 11},
                                           FontSizeCase{"character_height_1", -1, 1},
                                           FontSizeCase{"character_height_24", -24, 24},
                                           FontSizeCase{"positive_13", 13, 13},
                                           FontSizeCase{"host_default", 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Every host's exact measure of a text ends in the same whole pixels, so that a label sized to
// its text is as wide and as high on the desktop as in the page.
TEST(Core, TextMetricsInWholePixels)
{
    // "Napětí: 0V" in Liberation Serif Bold at 16 pixels, as its face gives it: 74 wide, and a
    // line of 15 + 4 = 19 pixels (the voltage label's height in its layout).
    const TextMetrics label = wholePixelMetrics(74.2109375, 14.2578125, 3.4609375);
    EXPECT_EQ(label, (TextMetrics{.width = 74, .ascent = 15, .descent = 4}));
    EXPECT_EQ(label.lineHeight(), 19);
    // The width to the nearest pixel, a half up; the ascent and descent up, a whole number
    // staying as it is, so that no descender is cut off and no line grows by rounding alone.
    EXPECT_EQ(wholePixelMetrics(28.5, 9.0, 2.0), (TextMetrics{29, 9, 2}));
    EXPECT_EQ(wholePixelMetrics(28.4999, 9.0001, 2.0001), (TextMetrics{28, 10, 3}));
    EXPECT_EQ(wholePixelMetrics(0.0, 0.0, 0.0), (TextMetrics{0, 0, 0}));
}

// The layouts' two families have metric-compatible stand-ins (and a generic family of their
// kind after them); any other family has none.
TEST(Core, FontStandIns)
{
    const FontStandIn *serif = fontStandIn("Times New Roman");
    ASSERT_NE(serif, nullptr);
    EXPECT_EQ(serif->standIn, "Liberation Serif");
    EXPECT_EQ(serif->generic, "serif");
    const FontStandIn *sans = fontStandIn("MS Sans Serif");
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(sans->standIn, "Liberation Sans");
    EXPECT_EQ(sans->generic, "sans-serif");
    EXPECT_EQ(fontStandIn("Arial"), nullptr);
    EXPECT_EQ(fontStandIn("times new roman"), nullptr);
    EXPECT_EQ(fontStandIn(""), nullptr);
}

// ---- Button and focus --------------------------------------------------------------------------

class Focus : public ::testing::Test
{
protected:
    // Declared before form, so that it is destroyed after it: the form's peers belong to this
    // host.
    FakeHost host;
    std::unique_ptr<TestForm> form;

    void SetUp() override
    {
        // The rows run ScrollBar1, Button1, Button2 while their TabOrder runs 2, 1, 0. A chain
        // built in layout order would come out reversed and fail the tests.
        static constexpr LayoutRow<TestForm> rows[] = {
            {&TestForm::Panel1, {.Name = "Panel1", .Width = 185, .Height = 121}},
            {&TestForm::ScrollBar1,
             {.Name = "ScrollBar1",
              .Parent = "Panel1",
              .Width = 121,
              .Height = 17,
              .TabOrder = 2,
              .Max = 3}},
            {&TestForm::Button1,
             {.Name = "Button1",
              .Parent = "Panel1",
              .Width = 75,
              .Height = 25,
              .Caption = "Detail",
              .TabOrder = 1},
             &TestForm::Button1Click},
            {&TestForm::Button2,
             {.Name = "Button2", .Parent = "Panel1", .Caption = "B", .TabOrder = 0},
             &TestForm::Button2Click},
        };
        form = makeForm(rows);
    }
    // Null when the element has no peer or one that is not a FakeControlPeer.
    FakeControlPeer *peerOf(TWinControl *c) { return dynamic_cast<FakeControlPeer *>(c->peer()); }
};

TEST_F(Focus, ChainInTabOrderDepthFirst)
{
    // TabOrder, not the layout's order, decides.
    EXPECT_EQ(form->focusChain(),
              (std::vector<TWinControl *>{form->Button2, form->Button1, form->ScrollBar1}));
    // A disabled or a hidden control leaves the focus chain but keeps its place in tabOrder.
    form->Button1->SetEnabled(false);
    form->Button2->SetVisible(false);
    EXPECT_EQ(form->focusChain(), (std::vector<TWinControl *>{form->ScrollBar1}));
    // The Tab order the host gives its toolkit holds every Tab stop, whatever its state.
    EXPECT_EQ(form->tabOrder(),
              (std::vector<TWinControl *>{form->Button2, form->Button1, form->ScrollBar1}));
    form->Panel1->SetEnabled(false);
    // Disabling the panel takes out everything in it, although ScrollBar1 itself is still enabled
    // and visible.
    EXPECT_TRUE(form->focusChain().empty());
}

// Tab and Shift+Tab: the neighbour in the chain, wrapping at both ends; from outside the chain
// the first or the last.
TEST_F(Focus, NextFocusWrapsRoundTheChain)
{
    TWinControl *const b2 = form->Button2;
    TWinControl *const b1 = form->Button1;
    TWinControl *const bar = form->ScrollBar1;
    struct Step
    {
        const TWinControl *from;
        bool backward;
        TWinControl *to;
    };
    // The full chain is b2, b1, bar. A null start, the form and the panel are not in it, so
    // forward gives the first, b2, and backward the last, bar.
    const Step steps[] = {
        {b2, false, b1},
        {b1, false, bar},
        {bar, false, b2},
        {b2, true, bar},
        {b1, true, b2},
        {bar, true, b1},
        {nullptr, false, b2},
        {nullptr, true, bar},
        {form.get(), false, b2},
        {form.get(), true, bar},
        {form->Panel1, false, b2},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(form->nextFocus(step.from, step.backward), step.to)
            << "from " << (step.from ? step.from->Name() : "none")
            << (step.backward ? " backward" : " forward");
    }

    // A control that left the chain counts as outside it; the rest still wrap.
    form->Button1->SetEnabled(false);
    // The chain is now b2, bar. The disabled b1 has no neighbours any more: it gets the first or
    // the last, not the controls that stood beside it.
    EXPECT_EQ(form->nextFocus(b1, false), b2);
    EXPECT_EQ(form->nextFocus(b1, true), bar);
    EXPECT_EQ(form->nextFocus(b2, false), bar);
    EXPECT_EQ(form->nextFocus(bar, false), b2);
    EXPECT_EQ(form->nextFocus(b2, true), bar);

    // One control: Tab stays on it.
    form->Button2->SetVisible(false);
    EXPECT_EQ(form->nextFocus(bar, false), bar);
    EXPECT_EQ(form->nextFocus(bar, true), bar);

    form->Panel1->SetEnabled(false);
    // With an empty chain there is nowhere to go, and the answer is null even for a start that was
    // in the chain before; callers must allow for that.
    EXPECT_EQ(form->nextFocus(nullptr, false), nullptr);
    EXPECT_EQ(form->nextFocus(bar, true), nullptr);
}

TEST_F(Focus, DisablingTheFocusedButtonLeavesFocusWithTheWindow)
{
    // The button must hold the focus before it is disabled. The focus then goes to the window
    // itself and not to the next control in the chain.
    host.focus(peerOf(form->Button1));
    form->Button1->SetEnabled(false);
    EXPECT_TRUE(host.forms.back()->focused);
    EXPECT_FALSE(peerOf(form->Button1)->focused);
    EXPECT_FALSE(peerOf(form->Button1)->enabled);
}

TEST_F(Focus, DisablingAnotherButtonLeavesFocusAlone)
{
    host.focus(peerOf(form->ScrollBar1));
    form->Button1->SetEnabled(false);
    EXPECT_TRUE(peerOf(form->ScrollBar1)->focused);
}

TEST_F(Focus, ArrowKeysMoveAmongSiblingsWrapping)
{
    host.focus(peerOf(form->Button1));
    EXPECT_TRUE(form->Button1->keyDown(TKey::Right, false));
    EXPECT_TRUE(peerOf(form->ScrollBar1)->focused);
    host.focus(peerOf(form->Button2));
    EXPECT_TRUE(form->Button2->keyDown(TKey::Left, false)); // first: wraps to the last
    EXPECT_TRUE(peerOf(form->ScrollBar1)->focused);
    host.focus(peerOf(form->Button1));
    EXPECT_TRUE(form->Button1->keyDown(TKey::Up, false));
    EXPECT_TRUE(peerOf(form->Button2)->focused);
    EXPECT_EQ(form->ScrollBar1->Position(), 0);
}

TEST_F(Focus, DisabledOrHiddenButtonRaisesNoClick)
{
    form->Button1->click();
    EXPECT_EQ(form->button1Clicks, 1);
    form->Button1->SetEnabled(false);
    form->Button1->click();
    form->Button2->SetVisible(false);
    form->Button2->click();
    // Still the one click made while the button was enabled; click itself checks the state, so a
    // caller need not.
    EXPECT_EQ(form->button1Clicks, 1);
    EXPECT_EQ(form->button2Clicks, 0);
    EXPECT_EQ(host.buttons.front()->caption, "Detail");
}

// Every peer has its element's name before any other property, so that a host can name its
// native control from the start.
TEST_F(Focus, PeersAreNamedFirst)
{
    std::vector<std::pair<std::string, const FakeControlPeer *>> peers = {
        {"TestForm", host.forms.front()},         {"Panel1", peerOf(form->Panel1)},
        {"ScrollBar1", peerOf(form->ScrollBar1)}, {"Button1", peerOf(form->Button1)},
        {"Button2", peerOf(form->Button2)},
    };
    for (const auto &[name, peer] : peers) {
        ASSERT_NE(peer, nullptr) << name;
        EXPECT_EQ(peer->elementName, name);
        ASSERT_FALSE(peer->setters.empty()) << name;
        // The name must be the first setter called and, by the count below, must not be set again
        // later.
        EXPECT_EQ(peer->setters.front(), "setName " + name);
        EXPECT_EQ(std::count_if(peer->setters.begin(), peer->setters.end(),
                                [](const std::string &s) { return s.starts_with("setName"); }),
                  1)
            << name;
    }
}

TEST_F(Focus, PeersGetTheLayoutValues)
{
    EXPECT_EQ(peerOf(form->Panel1)->bounds, (Rect{0, 0, 185, 121}));
    EXPECT_TRUE(peerOf(form->Panel1)->visible);
    EXPECT_EQ(host.scrollBars.front()->max, 3);
    // Neither the button's row nor the panel's gives a font, so the button's peer gets the
    // window's.
    EXPECT_EQ(host.buttons.front()->font, kTestFormDef.Font);
    EXPECT_EQ(host.forms.front()->caption, "Test");
    // The client size comes from the form's definition; the larger 185 x 121 panel doesn't stretch
    // it.
    EXPECT_EQ(host.forms.front()->clientSize, (Size{20, 10}));
}

} // namespace
