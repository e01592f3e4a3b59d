#pragma once
// Lets the waits of a conversation last ten times longer than they say: from Start on, the tick
// counter runs at a tenth of the steady clock's pace, so that a reply or a hang-up which a busy
// machine hands over late still falls inside a wait of a second. The earlier counter comes back when
// this goes.

#include <chrono>

#include "link/DelayMs.h"

class TSlowClock {
public:
    ~TSlowClock()
    {
        if (FStarted) SetTickSource(std::move(FPrevious));
    }
    void Start()
    {
        const std::uint32_t from = TickCount();
        const auto origin = std::chrono::steady_clock::now();
        FPrevious = SetTickSource([from, origin] {
            const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin);
            return from + static_cast<std::uint32_t>(real.count() / 10);
        });
        FStarted = true;
    }

private:
    TTickSource FPrevious;
    bool FStarted = false;
};
