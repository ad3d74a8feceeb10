#pragma once

#include "TObject.h"

#include <cstdint>
#include <functional>

class Clock;

// A timer that raises OnTimer about every Interval milliseconds while it is enabled, from the
// host's clock. Enabling a disabled timer starts a full period; enabling an enabled one leaves
// its period running; disabling it stops the ticks at once. Periods that pass while the event
// loop is busy give one tick, not a burst, and the next period starts from that tick.
class TTimer : public TObject
{
public:
    TTimer() = default;
    ~TTimer() override;
    TTimer(const TTimer &) = delete;
    TTimer &operator=(const TTimer &) = delete;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return m_interval; }
    void SetInterval(unsigned interval);

    std::function<void(TObject *)> OnTimer;

    // How many periods have been started since creation (each enable of a disabled timer and
    // each tick starts one); lets tests see the timer's state without waiting.
    int periodsStarted() const { return m_periodsStarted; }
    bool isTicking() const { return m_ticking; }
    // When the running period ends, on the host's clock.
    std::int64_t dueMs() const { return m_dueMs; }
    // Raises one tick now, as the clock would, without touching the period.
    void tick();

    // Host entry: the clock's wake-up asked for with Clock::wakeAt.
    void wake();

private:
    void restart();
    void stop();
    void fire();

    Clock *m_clock = nullptr; // the host's, while a period runs
    bool m_enabled = false;   // the layout decides, default on
    bool m_ticking = false;
    unsigned m_interval = 1000;
    std::int64_t m_dueMs = 0;
    int m_periodsStarted = 0;
};
