/*
 * All three waits poll gWaitReply, which the receive state machine clears once a reply is whole.
 * The first two also watch the main window's port and report why they stopped.
 */
#include "ReplyWait.h"

#include <QPointer>

#include "core/UDataCenter.h"
#include "link/DelayMs.h"
#include "ui/UMain.h"
#include "ui/UProcess.h"

TWaitEnd WaitForReply(TFrmMain& main, TFrmProcess& process, int count, int steps)
{
    // If the progress window is deleted during a step, the QPointer becomes null and the next
    // check ends the wait as Cancelled without touching it.
    const QPointer<TFrmProcess> window(&process);
    for (int step = 1; step <= steps; ++step) {
        if (!window || window->Step(count, step)) return TWaitEnd::Cancelled;
        if (gWaitReply == 0) return TWaitEnd::Arrived;
        if (!main.PortOpen()) return TWaitEnd::LinkLost;
    }
    return TWaitEnd::TimedOut;
}

TWaitEnd WaitForReplyMs(TFrmMain& main, int ms, const std::function<bool()>& stop)
{
    const std::uint32_t start = TickCount();
    for (;;) {
        if (gWaitReply == 0) return TWaitEnd::Arrived;
        if (!main.PortOpen()) return TWaitEnd::LinkLost;
        if (stop()) return TWaitEnd::Cancelled;
        // The subtraction is unsigned, so the elapsed time stays right even when the tick count
        // wraps between start and now.
        if (TickCount() - start >= static_cast<std::uint32_t>(ms)) return TWaitEnd::TimedOut;
        DelayMs(10);
    }
}

void WaitReplyStep(const std::function<bool()>& stop)
{
    DelayMsUntil(10, [&stop] { return gWaitReply == 0 || (stop && stop()); });
}
