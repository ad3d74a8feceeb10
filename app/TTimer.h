#pragma once

#include "TObject.h"

#include <QTimer>

#include <functional>

// A timer that raises OnTimer about every Interval milliseconds while it is enabled. Enabling
// a disabled timer starts a full period; enabling an enabled one leaves its period running;
// disabling it stops the ticks at once. Late periods give one tick, not a burst.
class TTimer : public TObject
{
public:
    TTimer();

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return m_interval; }
    void SetInterval(unsigned interval);

    std::function<void(TObject *)> OnTimer;

    // How many periods have been started since creation (each enable of a disabled timer and
    // each tick starts one); lets tests see the timer's state without waiting.
    int periodsStarted() const { return m_periodsStarted; }
    bool isTicking() const { return m_qtimer.isActive(); }
    // Raises one tick now, as the timer service would.
    void tick();

private:
    void restart();
    void fire();

    QTimer m_qtimer;
    bool m_enabled = false; // the layout decides, default on
    unsigned m_interval = 1000;
    int m_periodsStarted = 0;
};
