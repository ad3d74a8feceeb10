/*
 * Drives OnTimer from a repeating QTimer. Enabling the timer, or changing its interval while
 * enabled, goes through restart; Qt's timeouts and tick meet in fire.
 */
#include "TTimer.h"

#include "TApplication.h"

TTimer::TTimer()
{
    m_qtimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_qtimer, &QTimer::timeout, &m_qtimer, [this] {
        // Qt starts the next period itself; late periods are not made up.
        ++m_periodsStarted;
        fire();
    });
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_enabled)
        restart();
    else
        m_qtimer.stop();
}

void TTimer::SetInterval(unsigned interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    if (m_enabled)
        restart();
}

void TTimer::tick()
{
    fire();
}

void TTimer::restart()
{
    m_qtimer.stop();
    // Interval 0 leaves the timer enabled but silent until SetInterval gives another value.
    if (m_interval == 0)
        return;
    // QTimer takes an int, so longer intervals are capped.
    m_qtimer.start(static_cast<int>(std::min<unsigned>(m_interval, 0x7FFFFFFF)));
    ++m_periodsStarted;
}

void TTimer::fire()
{
    if (OnTimer)
        invokeHandler([this] { OnTimer(this); });
}
