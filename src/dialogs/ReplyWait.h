#pragma once
// Waiting for the instrument's reply in a dialog's conversation: steps of 10 ms with the event loop
// running, so that the receive state machine files the reply meanwhile (gWaitReply drops when it is
// whole). A line that goes down ends the wait as Cancel does: the main window's hang-up handler has
// closed the port by then, and nothing more will arrive.

#include <functional>

class TFrmMain;
class TFrmProcess;

enum class TWaitEnd { Arrived, Cancelled, TimedOut, LinkLost };

// Steps of the progress window (Process.Step with Count and the step number 1 .. Steps), ended by the
// window's Cancel (or the window closing), the reply, the port going down, or the last step.
TWaitEnd WaitForReply(TFrmMain& main, TFrmProcess& process, int count, int steps);

// Up to Ms milliseconds without a window, ended by the reply, the port going down or Stop().
TWaitEnd WaitForReplyMs(TFrmMain& main, int ms, const std::function<bool()>& stop);

// One 10 ms step of a wait, for waits that draw their own progress: the event loop runs until 10 ms
// have passed, or sooner once the reply is in (gWaitReply 0) or Stop() says the wait is over, so that
// the next request can follow a finished reply at once.
void WaitReplyStep(const std::function<bool()>& stop);
