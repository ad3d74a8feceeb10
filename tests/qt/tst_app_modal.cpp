// The modal show: the show handler runs before the window comes up, as its owner's dialog for
// the window manager at its own place, no other window takes input while it is open but every
// timer keeps ticking, the close box and Close() run the close handler once (a refusal keeps the
// window open and modal), the window is hidden and not destroyed, and the call returns 2. Which
// close action the handler is offered, each time, is the core's (tst_core_application).

#include "tst_app_support.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

constexpr TFormDef kMainDef{.Name = "MainForm",
                            .Caption = "Hlavní",
                            .Left = 71,
                            .Top = 34,
                            .ClientWidth = 400,
                            .ClientHeight = 300,
                            .Color = clWhite};

constexpr LayoutRow<TestForm> kMainRows[] = {
    kControlBoxPanel,
    kControlBoxScrollBar,
    kControlBoxButton,
    {&TestForm::Timer1,
     {.Name = "Timer1", .Enabled = false, .Interval = 20},
     &TestForm::Timer1Timer},
};

constexpr TFormDef kDialogDef{.Name = "DialogForm",
                              .Caption = "Detail",
                              .Left = 192,
                              .Top = 87,
                              .ClientWidth = 130,
                              .ClientHeight = 346,
                              .FixedSize = true,
                              .Maximize = false,
                              .Color = clWhite};

constexpr LayoutRow<TestForm> kDialogRows[] = {
    {&TestForm::Image1, {.Name = "Image1", .Left = 10, .Top = 60, .Width = 17, .Height = 17}},
    {&TestForm::Button1,
     {.Name = "Button1", .Left = 10, .Top = 10, .Width = 75, .Height = 25, .Caption = "Tlačítko"},
     &TestForm::Button1Click},
    {&TestForm::Timer1,
     {.Name = "Timer1", .Enabled = false, .Interval = 20},
     &TestForm::Timer1Timer},
};

class MainForm : public TestForm
{
public:
    MainForm() : TestForm(kMainDef, kMainRows) {}
};

class DialogForm : public TestForm
{
public:
    DialogForm() : TestForm(kDialogDef, kDialogRows) {}
};

MainForm *Main = nullptr;
DialogForm *Dialog = nullptr;

// What the dialog's handlers saw.
struct Seen
{
    int shows = 0;
    bool visibleAtShow = true;
    int closes = 0;
};

// Shows the dialog modally with handlers that record into `seen`; `whileOpen` runs inside the
// modal loop, and the window is then closed as its close box would. Returns the modal result.
int showModally(Seen &seen, const std::function<void()> &whileOpen,
                const std::function<void(TCloseAction &)> &onClose = {})
{
    Dialog->OnShow = [&seen](TObject *) {
        ++seen.shows;
        seen.visibleAtShow = widgetOf(Dialog)->isVisible();
        Dialog->Timer1->SetEnabled(true);
    };
    Dialog->OnClose = [&seen, onClose](TObject *, TCloseAction &action) {
        ++seen.closes;
        Dialog->Timer1->SetEnabled(false);
        if (onClose)
            onClose(action);
    };
    QTimer::singleShot(0, widgetOf(Dialog), [&whileOpen] {
        if (!QTest::qWaitForWindowExposed(widgetOf(Dialog)))
            qWarning("the dialog did not come up");
        whileOpen();
        widgetOf(Dialog)->windowHandle()->close();
    });
    const int result = Dialog->ShowModal();
    Dialog->OnShow = nullptr;
    Dialog->OnClose = nullptr;
    return result;
}

// The buttons a window's title bar may carry.
constexpr Qt::WindowFlags kTitleBarButtons =
    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
    Qt::WindowCloseButtonHint;

QPoint centreInWindow(const TWinControl &control)
{
    QWidget *w = widgetOf(&control);
    return w->mapTo(w->window(), w->rect().center());
}

QWindow *windowOf(const TForm &form)
{
    return widgetOf(&form)->windowHandle();
}

} // namespace

