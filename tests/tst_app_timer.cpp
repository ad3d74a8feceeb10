// Timer semantics seen through the timer's own state: enabling a disabled timer starts a period,
// enabling an enabled one leaves the running period alone, disabling stops the ticks at once,
// late periods give one tick and not a burst, and each tick starts the next period.

#include "tst_app_support.h"

#include <QElapsedTimer>

namespace {

// Keeps the event loop busy, as a long handler would, so that the timer falls behind.
void busyFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
    }
}

std::unique_ptr<TestForm> formWithTimer(bool enabled, unsigned interval)
{
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Timer1,
         {.Name = "Timer1", .Enabled = enabled, .Interval = interval},
         &TestForm::Timer1Timer},
    };
    return makeForm(rows);
}

} // namespace

class TestAppTimer : public QObject
{
    Q_OBJECT

private slots:
    void loadedAsTheLayoutSays_data();
    void loadedAsTheLayoutSays();
    void enablingADisabledTimerStartsAPeriod();
    void enablingAnEnabledTimerChangesNothing();
    void disablingStopsTheTicksAtOnce();
    void disablingAndEnablingStartsAFreshPeriod();
    void latePeriodsGiveOneTick();
    void eachTickStartsTheNextPeriod();
    void disabledFromItsOwnTick();
    void zeroIntervalNeverTicks();
};

void TestAppTimer::loadedAsTheLayoutSays_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("periods");

    QTest::newRow("created disabled, as both windows' timers are") << false << 0;
    QTest::newRow("created enabled (the default): its first period runs") << true << 1;
}

void TestAppTimer::loadedAsTheLayoutSays()
{
    QFETCH(bool, enabled);
    QFETCH(int, periods);
    const auto form = formWithTimer(enabled, 150);
    QCOMPARE(form->Timer1->Enabled(), enabled);
    QCOMPARE(form->Timer1->Interval(), 150u);
    QCOMPARE(form->Timer1->isTicking(), enabled);
    QCOMPARE(form->Timer1->periodsStarted(), periods);
    QCOMPARE(form->timer1Ticks, 0);
}

void TestAppTimer::enablingADisabledTimerStartsAPeriod()
{
    const auto form = formWithTimer(false, 150);
    form->Timer1->SetEnabled(true);
    QVERIFY(form->Timer1->Enabled());
    QVERIFY(form->Timer1->isTicking());
    QCOMPARE(form->Timer1->periodsStarted(), 1);
    // The first tick comes one Interval later, not now.
    QCoreApplication::processEvents();
    QCOMPARE(form->timer1Ticks, 0);
}

void TestAppTimer::enablingAnEnabledTimerChangesNothing()
{
    const auto form = formWithTimer(false, 150);
    form->Timer1->SetEnabled(true);
    form->Timer1->SetEnabled(true);
    form->Timer1->SetEnabled(true);
    QCOMPARE(form->Timer1->periodsStarted(), 1);
    QVERIFY(form->Timer1->isTicking());
}

void TestAppTimer::disablingStopsTheTicksAtOnce()
{
    const auto form = formWithTimer(false, 5);
    form->Timer1->SetEnabled(true);
    // The tick is overdue when the timer is disabled; it must not be handed out afterwards.
    busyFor(40);
    form->Timer1->SetEnabled(false);
    QVERIFY(!form->Timer1->isTicking());
    QCoreApplication::processEvents();
    QTest::qWait(30);
    QCOMPARE(form->timer1Ticks, 0);
    QCOMPARE(form->Timer1->periodsStarted(), 1);
}

void TestAppTimer::disablingAndEnablingStartsAFreshPeriod()
{
    const auto form = formWithTimer(false, 150);
    form->Timer1->SetEnabled(true);
    form->Timer1->SetEnabled(false);
    QCOMPARE(form->Timer1->periodsStarted(), 1);
    form->Timer1->SetEnabled(true);
    QCOMPARE(form->Timer1->periodsStarted(), 2);
    QVERIFY(form->Timer1->isTicking());
}

void TestAppTimer::latePeriodsGiveOneTick()
{
    const auto form = formWithTimer(false, 60);
    form->Timer1->SetEnabled(true);
    // Six periods pass while the loop is busy.
    busyFor(360);
    QCoreApplication::processEvents();
    QCOMPARE(form->timer1Ticks, 1);
    // The tick started the next period: a full Interval from now, so nothing more yet.
    QCoreApplication::processEvents();
    QCOMPARE(form->timer1Ticks, 1);
    QCOMPARE(form->Timer1->periodsStarted(), 2);
}

void TestAppTimer::eachTickStartsTheNextPeriod()
{
    const auto form = formWithTimer(false, 10);
    form->Timer1->SetEnabled(true);
    QTRY_VERIFY(form->timer1Ticks >= 3);
    form->Timer1->SetEnabled(false);
    QCOMPARE(form->Timer1->periodsStarted(), 1 + form->timer1Ticks);
}

void TestAppTimer::disabledFromItsOwnTick()
{
    const auto form = formWithTimer(false, 5);
    form->onTimer1 = [&form] { form->Timer1->SetEnabled(false); };
    form->Timer1->SetEnabled(true);
    QTRY_COMPARE(form->timer1Ticks, 1);
    busyFor(30);
    QTest::qWait(30);
    QCOMPARE(form->timer1Ticks, 1);
    QVERIFY(!form->Timer1->isTicking());
}

void TestAppTimer::zeroIntervalNeverTicks()
{
    const auto form = formWithTimer(false, 0);
    form->Timer1->SetEnabled(true);
    QVERIFY(form->Timer1->Enabled());
    QVERIFY(!form->Timer1->isTicking());
    QTest::qWait(20);
    QCOMPARE(form->timer1Ticks, 0);
}

int main(int argc, char **argv)
{
    return runAppTest<TestAppTimer>(argc, argv);
}

#include "tst_app_timer.moc"
