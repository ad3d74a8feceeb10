// The modal-show protocol, the close actions, the handler invoker and its reporter, window
// creation and its failure, the application title.

#include "CoreSupport.h"
#include "Invoker.h"
#include "TApplication.h"

#include <stdexcept>

namespace {

// Runs the application object, its windows and the handler invoker against a host that only
// records, so each test checks results and the order of the calls made. The fixture's FakeHost
// makes itself the current host before a test body starts and withdraws after it, so it outlives
// the TApplication made inside the body. No real event loop runs: a test puts its events into
// duringModal or duringLoop, which the fake calls from inside runModal and runEventLoop. The two
// window classes record or provoke what their show, close and create handlers do. Title derivation
// needs no host and is checked from a table of paths.
struct TitleCase
{
    const char *path;
    const char *title;
};

class Titles : public ::testing::TestWithParam<TitleCase>
{
};

TEST_P(Titles, FromTheProgramFileName)
{
    // The order of the two cuts matters: in "/a/b.c/Zener" the directory goes first, so its dot
    // cuts nothing and "Zener" remains. In "/home/u/.zener" the first dot is the first character
    // of the name, which leaves an empty title.
    EXPECT_EQ(TApplication::titleFromFileName(GetParam().path), GetParam().title);
}

// The part after the last separator, cut at its first ".", the first character as it is and
// every later one in lower case.
INSTANTIATE_TEST_SUITE_P(
    Paths, Titles,
    ::testing::Values(TitleCase{"/usr/bin/zener", "zener"}, TitleCase{"ZENER.EXE", "Zener"},
                      TitleCase{"Zener.exe", "Zener"}, TitleCase{"my.prog.name", "my"},
                      TitleCase{"/a/b.c/Zener", "Zener"}, TitleCase{"xY", "xy"},
                      TitleCase{"/opt/ZenerJev/ZENERJEV", "Zenerjev"},
                      TitleCase{"./Zener.tar.gz", "Zener"},
                      TitleCase{"/tmp/ŽÁROVKA.EXE", "Žárovka"},
                      TitleCase{"ŮĚŠČŘŽÝÁÍÉŤĎŇ", "Ůěščřžýáíéťďň"}, TitleCase{"Z", "Z"},
                      TitleCase{"/home/u/.zener", ""}, TitleCase{"/usr/bin/", ""},
                      TitleCase{"", ""}));

// A window with a show and a close handler that record the order of events.
class ModalForm : public TestForm
{
public:
    ModalForm() : TestForm(kTestFormDef, {}) {}
    void loadLayout() override
    {
        TestForm::loadLayout();
        OnShow = [this](TObject *) {
            events.push_back(std::string("show, peer shown: ") + (peerShown() ? "yes" : "no"));
        };
        OnClose = [this](TObject *, TCloseAction &action) {
            // The action is logged before it is overwritten, so events holds what the window
            // offered and closeAction what the handler answered.
            events.push_back(action == TCloseAction::caHide ? "close caHide" : "close other");
            action = closeAction;
        };
    }
    // False while there is no peer as well as while the peer is hidden, so it can be asked at any
    // stage of the window's life.
    bool peerShown() const { return formPeer() && formPeer()->isShown(); }
    std::vector<std::string> events;
    TCloseAction closeAction = TCloseAction::caHide;
};

class MainForm : public TestForm
{
public:
    MainForm() : TestForm(kTestFormDef, {}) {}
    // Static because CreateForm makes the window itself and OnCreate runs during that call: a test
    // has no object on which to set a flag beforehand.
    static inline bool failCreate = false;
    static inline int creates = 0;
    void loadLayout() override
    {
        TestForm::loadLayout();
        OnCreate = [](TObject *) {
            ++creates;
            if (failCreate)
                throw std::runtime_error("ImageTable could not be filled");
        };
    }
};

class Application : public ::testing::Test
{
protected:
    FakeHost host;
    void TearDown() override
    {
        // The statics outlast a test, so they are put back here; otherwise a failing creation
        // would carry over into the next test in the same process.
        MainForm::failCreate = false;
        MainForm::creates = 0;
    }
};

TEST_F(Application, ModalShowProtocol)
{
    TApplication app("zener", {});
    MainForm *main = nullptr;
    ModalForm *detail = nullptr;
    app.CreateForm(main);
    app.CreateForm(detail);
    // Peers are listed in order of creation: the main window's is forms[0], this one's is
    // forms[1].
    FakeFormPeer *detailPeer = host.forms[1];
    EXPECT_FALSE(detailPeer->visible);

    int result = -1;
    // Runs within ShowModal, after the fake peer has become visible. The fake returns from
    // runModal when this script ends, so the close has to be requested in here.
    detailPeer->duringModal = [&] {
        EXPECT_TRUE(detail->isModal());
        // A second modal show while one runs does nothing.
        EXPECT_EQ(detail->ShowModal(), 0);
        EXPECT_TRUE(detail->closeRequested());
    };
    result = detail->ShowModal();
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(detail->isModal());
    // The "no" shows that OnShow ran before runModal, which is where the fake peer becomes
    // visible.
    EXPECT_EQ(detail->events, (std::vector<std::string>{"show, peer shown: no", "close caHide"}));
    EXPECT_EQ(detailPeer->modalOwner, main->formPeer());
    // "endModal" stands between the other two because the close was accepted while the script was
    // still running; the fake logs "returned" only after it.
    EXPECT_EQ(detailPeer->log.calls,
              (std::vector<std::string>{"runModal", "endModal", "returned"}));

    // Shown again: the show handler runs again, before the window comes up.
    detailPeer->visible = false;
    // Emptied so that front() below is the entry of the second show, not a leftover of the first.
    detail->events.clear();
    detailPeer->duringModal = [&] { EXPECT_TRUE(detail->closeRequested()); };
    EXPECT_EQ(detail->ShowModal(), 2);
    EXPECT_EQ(detail->events.front(), "show, peer shown: no");
    // Closing a modal window must not end the program's event loop.
    EXPECT_EQ(host.quits, 0);
}

TEST_F(Application, CloseActionNoneKeepsTheWindowOpen)
{
    TApplication app("zener", {});
    MainForm *main = nullptr;
    ModalForm *detail = nullptr;
    app.CreateForm(main);
    app.CreateForm(detail);
    detail->closeAction = TCloseAction::caNone;
    host.forms[1]->duringModal = [&] {
        // A refused close returns false and leaves the window modal; the second request, answered
        // with caHide, is the one that ends the show.
        EXPECT_FALSE(detail->closeRequested());
        EXPECT_TRUE(detail->isModal());
        detail->closeAction = TCloseAction::caHide;
        EXPECT_TRUE(detail->closeRequested());
    };
    EXPECT_EQ(detail->ShowModal(), 2);
    // The close handler is offered caHide each time, also after it refused once.
    EXPECT_EQ(detail->events,
              (std::vector<std::string>{"show, peer shown: no", "close caHide", "close caHide"}));
}

// Close() from the program is the close box's protocol: the close handler offered caHide once,
// the window hidden, the modal show ended with 2.
TEST_F(Application, CloseFromTheProgramEndsTheModalShowAsTheCloseBoxDoes)
{
    TApplication app("zener", {});
    MainForm *main = nullptr;
    ModalForm *detail = nullptr;
    app.CreateForm(main);
    app.CreateForm(detail);
    FakeFormPeer *detailPeer = host.forms[1];
    detailPeer->duringModal = [&] {
        detail->Close();
        // The fake's runModal and endModal never clear visible, so a false here can only come from
        // the window hiding its peer.
        EXPECT_FALSE(detailPeer->visible);
        EXPECT_FALSE(detail->Visible());
    };
    EXPECT_EQ(detail->ShowModal(), 2);
    EXPECT_FALSE(detail->isModal());
    EXPECT_EQ(detail->events, (std::vector<std::string>{"show, peer shown: no", "close caHide"}));
    EXPECT_EQ(detailPeer->log.calls,
              (std::vector<std::string>{"runModal", "endModal", "returned"}));
}

TEST_F(Application, ClosingTheMainWindowEndsTheLoop)
{
    TApplication app("zener", {});
    MainForm *main = nullptr;
    app.CreateForm(main);
    EXPECT_EQ(MainForm::creates, 1);
    EXPECT_EQ(host.title, "zener");
    host.duringLoop = [&] { EXPECT_TRUE(main->closeRequested()); };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(host.loopsRun, 1);
    // The fake loop returns by itself once the script is done, so the quit count is what proves
    // that the close asked the loop to end.
    EXPECT_EQ(host.quits, 1);
    EXPECT_EQ(host.forms[0]->log.calls, (std::vector<std::string>{"show"}));
}

// A create handler that throws: reported once, no further window, Run ends at once with 1.
TEST_F(Application, CreationFailureEndsTheProgram)
{
    // Must be set before CreateForm, which already runs the throwing handler.
    MainForm::failCreate = true;
    TApplication app("/usr/bin/zener", {});
    MainForm *main = nullptr;
    ModalForm *detail = nullptr;
    app.CreateForm(main);
    app.CreateForm(detail);
    EXPECT_TRUE(app.creationFailed());
    // The pointer stays null because no window is made once a creation has failed.
    EXPECT_EQ(detail, nullptr);
    EXPECT_EQ(host.errors, (std::vector<std::string>{"zener: ImageTable could not be filled"}));
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(host.loopsRun, 0);
}

TEST_F(Application, HandlerErrorsAreReportedAndTheLoopGoesOn)
{
    TApplication app("Zener", {});
    invokeHandler([] { throw std::logic_error("bad step"); });
    // A thrown int carries no message, so the general text is reported in place of what().
    invokeHandler([] { throw 42; });
    int after = 0;
    invokeHandler([&] { ++after; });
    EXPECT_EQ(after, 1);
    EXPECT_EQ(host.errors,
              (std::vector<std::string>{"Zener: bad step", "Zener: An unknown error occurred."}));
    std::vector<std::string> own;
    // Takes the place of the host's report rather than adding to it: the host's count stays at 2
    // after the third error. It holds own by reference and is therefore removed before own goes
    // out of scope.
    setErrorReporter([&](std::string_view title, std::string_view text) {
        own.push_back(std::string(title) + "|" + std::string(text));
    });
    invokeHandler([] { throw std::runtime_error("x"); });
    setErrorReporter({});
    EXPECT_EQ(own, (std::vector<std::string>{"Zener|x"}));
    EXPECT_EQ(host.errors.size(), 2u);
}

// An error in a scroll bar's change handler stops that handler only; Position has moved.
TEST_F(Application, ErrorInChangeHandler)
{
    TApplication app("zener", {});
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::ScrollBar1, {.Name = "ScrollBar1", .Max = 3}, &TestForm::ScrollBar1Change}};
    auto form = makeForm(rows);
    form->onScrollBar1 = [] { throw std::runtime_error("handler"); };
    form->ScrollBar1->scroll(TScrollCode::scLineDown);
    form->ScrollBar1->scroll(TScrollCode::scLineDown);
    // ScrollBar1Change records Position before it calls the throwing function, so both steps, 0 to
    // 1 and 1 to 2, are seen although each ended in an error.
    EXPECT_EQ(form->changes, (std::vector<int>{1, 2}));
    EXPECT_EQ(host.errors.size(), 2u);
}

