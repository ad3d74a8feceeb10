// TTimer against a clock the test moves: enabling starts a full period, enabling an enabled
// timer does not restart it, disabling stops it at once, late periods give one tick.

#include "CoreSupport.h"

namespace {

class Timers : public ::testing::Test
{
protected:
    FakeHost host;
    FakeClock &clock = host.fakeClock;
    TTimer timer;
    std::vector<std::int64_t> ticks; // the clock at each tick

    void SetUp() override
    {
        timer.SetInterval(150);
        timer.OnTimer = [this](TObject *) { ticks.push_back(clock.nowMs()); };
    }
    std::vector<std::int64_t> after(std::initializer_list<std::int64_t> offsets)
    {
        std::vector<std::int64_t> v;
        for (std::int64_t o : offsets)
            v.push_back(start + o);
        return v;
    }
    std::int64_t start = 0;
};

TEST_F(Timers, EnableStartsAFullPeriod)
{
    start = clock.nowMs();
    timer.SetEnabled(true);
    clock.advance(149);
    EXPECT_TRUE(ticks.empty());
    clock.advance(1);
    clock.advance(300);
    EXPECT_EQ(ticks, after({150, 300, 450}));
    EXPECT_EQ(timer.periodsStarted(), 4);
}

TEST_F(Timers, EnablingAnEnabledTimerDoesNotRestartIt)
{
    start = clock.nowMs();
    timer.SetEnabled(true);
    clock.advance(100);
    timer.SetEnabled(true);
    clock.advance(50);
    EXPECT_EQ(ticks, after({150}));
}

TEST_F(Timers, DisableAndEnableStartsAnew)
{
    start = clock.nowMs();
    timer.SetEnabled(true);
    clock.advance(100);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.isTicking());
    EXPECT_FALSE(clock.hasWake(timer));
    timer.SetEnabled(true);
    clock.advance(249);
    EXPECT_EQ(ticks, after({250}));
}

TEST_F(Timers, DisablingInsideTheHandlerStopsAtOnce)
{
    timer.OnTimer = [this](TObject *) {
        ticks.push_back(clock.nowMs());
        timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    clock.advance(1000);
    EXPECT_EQ(ticks.size(), 1u);
}

// The loop was busy for three and a half periods: one tick, and the next period from it.
TEST_F(Timers, LatePeriodsGiveOneTick)
{
    start = clock.nowMs();
    timer.SetEnabled(true);
    clock.stall(525);
    EXPECT_EQ(ticks, after({525}));
    clock.advance(150);
    EXPECT_EQ(ticks, after({525, 675}));
}

// A tick a little late keeps the rhythm: the next is due one period after the last was due.
TEST_F(Timers, SlightlyLateTickKeepsTheRhythm)
{
    start = clock.nowMs();
    timer.SetEnabled(true);
    clock.stall(170);
    clock.runUntil(start + 300);
    EXPECT_EQ(ticks, after({170, 300}));
}

TEST_F(Timers, EachTickStartsTheNextPeriod)
{
    timer.SetEnabled(true);
    clock.advance(150 * 5);
    EXPECT_EQ(ticks.size(), 5u);
    EXPECT_EQ(timer.periodsStarted(), 1 + 5);
    EXPECT_EQ(timer.dueMs(), clock.nowMs() + 150);
}

// Disabled while its tick is overdue (the loop was busy): the tick is not handed out.
TEST_F(Timers, DisabledWhileOverdueGivesNoTick)
{
    timer.SetEnabled(true);
    clock.stall(0);
    timer.SetEnabled(false);
    clock.stall(400);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(timer.periodsStarted(), 1);
}

struct LoadedCase
{
    const char *name;
    bool enabled;
    int periods;
};

class LoadedTimers : public ::testing::TestWithParam<LoadedCase>
{
protected:
    FakeHost host;
};

TEST_P(LoadedTimers, AsTheLayoutSays)
{
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Timer1,
         {.Name = "Timer1", .Enabled = GetParam().enabled, .Interval = 150},
         &TestForm::Timer1Timer}};
    auto form = makeForm(rows);
    EXPECT_EQ(form->Timer1->Enabled(), GetParam().enabled);
    EXPECT_EQ(form->Timer1->Interval(), 150u);
    EXPECT_EQ(form->Timer1->isTicking(), GetParam().enabled);
    EXPECT_EQ(form->Timer1->periodsStarted(), GetParam().periods);
    host.fakeClock.advance(150);
    EXPECT_EQ(form->timer1Ticks, GetParam().periods);
}

// Both windows' timers are created disabled; the default is enabled, its first period running.
INSTANTIATE_TEST_SUITE_P(Layouts, LoadedTimers,
                         ::testing::Values(LoadedCase{"created_disabled", false, 0},
                                           LoadedCase{"created_enabled", true, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Timers, ZeroIntervalNeverTicks)
{
    timer.SetInterval(0);
    timer.SetEnabled(true);
    clock.advance(10000);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(timer.isTicking());
}

TEST_F(Timers, NewIntervalStartsANewPeriod)
{
    start = clock.nowMs();
    timer.SetEnabled(true);
    clock.advance(100);
    timer.SetInterval(50);
    clock.advance(100);
    EXPECT_EQ(ticks, after({150, 200}));
}

TEST_F(Timers, TwoTimersInterleaveByDueTime)
{
    TTimer other;
    other.SetInterval(100);
    std::vector<char> order;
    timer.OnTimer = [&](TObject *) { order.push_back('a'); };
    other.OnTimer = [&](TObject *) { order.push_back('b'); };
    timer.SetEnabled(true);
    other.SetEnabled(true);
    clock.advance(300);
    EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'b', 'a', 'b'}));
}

TEST_F(Timers, AnEarlyWakeIsNotATick)
{
    timer.SetEnabled(true);
    timer.wake();
    EXPECT_TRUE(ticks.empty());
    EXPECT_TRUE(clock.hasWake(timer));
}

TEST_F(Timers, DestroyedTimerCancelsItsWake)
{
    auto shortLived = std::make_unique<TTimer>();
    shortLived->SetInterval(10);
    shortLived->SetEnabled(true);
    const TTimer *address = shortLived.get();
    shortLived.reset();
    EXPECT_FALSE(clock.hasWake(*address));
}

} // namespace
