#pragma once

#include "Host.h"

#include <QElapsedTimer>

#include <map>
#include <memory>

class QTimer;

// The timers' clock on the desktop: a monotonic clock, and one precise single-shot Qt timer per
// scene timer for its wake-ups, delivered by Qt's event loop between other events.
class QtClock : public Clock
{
public:
    QtClock();
    ~QtClock() override;

    std::int64_t nowMs() const override;
    void wakeAt(TTimer &timer, std::int64_t dueMs) override;
    void cancel(TTimer &timer) override;

private:
    QElapsedTimer m_elapsed;
    std::map<TTimer *, std::unique_ptr<QTimer>> m_wakes;
};