class TestAppModal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void showHandlerRunsBeforeTheWindowComesUp();
    void otherWindowsTakeNoInput();
    void closing_data();
    void closing();
    void closeActionNoneKeepsTheWindowOpen();
    void timersTickDuringTheModalShow();
    void shownAgainAndAgain();
    // Last: after it the event loops of this program end at once.
    void terminatingEndsTheModalShowWithoutTheCloseHandler();
};

void TestAppModal::init()
{
    Main->button1Clicks = 0;
    Main->changes.clear();
    Dialog->button1Clicks = 0;
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(Main)));
}

void TestAppModal::showHandlerRunsBeforeTheWindowComesUp()
{
    Seen seen;
    bool visible = false;
    bool modal = false;
    QWidget *activeModal = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QWindow *transientParent = nullptr;
    Qt::WindowType type = Qt::Widget;
    Qt::WindowFlags buttons;
    QPoint outerCorner;
    QSize clientSize;
    const int result = showModally(seen, [&] {
        transientParent = windowOf(*Dialog)->transientParent();
        type = windowOf(*Dialog)->type();
        buttons = windowOf(*Dialog)->flags() & kTitleBarButtons;
        outerCorner = windowOf(*Dialog)->framePosition();
        clientSize = windowOf(*Dialog)->size();
        visible = widgetOf(Dialog)->isVisible();
        modal = Dialog->isModal();
        activeModal = QApplication::activeModalWidget();
        modality = widgetOf(Dialog)->windowModality();
    });

    QCOMPARE(seen.shows, 1);
    QVERIFY(!seen.visibleAtShow);
    QVERIFY(visible);
    QVERIFY(modal);
    QCOMPARE(activeModal, widgetOf(Dialog));
    QCOMPARE(modality, Qt::ApplicationModal);
    // The main window's dialog for the window manager: tied to it (a Wayland compositor's
    // transient parent; on X11, WM_TRANSIENT_FOR, which Qt writes for a dialog alone), so that
    // minimising either window takes both and activating the main window brings this one back
    // over it. Its title bar keeps the buttons of its layout, and it stays at its designed place
    // and size, not centred over the main window.
    QCOMPARE(transientParent, windowOf(*Main));
    QCOMPARE(type, Qt::Dialog);
    QCOMPARE(buttons,
             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QCOMPARE(outerCorner, QPoint(kDialogDef.Left, kDialogDef.Top));
    QCOMPARE(clientSize, QSize(kDialogDef.ClientWidth, kDialogDef.ClientHeight));
    QCOMPARE(result, 2);
    // Input goes back to the main window, which is active again.
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(Main)));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestAppModal::otherWindowsTakeNoInput()
{
    Seen seen;
    const int result = showModally(seen, [&] {
        QTest::mouseClick(windowOf(*Main), Qt::LeftButton, {}, centreInWindow(*Main->Button1));
        QTest::keyClick(windowOf(*Main), Qt::Key_End);
        // The shown window's own input goes on.
        QTest::mouseClick(windowOf(*Dialog), Qt::LeftButton, {}, centreInWindow(*Dialog->Button1));
    });
    QCOMPARE(result, 2);
    QCOMPARE(Main->button1Clicks, 0);
    QCOMPARE(Main->changes, QList<int>());
    QCOMPARE(Main->ScrollBar1->Position(), 0);
    QCOMPARE(Dialog->button1Clicks, 1);

    // Once it is closed the main window takes the same input.
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(Main)));
    QTest::mouseClick(windowOf(*Main), Qt::LeftButton, {}, centreInWindow(*Main->Button1));
    QCOMPARE(Main->button1Clicks, 1);
}

void TestAppModal::closing_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("the close box (the desktop's close request)") << true;
    QTest::newRow("Close()") << false;
}

