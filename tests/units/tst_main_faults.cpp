// An error inside any handler of the two windows, raised by real input or a real tick: it is
// reported once, in a box titled with the application title, the handler stops there, and the
// program goes on and can be used as before. (Without a display the program says so in one
// line and fails: tst_window_startup.)

#include "Invoker.h"
#include "tst_detail_frames.h"
#include "tst_main_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QWindow>

#include <stdexcept>

namespace {

// The title made from this test's file name.
const QString kTitle = QStringLiteral("tst_main_faults");
const QString kText = QStringLiteral("porucha v obsluze: ů");

struct Report
{
    QString title;
    QString text;
};

[[noreturn]] void raiseFault()
{
    throw std::runtime_error(kText.toStdString());
}

QWindow *mainHandle()
{
    return widgetOf(Form1)->windowHandle();
}

void keyOnScrollBar(Qt::Key key)
{
    widgetOf(Form1->ScrollBar1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(mainHandle(), key);
}

void clickDetailButton()
{
    QWidget *button = widgetOf(Form1->Button1);
    QTest::mouseClick(mainHandle(), Qt::LeftButton, {},
                      button->mapTo(button->window(), button->rect().center()));
}

// Wraps a handler so that the first call raises an error before or after the real handler.
template <class... Args>
std::function<void(Args...)> faulty(std::function<void(Args...)> real, bool before, int *calls)
{
    return [real = std::move(real), before, calls](Args... args) {
        const bool first = (*calls)++ == 0;
        if (first && before)
            raiseFault();
        real(args...);
        if (first)
            raiseFault();
    };
}

// The voltage step and what it shows, as the steps one at a time leave it.
void compareStep(int step)
{
    QCOMPARE(Form1->ScrollBar1->Position(), step);
    QCOMPARE(qstr(Form1->Label1->Caption()), QStringLiteral("Napětí: %1V").arg(step));
    static constexpr std::string_view kBands[] = {"Image1", "Image2", "Image3", "Image4"};
    static constexpr std::string_view kGraphs[] = {"Image33", "Image34", "Image35", "Image36"};
    for (int s = 0; s < 4; ++s) {
        QCOMPARE(image(kBands[s])->Visible(), s == step);
        QCOMPARE(image(kGraphs[s])->Visible(), s == step);
    }
    QCOMPARE(Form1->Button1->Enabled(), step == 3);
    QCOMPARE(Form1->Timer3->isTicking(), step == 3);
    const DescribedRows rows = kDescribedRows[std::size_t(step)];
    for (const DescribedPair &pair : kDescribedPairs) {
        QCOMPARE(image(pair.hole)->Top(), rows.hole);
        QCOMPARE(image(pair.electron)->Top(), rows.electron);
    }
}

} // namespace

class TestMainFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void faultInAHandler_data();
    void faultInAHandler();

private:
    // The program used as a teacher would after the fault: up to 3 V, the Detail window
    // opened, its loop played and closed, and back to 0 V, all by real input.
    void stillUsable();

    std::vector<Report> m_reports;
    std::function<void(TObject *)> m_change;
    std::function<void(TObject *)> m_click;
    std::function<void(TObject *)> m_tick;
    std::function<void(TObject *)> m_show;
    std::function<void(TObject *, TCloseAction &)> m_close;
    std::function<void(TObject *)> m_timer1;
};

void TestMainFaults::initTestCase()
{
    QCOMPARE(qstr(Application->Title()), kTitle);
    m_change = Form1->ScrollBar1->OnChange;
    m_click = Form1->Button1->OnClick;
    m_tick = Form1->Timer3->OnTimer;
    m_show = Form2->OnShow;
    m_close = Form2->OnClose;
    m_timer1 = Form2->Timer1->OnTimer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(Form1)));
}

void TestMainFaults::init()
{
    m_reports.clear();
    returnToStart();
}

void TestMainFaults::cleanup()
{
    setErrorReporter({});
    Form1->ScrollBar1->OnChange = m_change;
    Form1->Button1->OnClick = m_click;
    Form1->Timer3->OnTimer = m_tick;
    Form2->OnShow = m_show;
    Form2->OnClose = m_close;
    if (widgetOf(Form2)->isVisible())
        Form2->Close();
}

