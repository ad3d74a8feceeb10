#include "TTimer.h"

#include "Host.h"
#include "HostEvent.h"
#include "Invoker.h"

TTimer::~TTimer()
{
    stop();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_enabled)
        restart();
    else
        stop();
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
    stop();
    if (m_interval == 0)
        return;
    Host *h = host();
    m_clock = h ? &h->clock() : nullptr;
    m_ticking = true;
    ++m_periodsStarted;
    if (!m_clock)
        return; // no clock: the period never ends
    m_dueMs = m_clock->nowMs() + m_interval;
    m_clock->wakeAt(*this, m_dueMs);
}

void TTimer::stop()
{
    if (m_clock)
        m_clock->cancel(*this);
    m_clock = nullptr;
    m_ticking = false;
}

void TTimer::wake()
{
    const HostEvent event;
    if (!m_ticking || !m_clock)
        return;
    const std::int64_t now = m_clock->nowMs();
    if (now < m_dueMs) { // woken early: the period goes on
        m_clock->wakeAt(*this, m_dueMs);
        return;
    }
    // The next period follows on from this one; periods that have passed meanwhile are not
    // made up, the next one starts from now.
    m_dueMs += m_interval;
    if (m_dueMs <= now)
        m_dueMs = now + m_interval;
    ++m_periodsStarted;
    m_clock->wakeAt(*this, m_dueMs);
    fire();
}

void TTimer::fire()
{
    if (OnTimer)
        invokeHandler([this] { OnTimer(this); });
}