void TestAppModal::closing()
{
    QFETCH(bool, byCloseBox);
    Seen seen;
    const QPointer<QWidget> window = widgetOf(Dialog);
    Dialog->OnClose = [&seen](TObject *, TCloseAction &) { ++seen.closes; };
    bool visibleAfterClose = true;
    QTimer::singleShot(0, widgetOf(Dialog), [&] {
        Dialog->Image1->SetLeft(50);
        if (byCloseBox)
            widgetOf(Dialog)->windowHandle()->close();
        else
            Dialog->Close();
        visibleAfterClose = widgetOf(Dialog)->isVisible();
    });
    const int result = Dialog->ShowModal();
    Dialog->OnClose = nullptr;

    QCOMPARE(result, 2);
    QCOMPARE(seen.closes, 1);
    QVERIFY(!visibleAfterClose);
    // Hidden, not destroyed: the same window with the state its elements had.
    QVERIFY(window);
    QCOMPARE(widgetOf(Dialog), window.data());
    QVERIFY(!window->isVisible());
    QVERIFY(!Dialog->isModal());
    QCOMPARE(Dialog->Image1->Left(), 50);
    Dialog->Image1->SetLeft(10);
}

void TestAppModal::closeActionNoneKeepsTheWindowOpen()
{
    Seen seen;
    bool visibleAfterRefusal = false;
    bool modalAfterRefusal = false;
    const int result = showModally(
        seen,
        [&] {
            widgetOf(Dialog)->windowHandle()->close(); // refused: caNone
            visibleAfterRefusal = widgetOf(Dialog)->isVisible();
            modalAfterRefusal = QApplication::activeModalWidget() == widgetOf(Dialog);
        },
        [&seen](TCloseAction &action) {
            if (seen.closes == 1)
                action = TCloseAction::caNone;
        });

    QVERIFY(visibleAfterRefusal);
    QVERIFY(modalAfterRefusal);
    // Each close box reaches the close handler.
    QCOMPARE(seen.closes, 2);
    QCOMPARE(result, 2);
    QVERIFY(!widgetOf(Dialog)->isVisible());
}

void TestAppModal::timersTickDuringTheModalShow()
{
    Main->timer1Ticks = 0;
    Dialog->timer1Ticks = 0;
    Main->Timer1->SetEnabled(true);
    Seen seen;
    bool mainTicking = false;
    const int result = showModally(seen, [&] {
        mainTicking = Main->Timer1->isTicking();
        // Both 20 ms timers tick while the window is shown: wait until each has.
        QTRY_VERIFY_WITH_TIMEOUT(Main->timer1Ticks >= 1 && Dialog->timer1Ticks >= 1, 5000);
    });
    Main->Timer1->SetEnabled(false);

    QCOMPARE(result, 2);
    QVERIFY(mainTicking);
    QVERIFY2(Main->timer1Ticks >= 1, qPrintable(QString::number(Main->timer1Ticks)));
    QVERIFY2(Dialog->timer1Ticks >= 1, qPrintable(QString::number(Dialog->timer1Ticks)));
    QVERIFY(!Dialog->Timer1->isTicking());
}

void TestAppModal::shownAgainAndAgain()
{
    Seen seen;
    QCOMPARE(showModally(seen, [] {}), 2);
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(Main)));
    QCOMPARE(showModally(seen, [] {}), 2);
    QCOMPARE(seen.shows, 2);
    QCOMPARE(seen.closes, 2);
    QVERIFY(!seen.visibleAtShow);
}

void TestAppModal::terminatingEndsTheModalShowWithoutTheCloseHandler()
{
    int closes = 0;
    Dialog->OnClose = [&closes](TObject *, TCloseAction &) { ++closes; };
    // Should the modal show not end, the close box ends it after a while, running the handler.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { Dialog->Close(); });
    fallback.start(3000);
    QTimer::singleShot(0, widgetOf(Dialog), [] { Application->Terminate(); });
    Dialog->ShowModal();
    fallback.stop();
    Dialog->OnClose = nullptr;
    QCOMPARE(closes, 0);
    QVERIFY(!Dialog->isModal());
}

int main(int argc, char **argv)
{
    DesktopApplication application(argc, argv);
    Application->CreateForm(Main);
    Application->CreateForm(Dialog);
    Main->Show();
    TestAppModal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_modal.moc"