void TestMainFaults::faultInAHandler_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("before");     // the error comes before the real handler, else after it
    QTest::addColumn<bool>("messageBox"); // the real message box, else the reporter
    for (const char *handler :
         {"ScrollBar1Change", "Button1Click", "Timer3Timer", "Form2Show", "Form2Close"}) {
        QTest::addRow("%s, error at its start", handler)
            << QString::fromLatin1(handler) << true << false;
        QTest::addRow("%s, error at its end", handler)
            << QString::fromLatin1(handler) << false << false;
    }
    QTest::newRow("Timer3Timer, in the message box")
        << QStringLiteral("Timer3Timer") << false << true;
    QTest::newRow("ScrollBar1Change, in the message box")
        << QStringLiteral("ScrollBar1Change") << true << true;
}

void TestMainFaults::faultInAHandler()
{
    QFETCH(QString, handler);
    QFETCH(bool, before);
    QFETCH(bool, messageBox);

    // The box as the user sees it, closed with OK; or the report handed over directly.
    QTimer closer;
    if (messageBox) {
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            m_reports.push_back({box->windowTitle(), box->text()});
            box->done(QMessageBox::Ok);
        });
        closer.start();
    } else {
        setErrorReporter([this](std::string_view title, std::string_view text) {
            m_reports.push_back({qstr(title), qstr(text)});
        });
    }

    int calls = 0;
    if (handler != QLatin1String("ScrollBar1Change")) {
        for (int i = 0; i < 3; ++i)
            keyOnScrollBar(Qt::Key_Right);
        compareStep(3);
    }

    if (handler == QLatin1String("ScrollBar1Change")) {
        Form1->ScrollBar1->OnChange = faulty(m_change, before, &calls);
        keyOnScrollBar(Qt::Key_Right);
        if (messageBox)
            QTRY_COMPARE(int(m_reports.size()), 1);
        QCOMPARE(calls, 1);
        // The position had moved; the handler stopped where the error came.
        QCOMPARE(Form1->ScrollBar1->Position(), 1);
        QCOMPARE(qstr(Form1->Label1->Caption()),
                 before ? QStringLiteral("Napětí: 0V") : QStringLiteral("Napětí: 1V"));
        QCOMPARE(image("Image5")->Visible(), !before);
    } else if (handler == QLatin1String("Button1Click")) {
        Form1->Button1->OnClick = faulty(m_click, before, &calls);
        bool opened = false;
        QTimer::singleShot(0, this, [&opened] {
            opened = Form2->isModal();
            if (opened)
                Form2->Close();
        });
        clickDetailButton();
        QCOMPARE(calls, 1);
        QCOMPARE(opened, !before);
        QVERIFY(!widgetOf(Form2)->isVisible());
    } else if (handler == QLatin1String("Timer3Timer")) {
        // A real tick of the timer service.
        const std::int32_t phase = FlowPhase;
        Form1->Timer3->OnTimer = faulty(m_tick, before, &calls);
        QTRY_VERIFY_WITH_TIMEOUT(calls >= 1 && !m_reports.empty(), 5000);
        Form1->Timer3->OnTimer = m_tick;
        QCOMPARE(int(m_reports.size()), 1);
        // Every tick but the one stopped at its start has moved the markers on.
        const std::int32_t afterFault = FlowPhase;
        QCOMPARE(afterFault, (phase + calls - (before ? 1 : 0)) % 8);
        // The timer goes on ticking: the next tick of the service moves them on again.
        QVERIFY(Form1->Timer3->isTicking());
        QTRY_VERIFY_WITH_TIMEOUT(FlowPhase != afterFault, 5000);
    } else if (handler == QLatin1String("Form2Show")) {
        Form2->OnShow = faulty(m_show, before, &calls);
        DetailTick = 0; // not a value a show leaves
        bool shown = false;
        std::int32_t tickInLoop = -1;
        bool ticking = false;
        QTimer::singleShot(0, this, [&] {
            shown = Form2->isModal() && widgetOf(Form2)->isVisible();
            tickInLoop = DetailTick;
            ticking = Form2->Timer1->isTicking();
            Form2->Close();
        });
        clickDetailButton();
        QCOMPARE(calls, 1);
        // The window still came up and could be closed; the show handler had stopped.
        QVERIFY(shown);
        QCOMPARE(tickInLoop, before ? 0 : 1);
        QCOMPARE(ticking, !before);
        QVERIFY(!widgetOf(Form2)->isVisible());
    } else if (handler == QLatin1String("Form2Close")) {
        Form2->OnClose = faulty(m_close, before, &calls);
        QTimer::singleShot(0, this, [] { widgetOf(Form2)->windowHandle()->close(); });
        clickDetailButton();
        QCOMPARE(calls, 1);
        // The window is hidden all the same; a close handler stopped at its start left the
        // timer on.
        QVERIFY(!widgetOf(Form2)->isVisible());
        QVERIFY(!Form2->isModal());
        QCOMPARE(Form2->Timer1->isTicking(), before);
    } else {
        QFAIL("unknown handler");
    }

    QCOMPARE(int(m_reports.size()), 1);
    QCOMPARE(m_reports.front().title, kTitle);
    QCOMPARE(m_reports.front().text, kText);
    closer.stop();

    // The real handlers again, and the program as usable as before.
    cleanup();
    m_reports.clear();
    setErrorReporter([this](std::string_view title, std::string_view text) {
        m_reports.push_back({qstr(title), qstr(text)});
    });
    stillUsable();
    QVERIFY(m_reports.empty());
}