TEST_F(Application, LayoutErrors)
{
    const LayoutRow<TestForm> noParent[] = {
        {&TestForm::Image1, {.Name = "Image1", .Parent = "Panel9"}}};
    EXPECT_THROW(makeForm(noParent), std::invalid_argument);
    const LayoutRow<TestForm> noPicture[] = {
        {&TestForm::Image1, {.Name = "Image1", .Picture = "NoSuchPicture"}}};
    EXPECT_THROW(makeForm(noPicture), std::out_of_range);
}

TEST_F(Application, DescriptionAndExtent)
{
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Panel1,
         {.Name = "Panel1", .Left = -24, .Top = -16, .Width = 841, .Height = 329}},
        {&TestForm::Image1, {.Name = "Image1", .Left = 0, .Top = 376, .Width = 185, .Height = 121}},
        {&TestForm::Image2,
         {.Name = "Image2", .Left = 900, .Top = 900, .Width = 5, .Height = 5, .Visible = false}},
    };
    auto form = makeForm(rows);
    // Each axis takes the furthest edge of the visible elements: Panel1 gives the width, -24 + 841
    // = 817, and Image1 the height, 376 + 121 = 497. Image2 would reach 905 both ways but is
    // hidden and does not count.
    EXPECT_EQ(form->scrollExtent(), (Size{817, 497}));
    form->Show();
    EXPECT_EQ(host.forms.back()->extent, (Size{817, 497}));
    // Counted from here, since descriptions passed on earlier are not the point; the same text
    // given twice must reach the peer once.
    const int changes = host.forms.back()->descriptionChanges;
    form->SetAccessibleDescription("Přechod PN");
    form->SetAccessibleDescription("Přechod PN");
    EXPECT_EQ(host.forms.back()->descriptionChanges, changes + 1);
    EXPECT_EQ(host.forms.back()->description, "Přechod PN");
}

} // namespace
