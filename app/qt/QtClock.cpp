/*
 * Gives scene timers their time and wake-ups, in milliseconds since the clock was made. Each Qt
 * timer is created at the first request and reused, so a new request replaces the pending one.
 */
#include "QtClock.h"

#include "TTimer.h"

#include <QTimer>

#include <algorithm>

QtClock::QtClock()
{
    m_elapsed.start();
}

QtClock::~QtClock() = default;

std::int64_t QtClock::nowMs() const
{
    return m_elapsed.elapsed();
}

void QtClock::wakeAt(TTimer &timer, std::int64_t dueMs)
{
    std::unique_ptr<QTimer> &wake = m_wakes[&timer];
    if (!wake) {
        wake = std::make_unique<QTimer>();
        wake->setSingleShot(true);
        wake->setTimerType(Qt::PreciseTimer);
        QObject::connect(wake.get(), &QTimer::timeout, wake.get(), [&timer] { timer.wake(); });
    }
    // An overdue time gives 0: due 500 at 620 is -120, clamped to 0.
    const std::int64_t wait = std::clamp<std::int64_t>(dueMs - nowMs(), 0, 0x7FFFFFFF);
    wake->start(static_cast<int>(wait));
}

void QtClock::cancel(TTimer &timer)
{
    const auto it = m_wakes.find(&timer);
    if (it != m_wakes.end())
        it->second->stop();
}