void TestMainFaults::stillUsable()
{
    // The ticks are raised here, one by one; the timer service's own are held off meanwhile.
    const auto noTick = [](TObject *) {};
    Form1->Timer3->OnTimer = noTick;
    Form2->Timer1->OnTimer = noTick;
    const auto restore = qScopeGuard([this] {
        Form1->Timer3->OnTimer = m_tick;
        Form2->Timer1->OnTimer = m_timer1;
    });

    // Down to 0 V one step at a time (a jump would leave the button enabled), then up to 3 V.
    while (Form1->ScrollBar1->Position() > 0)
        keyOnScrollBar(Qt::Key_Left);
    compareStep(0);
    for (int step = 1; step <= 3; ++step) {
        keyOnScrollBar(Qt::Key_Right);
        compareStep(step);
    }
    // Four ticks from the homes: pair 10 has been created and made its first move, pair 1 is
    // still drifting.
    const std::int32_t phase = FlowPhase;
    for (int t = 1; t <= 4; ++t)
        Form1->Timer3Timer(Form1->Timer3);
    QCOMPARE(FlowPhase, (phase + 4) % 8);
    QVERIFY(pairPlace(10) == describedPairLife(1));
    QVERIFY(pairPlace(1) == (PairPlace{397 - 16, 138, 467 + 16, 255}));

    // The Detail window plays its loop from the rest pose and stops when closed.
    bool started = false;
    bool looped = false;
    QTimer::singleShot(0, this, [&] {
        started = DetailTick == 1 && Form2->Timer1->isTicking();
        for (int t = 1; t <= 40; ++t)
            Form2->Timer1Timer(Form2->Timer1);
        const LoopRow &row = loopRowAfter(40);
        looped = DetailTick == row.detailTick && Form2->Image3->Left() == row.electronLeft &&
                 Form2->Image3->Top() == row.electronTop && Form2->Image4->Left() == row.holeLeft &&
                 Form2->Image4->Top() == row.holeTop;
        widgetOf(Form2)->windowHandle()->close();
    });
    clickDetailButton();
    QVERIFY(started);
    QVERIFY(looped);
    QVERIFY(!widgetOf(Form2)->isVisible());
    QVERIFY(!Form2->Timer1->isTicking());

    for (int step = 2; step >= 0; --step) {
        keyOnScrollBar(Qt::Key_Left);
        compareStep(step);
    }
}

int main(int argc, char **argv)
{
    return runMainTest<TestMainFaults>(argc, argv);
}

#include "tst_main_faults.moc"
