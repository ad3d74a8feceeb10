// The desktop host's clock for the timers: Qt's event loop hands out the ticks, one Interval
// after the timer is enabled and between other events, late periods merged into one. (The
// timers' own rules are the core's and tested there against a clock the test moves.)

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

// A second timer that ticks after everything due before it: once it has ticked, the event
// loop has handed out whatever was due.
struct Marker
{
    explicit Marker(unsigned interval)
    {
        timer.SetInterval(interval);
        timer.OnTimer = [this](TObject *) { ++ticks; };
        timer.SetEnabled(true);
    }
    TTimer timer;
    int ticks = 0;
};

} // namespace

class TestAppClock : public QObject
{
    Q_OBJECT

private slots:
    void firstTickOneIntervalAfterEnabling();
    void latePeriodsGiveOneTick();
    void disabledWhileOverdueGivesNoTick();
    void ticksComeBetweenOtherEvents();
    void aLateWakeWaitsOnlyUntilTheNextDueTime();
};

void TestAppClock::firstTickOneIntervalAfterEnabling()
{
    TTimer timer;
    timer.SetInterval(80);
    qint64 at = -1;
    QElapsedTimer clock;
    timer.OnTimer = [&](TObject *) {
        if (at < 0)
            at = clock.elapsed();
    };
    clock.start();
    timer.SetEnabled(true);
    QTRY_VERIFY(at >= 0);
    QVERIFY2(at >= 79, qPrintable(QString::number(at)));
}

void TestAppClock::latePeriodsGiveOneTick()
{
    TTimer timer;
    timer.SetInterval(60);
    std::vector<qint64> at;
    QElapsedTimer clock;
    timer.OnTimer = [&](TObject *) { at.push_back(clock.elapsed()); };
    clock.start();
    timer.SetEnabled(true);
    busyFor(360); // six periods pass
    Marker marker(1);
    QTRY_VERIFY(marker.ticks >= 1);
    QCOMPARE(at.size(), std::size_t(1));
    QCOMPARE(timer.periodsStarted(), 2);
    // The next period runs from that tick: the second comes a full Interval after it.
    QTRY_COMPARE(at.size(), std::size_t(2));
    QVERIFY2(at[1] - at[0] >= 59, qPrintable(QString::number(at[1] - at[0])));
}

void TestAppClock::disabledWhileOverdueGivesNoTick()
{
    TTimer timer;
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](TObject *) { ++ticks; };
    timer.SetEnabled(true);
    busyFor(40);
    timer.SetEnabled(false);
    Marker marker(20);
    QTRY_VERIFY(marker.ticks >= 1);
    QCOMPARE(ticks, 0);
}

// A tick never interrupts a handler: one that falls due while a handler runs comes after it.
void TestAppClock::ticksComeBetweenOtherEvents()
{
    TTimer timer;
    timer.SetInterval(10);
    bool inHandler = false;
    bool overlapped = false;
    int ticks = 0;
    timer.OnTimer = [&](TObject *) {
        overlapped = overlapped || inHandler;
        ++ticks;
    };
    timer.SetEnabled(true);
    QTimer::singleShot(0, [&] {
        inHandler = true;
        busyFor(50);
        inHandler = false;
    });
    QTRY_VERIFY(ticks >= 3);
    QVERIFY(!overlapped);
}

// A tick handed out late (the loop was busy) keeps the timer's beat: the next comes when its
// period ends, not a whole Interval after the late one, or a busy machine slows the animation.
void TestAppClock::aLateWakeWaitsOnlyUntilTheNextDueTime()
{
    TTimer timer;
    timer.SetInterval(300);
    std::vector<qint64> at;
    QElapsedTimer clock;
    timer.OnTimer = [&](TObject *) { at.push_back(clock.elapsed()); };
    clock.start();
    timer.SetEnabled(true);
    busyFor(500); // the first tick comes at 500; the second is due at 600
    QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 2, 2000);
    QVERIFY2(at[0] >= 499, qPrintable(QString::number(at[0])));
    QVERIFY2(at[1] - at[0] < 200, qPrintable(QString::number(at[1] - at[0])));
    QVERIFY2(at[1] >= 599, qPrintable(QString::number(at[1])));
}

int main(int argc, char **argv)
{
    return runAppTest<TestAppClock>(argc, argv);
}

#include "tst_app_clock.moc"
