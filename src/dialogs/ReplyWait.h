#pragma once
// One 10 ms step of a wait for the instrument: the main thread's event loop runs (serial notices,
// timers, buttons) until 10 ms have passed, or sooner once the awaited reply is in (gWaitReply 0) or
// Stop says the wait is over, so the next request follows a finished reply without idling.

#include <functional>

void WaitReplyStep(const std::function<bool()>& stop);
