// The keyboard as the hosts hand it in: what each key does on the focused scroll bar, on the
// focused button and on the window itself; the window's record of its focused control, Tab and
// Shift+Tab, activation; and the close protocol a close box starts.

#include "CoreSupport.h"

namespace {

// The control box of the main window: ScrollBar1 (0..3, at 1) and Button1 in Panel1, and
// Button2 there too.
class Input : public ::testing::Test
{
protected:
    FakeHost host;
    std::unique_ptr<TestForm> form;

    void SetUp() override
    {
        static constexpr LayoutRow<TestForm> rows[] = {
            {&TestForm::Panel1, {.Name = "Panel1", .Width = 185, .Height = 121}},
            {&TestForm::ScrollBar1,
             {.Name = "ScrollBar1",
              .Parent = "Panel1",
              .Width = 121,
              .Height = 17,
              .Max = 3,
              .Position = 1},
             &TestForm::ScrollBar1Change},
            {&TestForm::Button1,
             {.Name = "Button1",
              .Parent = "Panel1",
              .Width = 75,
              .Height = 25,
              .Caption = "Detail"},
             &TestForm::Button1Click},
            {&TestForm::Button2,
             {.Name = "Button2", .Parent = "Panel1", .Caption = "B"},
             &TestForm::Button2Click},
        };
        form = makeForm(rows);
        form->Show();
    }
    FakeControlPeer *peerOf(TWinControl *c) { return dynamic_cast<FakeControlPeer *>(c->peer()); }
    FakeControlPeer *focusedPeer()
    {
        FakeControlPeer *focused = nullptr;
        for (FakeControlPeer *peer : host.all) {
            if (peer->focused)
                focused = peer;
        }
        return focused;
    }
    // The name of the element whose peer shows the focus; "window" for the window itself.
    std::string focusHolder()
    {
        FakeControlPeer *peer = focusedPeer();
        if (!peer)
            return "none";
        return peer->element == form.get() ? "window" : peer->element->Name();
    }
};

// ---- The scroll bar's keys ---------------------------------------------------------------------

struct BarKeyCase
{
    const char *name;
    TKey key;
    bool handled;
    std::vector<int> changes; // from Position 1
};

class ScrollBarKeys : public Input, public ::testing::WithParamInterface<BarKeyCase>
{
};

TEST_P(ScrollBarKeys, StepAsTheTableSays)
{
    const BarKeyCase &c = GetParam();
    host.focus(peerOf(form->ScrollBar1));
    EXPECT_EQ(form->keyDown(c.key, false), c.handled);
    EXPECT_EQ(form->changes, c.changes);
    // Held down, the key repeats: each repetition steps once more, where there is room.
    form->changes.clear();
    form->ScrollBar1->scroll(TScrollCode::scPosition, 1);
    form->changes.clear();
    EXPECT_EQ(form->keyDown(c.key, true), c.handled);
    EXPECT_EQ(form->changes, c.changes);
    EXPECT_EQ(form->button1Clicks + form->button2Clicks, 0);
    EXPECT_EQ(focusHolder(), "ScrollBar1");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollBarKeys,
    ::testing::Values(BarKeyCase{"Left_a_line_back", TKey::Left, true, {0}},
                      BarKeyCase{"Up_a_line_back", TKey::Up, true, {0}},
                      BarKeyCase{"Right_a_line_on", TKey::Right, true, {2}},
                      BarKeyCase{"Down_a_line_on", TKey::Down, true, {2}},
                      BarKeyCase{"PageUp_a_page_back", TKey::PageUp, true, {0}},
                      BarKeyCase{"PageDown_a_page_on", TKey::PageDown, true, {2}},
                      BarKeyCase{"Home_to_Min", TKey::Home, true, {0}},
                      BarKeyCase{"End_to_Max", TKey::End, true, {3}},
                      BarKeyCase{"Space_does_nothing", TKey::Space, false, {}},
                      BarKeyCase{"Enter_does_nothing", TKey::Enter, false, {}},
                      BarKeyCase{"Escape_does_nothing", TKey::Escape, false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The page is a line at this scroll bar: Page Up and Page Down step LargeChange, the arrows
// SmallChange.
TEST(ScrollBarKeySteps, ArrowsSmallChangePagesLargeChange)
{
    FakeHost host;
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::ScrollBar1,
         {.Name = "ScrollBar1", .Max = 100, .Position = 50, .SmallChange = 2, .LargeChange = 10},
         &TestForm::ScrollBar1Change}};
    auto form = makeForm(rows);
    for (const TKey key : {TKey::Right, TKey::PageDown, TKey::Left, TKey::PageUp, TKey::Up,
                           TKey::Down, TKey::End, TKey::Home})
        form->ScrollBar1->keyDown(key, false);
    EXPECT_EQ(form->changes, (std::vector<int>{52, 62, 60, 50, 48, 50, 100, 0}));
}

// Keys one after another on a bar of a given range and steps: Position held within Min..Max,
// OnChange once for each new value and never for an unchanged one, and the host shown each new
// position.
struct BarKeysCase
{
    const char *name;
    int min, max, small, large;
    int start;
    std::vector<TKey> keys;
    std::vector<int> changes; // Position at each OnChange
};

class ScrollBarKeySequences : public ::testing::TestWithParam<BarKeysCase>
{
protected:
    FakeHost host;
};

TEST_P(ScrollBarKeySequences, HeldInRangeOneChangePerNewValue)
{
    const BarKeysCase &c = GetParam();
    const LayoutRow<TestForm> rows[] = {scrollBarRow(c.min, c.max, c.start, c.small, c.large)};
    auto form = makeForm(rows);
    form->Show();
    form->activated(); // the only control: the focus is the scroll bar's
    ASSERT_EQ(form->ActiveControl(), form->ScrollBar1);
    const FakeScrollBarPeer &peer = *host.scrollBars.back();
    for (const TKey key : c.keys) {
        EXPECT_TRUE(form->keyDown(key, false));
        ASSERT_FALSE(peer.shown.empty());
        EXPECT_EQ(peer.shown.back(), form->ScrollBar1->Position());
    }
    EXPECT_EQ(form->changes, c.changes);
    EXPECT_EQ(form->ScrollBar1->Position(), c.changes.empty() ? c.start : c.changes.back());
}

using K = TKey;
INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollBarKeySequences,
    ::testing::Values(
        // The voltage bar: 0..3, steps of 1.
        BarKeysCase{"Home_from_3_exactly_one", 0, 3, 1, 1, 3, {K::Home}, {0}},
        BarKeysCase{"End_from_2", 0, 3, 1, 1, 2, {K::End}, {3}},
        BarKeysCase{"at_0_Left_Up_Home_PageUp_raise_nothing",
                    0,
                    3,
                    1,
                    1,
                    0,
                    {K::Left, K::Up, K::Home, K::PageUp},
                    {}},
        BarKeysCase{"at_3_End_Right_Down_PageDown_raise_nothing",
                    0,
                    3,
                    1,
                    1,
                    3,
                    {K::End, K::Right, K::Down, K::PageDown},
                    {}},
        BarKeysCase{"Right_four_times_from_0_held_at_3",
                    0,
                    3,
                    1,
                    1,
                    0,
                    {K::Right, K::Right, K::Right, K::Right},
                    {1, 2, 3}},
        BarKeysCase{"End_End_Home_Home", 0, 3, 1, 1, 1, {K::End, K::End, K::Home, K::Home}, {3, 0}},
        // A bar from 2 to 10 with a line step of 2 and a page step of 3.
        BarKeysCase{"Right_plus_SmallChange", 2, 10, 2, 3, 4, {K::Right}, {6}},
        BarKeysCase{"PageDown_plus_LargeChange", 2, 10, 2, 3, 4, {K::PageDown}, {7}},
        BarKeysCase{"PageUp_from_4_held_at_Min_2", 2, 10, 2, 3, 4, {K::PageUp, K::PageUp}, {2}},
        BarKeysCase{"Right_from_9_held_at_Max_10", 2, 10, 2, 3, 9, {K::Right, K::Right}, {10}},
        BarKeysCase{"Home_Min_not_0", 2, 10, 2, 3, 7, {K::Home}, {2}},
        BarKeysCase{"End_Max", 2, 10, 2, 3, 7, {K::End}, {10}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The button's keys -------------------------------------------------------------------------

TEST_F(Input, EnterClicksTheFocusedButtonOnceWhileHeld)
{
    host.focus(peerOf(form->Button1));
    EXPECT_TRUE(form->keyDown(TKey::Enter, false));
    EXPECT_TRUE(form->keyDown(TKey::Enter, true));
    EXPECT_TRUE(form->keyDown(TKey::Enter, true));
    EXPECT_EQ(form->button1Clicks, 1);
    EXPECT_TRUE(form->keyDown(TKey::Enter, false));
    EXPECT_EQ(form->button1Clicks, 2);
    EXPECT_EQ(form->button2Clicks, 0);
    EXPECT_TRUE(form->changes.empty());
}

// Space is the platform button's own press and release: left to the host's button, which
// hands in its click.
TEST_F(Input, SpaceIsLeftToThePlatformButton)
{
    host.focus(peerOf(form->Button1));
    EXPECT_FALSE(form->keyDown(TKey::Space, false));
    EXPECT_FALSE(form->keyDown(TKey::Escape, false));
    EXPECT_EQ(form->button1Clicks, 0);
}

struct ButtonArrowCase
{
    const char *name;
    int from; // 1: Button1, 2: Button2
    TKey key;
    const char *to;
};

class ButtonArrows : public Input, public ::testing::WithParamInterface<ButtonArrowCase>
{
};

TEST_P(ButtonArrows, MoveTheFocusAmongThePanelsControls)
{
    const ButtonArrowCase &c = GetParam();
    host.focus(peerOf(c.from == 1 ? form->Button1 : form->Button2));
    EXPECT_TRUE(form->keyDown(c.key, false));
    EXPECT_EQ(focusHolder(), c.to);
    EXPECT_EQ(form->ActiveControl()->Name(), c.to);
    // The focus only: the scroll bar stays and nothing is clicked.
    EXPECT_EQ(form->ScrollBar1->Position(), 1);
    EXPECT_TRUE(form->changes.empty());
    EXPECT_EQ(form->button1Clicks + form->button2Clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonArrows,
    ::testing::Values(ButtonArrowCase{"Right_from_Button1", 1, TKey::Right, "Button2"},
                      ButtonArrowCase{"Down_from_Button1", 1, TKey::Down, "Button2"},
                      ButtonArrowCase{"Left_from_Button1", 1, TKey::Left, "ScrollBar1"},
                      ButtonArrowCase{"Up_from_Button1", 1, TKey::Up, "ScrollBar1"},
                      ButtonArrowCase{"Right_from_Button2_wraps", 2, TKey::Right, "ScrollBar1"},
                      ButtonArrowCase{"Up_from_Button2", 2, TKey::Up, "Button1"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Controls in more than one container -----------------------------------------------------

// The chain goes depth first: a panel's controls stand where the panel stands among the window's
// own controls; Tab goes on from one panel into the next, where the arrow keys on a button move
// only among its own panel's controls.
class Containers : public ::testing::TestWithParam<bool>
{
protected:
    FakeHost host;

    // Panel1 with Button1, then Panel2 with Button2 (each alone in it), with ScrollBar1 in the
    // window itself before them or after them.
    std::unique_ptr<TestForm> make(bool barFirst)
    {
        using F = TestForm;
        static constexpr LayoutRow<F> bar{&F::ScrollBar1,
                                          {.Name = "ScrollBar1", .Width = 121, .Height = 17},
                                          &F::ScrollBar1Change};
        static constexpr LayoutRow<F> panels[] = {
            {&F::Panel1, {.Name = "Panel1", .Width = 185, .Height = 121}},
            {&F::Button1,
             {.Name = "Button1", .Parent = "Panel1", .Caption = "Detail"},
             &F::Button1Click},
            {&F::Panel2, {.Name = "Panel2", .Left = 200, .Width = 185, .Height = 121}},
            {&F::Button2,
             {.Name = "Button2", .Parent = "Panel2", .Caption = "B"},
             &F::Button2Click},
        };
        std::vector<LayoutRow<F>> rows(std::begin(panels), std::end(panels));
        rows.insert(barFirst ? rows.begin() : rows.end(), bar);
        auto form = makeForm(rows);
        form->Show();
        return form;
    }
};

TEST_P(Containers, ChainDepthFirstTabAcrossPanelsArrowsWithinOne)
{
    const bool barFirst = GetParam();
    const auto form = make(barFirst);
    const std::vector<TWinControl *> chain =
        barFirst ? std::vector<TWinControl *>{form->ScrollBar1, form->Button1, form->Button2}
                 : std::vector<TWinControl *>{form->Button1, form->Button2, form->ScrollBar1};
    EXPECT_EQ(form->focusChain(), chain);
    // Activation gives the first of the chain; Tab goes through both panels and wraps.
    form->activated();
    EXPECT_EQ(form->ActiveControl(), chain[0]);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(form->keyDown(TKey::Tab, false));
        EXPECT_EQ(form->ActiveControl(), chain[i % 3]);
    }
    // A button alone in its panel keeps the focus on every arrow key.
    for (TButton *button : {form->Button1, form->Button2}) {
        form->SetActiveControl(button, FocusReason::Other);
        for (const TKey key : {TKey::Left, TKey::Right, TKey::Up, TKey::Down}) {
            form->keyDown(key, false);
            EXPECT_EQ(form->ActiveControl(), button);
        }
    }
    EXPECT_TRUE(form->changes.empty());
    EXPECT_EQ(form->button1Clicks + form->button2Clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Focus, Containers, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "the_scroll_bar_first" : "the_panels_first");
});

// ---- Keys that reach the window itself ---------------------------------------------------------

class WindowKeys : public Input, public ::testing::WithParamInterface<TKey>
{
};

// No control holds the focus (the focused button was disabled): the keys do nothing, and the
// host leaves them to nobody (the desktop's scroll area must not scroll the scene on them).
TEST_P(WindowKeys, DoNothing)
{
    host.focus(peerOf(form->Button1));
    form->Button1->SetEnabled(false);
    EXPECT_EQ(focusHolder(), "window");
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_FALSE(form->keyDown(GetParam(), false));
    EXPECT_EQ(form->ScrollBar1->Position(), 1);
    EXPECT_TRUE(form->changes.empty());
    EXPECT_EQ(form->button2Clicks, 0);
    EXPECT_EQ(focusHolder(), "window");
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeys,
                         ::testing::Values(TKey::Left, TKey::Right, TKey::Up, TKey::Down,
                                           TKey::PageUp, TKey::PageDown, TKey::Home, TKey::End,
                                           TKey::Space, TKey::Enter, TKey::Escape));

// ---- Tab, Shift+Tab and the focus record -------------------------------------------------------

struct TabCase
{
    const char *name;
    const char *from; // "window" or a control's name
    std::vector<TKey> keys;
    std::vector<std::string> holders; // after each key
};

class Tabs : public Input, public ::testing::WithParamInterface<TabCase>
{
};

TEST_P(Tabs, MoveAlongTheChainWrapping)
{
    const TabCase &c = GetParam();
    if (std::string_view(c.from) == "window")
        form->SetActiveControl(nullptr, FocusReason::Other);
    else
        host.focus(peerOf(static_cast<TWinControl *>(form->findComponent(c.from))));
    std::vector<std::string> seen;
    for (const TKey key : c.keys) {
        EXPECT_TRUE(form->keyDown(key, false));
        seen.push_back(focusHolder());
        EXPECT_EQ(form->ActiveControl() ? form->ActiveControl()->Name() : "window", seen.back());
    }
    EXPECT_EQ(seen, c.holders);
    EXPECT_EQ(form->ScrollBar1->Position(), 1);
    EXPECT_EQ(form->button1Clicks + form->button2Clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Tabs,
    ::testing::Values(
        TabCase{"Tab_wraps",
                "ScrollBar1",
                {TKey::Tab, TKey::Tab, TKey::Tab},
                {"Button1", "Button2", "ScrollBar1"}},
        TabCase{"ShiftTab_wraps_backwards",
                "ScrollBar1",
                {TKey::BackTab, TKey::BackTab},
                {"Button2", "Button1"}},
        TabCase{"from_the_window_Tab_gives_the_first", "window", {TKey::Tab}, {"ScrollBar1"}},
        TabCase{"from_the_window_ShiftTab_gives_the_last", "window", {TKey::BackTab}, {"Button2"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Input, TabPassesOverADisabledButton)
{
    host.focus(peerOf(form->ScrollBar1));
    form->Button1->SetEnabled(false);
    form->keyDown(TKey::Tab, false);
    EXPECT_EQ(focusHolder(), "Button2");
    EXPECT_EQ(peerOf(form->Button2)->focusReasons.back(), FocusReason::Tab);
    form->keyDown(TKey::BackTab, false);
    EXPECT_EQ(focusHolder(), "ScrollBar1");
    EXPECT_EQ(peerOf(form->ScrollBar1)->focusReasons.back(), FocusReason::Backtab);
}

// The record follows the native focus the host reports, wherever it came from.
// The main window below 3 V: the scroll bar is the only control that takes the focus. Tab and
// Shift+Tab keep it there, and are still the window's keys (the host keeps them from its own
// chain).
TEST_F(Input, TabWithTheOtherControlsDisabledStaysOnTheScrollBar)
{
    host.focus(peerOf(form->ScrollBar1));
    form->Button1->SetEnabled(false);
    form->Button2->SetEnabled(false);
    for (const TKey key : {TKey::Tab, TKey::BackTab}) {
        EXPECT_TRUE(form->keyDown(key, false));
        EXPECT_EQ(focusHolder(), "ScrollBar1");
        EXPECT_EQ(form->ActiveControl(), form->ScrollBar1);
    }
    EXPECT_EQ(form->ScrollBar1->Position(), 1);
}

TEST_F(Input, NativeFocusChangesAreRecorded)
{
    host.focus(peerOf(form->Button2));
    EXPECT_EQ(form->ActiveControl(), form->Button2);
    host.focus(peerOf(form->ScrollBar1));
    EXPECT_EQ(form->ActiveControl(), form->ScrollBar1);
    host.focus(host.forms.front());
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

struct ActivationCase
{
    const char *name;
    const char *before; // the focused control before the window lost activation; "" none
    bool disableButton1;
    const char *after;
};

class Activation : public Input, public ::testing::WithParamInterface<ActivationCase>
{
};

TEST_P(Activation, RestoresTheFocusOrGivesTheFirst)
{
    const ActivationCase &c = GetParam();
    if (*c.before)
        host.focus(peerOf(static_cast<TWinControl *>(form->findComponent(c.before))));
    else
        form->SetActiveControl(nullptr, FocusReason::Other);
    host.focus(nullptr); // another window took the focus
    if (c.disableButton1)
        form->Button1->SetEnabled(false);
    form->activated();
    EXPECT_EQ(focusHolder(), c.after);
    EXPECT_EQ(focusedPeer()->focusReasons.back(), FocusReason::Activation);
}

INSTANTIATE_TEST_SUITE_P(
    Focus, Activation,
    ::testing::Values(ActivationCase{"none_gives_the_first", "", false, "ScrollBar1"},
                      ActivationCase{"the_focused_control_gets_it_back", "Button2", false,
                                     "Button2"},
                      ActivationCase{"a_control_that_can_no_longer_take_it_gives_the_first",
                                     "Button1", true, "ScrollBar1"}),
    [](const auto &info) { return std::string(info.param.name); });

// With nothing that can take the focus, the window keeps it itself.
TEST_F(Input, ActivationWithAnEmptyChainLeavesTheFocusWithTheWindow)
{
    form->Panel1->SetEnabled(false);
    form->activated();
    EXPECT_EQ(focusHolder(), "window");
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_TRUE(form->keyDown(TKey::Tab, false));
    EXPECT_EQ(focusHolder(), "window");
}

// ---- Closing -----------------------------------------------------------------------------------

// The close box: the close handler decides, and the core hides the window itself; the host only
// forwards the press.
TEST_F(Input, CloseHidesTheWindowUnlessTheHandlerKeepsIt)
{
    FakeFormPeer &peer = *host.forms.front();
    ASSERT_TRUE(peer.visible);
    int closes = 0;
    TCloseAction answer = TCloseAction::caNone;
    form->OnClose = [&](TObject *, TCloseAction &action) {
        EXPECT_EQ(action, TCloseAction::caHide);
        ++closes;
        action = answer;
    };
    EXPECT_FALSE(form->closeRequested());
    EXPECT_TRUE(peer.visible);
    EXPECT_TRUE(form->Visible());

    answer = TCloseAction::caHide;
    EXPECT_TRUE(form->closeRequested());
    EXPECT_FALSE(peer.visible);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(closes, 2);

    // A window already hidden has nothing to close: no handler, no answer to hide it.
    EXPECT_FALSE(form->closeRequested());
    EXPECT_EQ(closes, 2);
}

} // namespace
