#pragma once

// One event the host hands the scene: an input, a tick, a close. When the outermost one is
// over, the windows the host draws whole are given their marked areas to paint
// (TForm::paintMarkedScenes): so the changes one handler makes come up together, and a host
// never decides when to paint.
class HostEvent
{
public:
    HostEvent() { ++s_depth; }
    ~HostEvent();
    HostEvent(const HostEvent &) = delete;
    HostEvent &operator=(const HostEvent &) = delete;

    // A modal wait runs events of its own inside the event that opened it, each an outermost
    // one: suspend() before the wait, and resume() with what it returned after it.
    static int suspend();
    static void resume(int depth) { s_depth = depth; }

private:
    static inline int s_depth = 0;
};
