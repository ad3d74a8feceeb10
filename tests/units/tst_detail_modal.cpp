// The Detail window's modal show: the show handler before the window comes up, the window's own
// ticks during the modal loop, closing by the close box, and the main window held off meanwhile.

#include "tst_detail_support.h"

#include <QApplication>
#include <QWindow>

class TestDetailModal : public QObject
{
    Q_OBJECT

private slots:
    void showRunsBeforeTheWindowComesUp();
    void realTicksArriveDuringTheModalLoop();
    void closing_data();
    void closing();
};

void TestDetailModal::showRunsBeforeTheWindowComesUp()
{
    const std::function<void(TObject *)> form2Show = Form2->OnShow;
    bool visibleAtShow = true;
    bool tickingBeforeShow = true;
    std::int32_t tickAfterShow = 0;
    bool tickingAfterShow = false;
    Form2->OnShow = [&](TObject *sender) {
        visibleAtShow = widgetOf(Form2)->isVisible();
        tickingBeforeShow = Form2->Timer1->isTicking();
        form2Show(sender);
        tickAfterShow = DetailTick;
        tickingAfterShow = Form2->Timer1->isTicking();
    };

    bool visibleInLoop = false;
    bool modalInLoop = false;
    bool mainTakesInput = true;
    const int result = showDetailModally([&] {
        visibleInLoop = widgetOf(Form2)->isVisible();
        modalInLoop = Form2->isModal() && QApplication::activeModalWidget() == widgetOf(Form2);
        mainTakesInput = !QApplication::activeModalWidget() ||
                         QApplication::activeModalWidget() == widgetOf(StandInMain);
    });
    Form2->OnShow = form2Show;

    QVERIFY(!visibleAtShow);
    QVERIFY(!tickingBeforeShow);
    QCOMPARE(tickAfterShow, 1);
    QVERIFY(tickingAfterShow);
    QVERIFY(visibleInLoop);
    QVERIFY(modalInLoop);
    QVERIFY(!mainTakesInput);
    QCOMPARE(result, 2);
    QVERIFY(!widgetOf(Form2)->isVisible());
    QVERIFY(!Form2->isModal());
    QVERIFY(!Form2->Timer1->isTicking());
}

void TestDetailModal::realTicksArriveDuringTheModalLoop()
{
    // Timer1 ticks every 100 ms; give it a few periods and ask only for one tick, so that a
    // busy machine does not fail the test.
    constexpr int kOpenMs = 450;
    std::int32_t tickAtOpen = 0;
    std::int32_t tickAtClose = 0;
    QTimer::singleShot(0, widgetOf(Form2), [&] { tickAtOpen = DetailTick; });
    QTimer::singleShot(kOpenMs, widgetOf(Form2), [&] {
        tickAtClose = DetailTick;
        Form2->Close();
    });
    const int result = Form2->ShowModal();

    QCOMPARE(result, 2);
    QCOMPARE(tickAtOpen, 1);
    QVERIFY2(tickAtClose >= 2, qPrintable(QString::number(tickAtClose)));
    QVERIFY(!Form2->Timer1->isTicking());
}

void TestDetailModal::closing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Close()") << 0;
    QTest::newRow("the close box (the window's close request)") << 1;
}

void TestDetailModal::closing()
{
    QFETCH(int, how);
    int closeEvents = 0;
    TCloseAction actionOnEntry = TCloseAction::caNone;
    const std::function<void(TObject *, TCloseAction &)> form2Close = Form2->OnClose;
    Form2->OnClose = [&](TObject *sender, TCloseAction &action) {
        ++closeEvents;
        actionOnEntry = action;
        form2Close(sender, action);
    };

    bool tickingBeforeClose = false;
    QTimer::singleShot(0, widgetOf(Form2), [&] {
        tickDetail(3);
        tickingBeforeClose = Form2->Timer1->isTicking();
        if (how == 0)
            Form2->Close();
        else
            widgetOf(Form2)->windowHandle()->close();
    });
    const int result = Form2->ShowModal();
    Form2->OnClose = form2Close;

    QVERIFY(tickingBeforeClose);
    QCOMPARE(result, 2);
    QCOMPARE(closeEvents, 1);
    QCOMPARE(actionOnEntry, TCloseAction::caHide);
    QVERIFY(!widgetOf(Form2)->isVisible());
    QVERIFY(!Form2->Timer1->Enabled());
    QVERIFY(!Form2->Timer1->isTicking());
    // The window is hidden, not destroyed: it keeps the state it had at closing.
    compareWithRow(kLoop[3], false);
}

int main(int argc, char **argv)
{
    return runDetailTest<TestDetailModal>(argc, argv);
}

#include "tst_detail_modal.moc"
