#pragma once
// Lets the waits of a conversation run out at once: from Start on, every reading of the tick counter
// is 10 ms later than the one before, so each 10 ms wait step ends as soon as it looks at the clock.
// The earlier counter comes back when this goes.

#include "link/DelayMs.h"

class TFastClock {
public:
    ~TFastClock()
    {
        if (FStarted) SetTickSource(std::move(FPrevious));
    }
    void Start()
    {
        FNow = TickCount();
        FPrevious = SetTickSource([this] { return FNow += 10; });
        FStarted = true;
    }

private:
    std::uint32_t FNow = 0;
    TTickSource FPrevious;
    bool FStarted = false;
};
