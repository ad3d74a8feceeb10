// When and what a host that draws a window and its panels as one picture (the page) paints:
// once each event is over, and as a window comes up, the areas the event marked on the
// window's scene, panels that came, went or moved included; on the software surface, every
// partial repaint leaves the window as the whole scene painted at once.

#include "CoreSupport.h"

namespace {

class ScenePainting : public ::testing::Test
{
protected:
    FakeHost host;
    std::unique_ptr<TestForm> form;
    FakeFormPeer *peer = nullptr;
    // The window's canvas as the host keeps it: painted only where the scene says.
    SoftwareSurface screen{20, 10, letterColour('z')};

    void SetUp() override
    {
        host.wholeWindows = true;
        form = makeForm(kPanelScene);
        form->Image1->setPicture(solidPicture(20, 10, 'r'), false);
        form->Image2->setPicture(solidPicture(9, 2, 'g'), false);
        peer = host.forms.back();
        peer->onPaint = [this](const Region &area) { paintScene(*form, screen, area); };
    }

    // The canvas holds what the whole scene painted at once shows.
    void expectScreenIsScene()
    {
        SoftwareSurface whole(20, 10, letterColour('z'));
        paintScene(*form, whole);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(screen.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
        }
    }
};

TEST_F(ScenePainting, HiddenWindowWaitsThenComesUpPaintedWhole)
{
    // Marks made while the window is hidden wait: the layout's, and a tick's.
    form->onTimer1 = [this] { form->Image2->SetLeft(0); };
    form->Timer1->SetEnabled(true);
    host.fakeClock.advance(100);
    ASSERT_EQ(form->timer1Ticks, 1);
    EXPECT_TRUE(peer->painted.empty());

    form->Show();
    EXPECT_EQ(peer->log.calls, (std::vector<std::string>{"paint", "show"}));
    ASSERT_EQ(peer->painted.size(), 1u);
    EXPECT_EQ(peer->painted[0].boundingRect(), (Rect{0, 0, 20, 10}));
    expectScreenIsScene();
}

struct SceneChange
{
    const char *name;
    std::function<void(TestForm &)> change;
    Rect painted; // the bounding rectangle of the area painted after it
};

void PrintTo(const SceneChange &c, std::ostream *out)
{
    *out << c.name;
}

class SceneChanges : public ScenePainting, public ::testing::WithParamInterface<SceneChange>
{
};

// Each change comes up in one paint after its handler, of where things stood and stand only.
TEST_P(SceneChanges, PaintOnceWhereThingsStoodAndStand)
{
    form->Show();
    peer->painted.clear();
    std::size_t paintsInHandler = 99;
    form->onScrollBar1 = [&] {
        GetParam().change(*form);
        paintsInHandler = peer->painted.size();
    };
    form->ScrollBar1->scroll(TScrollCode::scLineDown);
    EXPECT_EQ(paintsInHandler, 0u);
    ASSERT_EQ(peer->painted.size(), 1u);
    EXPECT_EQ(peer->painted[0].boundingRect(), GetParam().painted);
    expectScreenIsScene();
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SceneChanges,
    ::testing::Values(
        SceneChange{
            "panel_step_overlapping", [](TestForm &f) { f.Panel1->SetLeft(6); }, {4, 2, 8, 4}},
        SceneChange{"panel_jump_apart",
                    [](TestForm &f) {
                        f.Panel1->SetLeft(13);
                        f.Panel1->SetTop(5);
                    },
                    {4, 2, 15, 7}},
        SceneChange{"panel_hidden", [](TestForm &f) { f.Panel1->SetVisible(false); }, {4, 2, 6, 4}},
        SceneChange{
            "hidden_panel_shown", [](TestForm &f) { f.Panel2->SetVisible(true); }, {12, 2, 4, 4}},
        SceneChange{"panel_partly_outside",
                    [](TestForm &f) {
                        f.Panel1->SetLeft(-3);
                        f.Panel1->SetTop(-1);
                    },
                    {0, 0, 10, 6}},
        SceneChange{"picture_inside_panel", [](TestForm &f) { f.Image2->SetTop(0); }, {4, 2, 6, 3}},
        SceneChange{"picture_under_panel",
                    [](TestForm &f) { f.Image1->SetVisible(false); },
                    {0, 0, 20, 10}}),
    [](const auto &info) { return std::string(info.param.name); });

// Every kind of event a host hands in paints once when it is over, never inside its handler,
// not even where the handler closes another window (an event inside the event).
struct EventKind
{
    const char *name;
    std::function<void(TestForm &, FakeHost &)> raise;
};

void PrintTo(const EventKind &e, std::ostream *out)
{
    *out << e.name;
}

class EventKinds : public ScenePainting, public ::testing::WithParamInterface<EventKind>
{
protected:
    std::unique_ptr<TestForm> other; // a second window, shown
};

TEST_P(EventKinds, PaintOnceWhenOver)
{
    other = makeForm(std::span<const LayoutRow<TestForm>>{});
    other->Show();
    form->Show();
    peer->painted.clear();
    std::size_t paintsInHandler = 99;
    const auto handler = [&] {
        form->Panel1->SetLeft(1);
        other->Close();
        form->Image2->SetLeft(0);
        paintsInHandler = peer->painted.size();
    };
    form->onScrollBar1 = handler;
    form->onButton1 = handler;
    form->onTimer1 = handler;
    form->OnClose = [&](TObject *, TCloseAction &action) {
        handler();
        action = TCloseAction::caNone;
    };
    GetParam().raise(*form, host);
    EXPECT_EQ(paintsInHandler, 0u);
    EXPECT_EQ(peer->painted.size(), 1u);
    expectScreenIsScene();
}

INSTANTIATE_TEST_SUITE_P(
    Events, EventKinds,
    ::testing::Values(EventKind{"scroll",
                                [](TestForm &f, FakeHost &) {
                                    f.ScrollBar1->scroll(TScrollCode::scPageDown);
                                }},
                      EventKind{"click", [](TestForm &f, FakeHost &) { f.Button1->click(); }},
                      EventKind{"key",
                                [](TestForm &f, FakeHost &) {
                                    f.SetActiveControl(f.ScrollBar1, FocusReason::Other);
                                    f.keyDown(TKey::End, false);
                                }},
                      EventKind{"tick",
                                [](TestForm &f, FakeHost &h) {
                                    f.Timer1->SetEnabled(true);
                                    h.fakeClock.advance(100);
                                }},
                      EventKind{"close_box", [](TestForm &f, FakeHost &) { f.closeRequested(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// A modal wait inside a click: what the click changed first is on the screen as the window
// comes up, and each event of the wait paints when it is over, though the click is not.
TEST_F(ScenePainting, ModalWaitPaintsItsOwnEvents)
{
    auto detail = makeForm(kPanelScene);
    detail->Image1->setPicture(solidPicture(20, 10, 'b'), false);
    FakeFormPeer *detailPeer = host.forms.back();
    SoftwareSurface detailScreen(20, 10, letterColour('z'));
    detailPeer->onPaint = [&](const Region &area) { paintScene(*detail, detailScreen, area); };
    TForm::setMainForm(form.get());
    form->Show();
    peer->painted.clear();

    std::vector<std::size_t> paintsSeen; // {main, detail} as the wait starts, after its tick
    detail->onTimer1 = [&] { detail->Image1->SetLeft(2); };
    detailPeer->duringModal = [&] {
        paintsSeen.push_back(peer->painted.size());
        paintsSeen.push_back(detailPeer->painted.size());
        detail->Timer1->SetEnabled(true);
        host.fakeClock.advance(100);
        paintsSeen.push_back(detailPeer->painted.size());
        detail->closeRequested();
    };
    form->onButton1 = [&] {
        form->Panel1->SetLeft(1);
        EXPECT_EQ(detail->ShowModal(), 2);
    };
    form->Button1->click();
    TForm::setMainForm(nullptr);

    EXPECT_EQ(paintsSeen, (std::vector<std::size_t>{1, 1, 2}));
    EXPECT_EQ(detailPeer->painted.back().boundingRect(), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(surfaceGrid(detailScreen, {0, 0}, 4, 1), (Grid{"wwbb"}));
    expectScreenIsScene();
}

// A host that gives each container a native surface is told of marks on each
// (ControlPeer::invalidate) and paints when its toolkit says: never asked to paint a window.
TEST(NativeSurfaces, AreMarkedAndNeverAskedToPaint)
{
    FakeHost host;
    auto form = makeForm(kPanelScene);
    FakeFormPeer *peer = host.forms.back();
    form->Show();
    form->onScrollBar1 = [&] {
        form->Panel1->SetLeft(1);
        form->Image2->SetLeft(0);
    };
    form->ScrollBar1->scroll(TScrollCode::scLineDown);
    EXPECT_TRUE(peer->painted.empty());
    ASSERT_EQ(host.panels.size(), 2u);
    EXPECT_EQ(host.panels[0]->log.invalidated, (std::vector<Rect>{{-2, 1, 11, 2}}));
    EXPECT_TRUE(peer->log.invalidated.empty());
}

} // namespace
