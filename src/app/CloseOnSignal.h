#pragma once
// SIGTERM, SIGINT and SIGHUP close the program on the main thread, the way the operator would end it,
// so that the normal closing steps run. They are blocked on every thread and taken by one thread that
// only waits for them: it stamps each signal's arrival, notes the close request (CloseRequest.h) and
// hands the stamp on through a pipe, so the main thread judges from the stamps, not from when it got
// round to reading them, and a main thread stuck in the kernel cannot hold a signal back. Should the
// close not have ended the process in time (the main thread blocked, say), a timer of its own ends it
// without the main thread: nothing is saved then.

#include <chrono>
#include <functional>

// First thing in main, once: the three signals wait (blocked) until CloseOnTerminationSignals takes
// them, so that one that comes during start-up is neither fatal nor lost where the launcher ignored it
// (nohup, a background job); every thread started from then on keeps them blocked. Programs this one
// starts get them as the launcher gave them. SIGPIPE is ignored: a standard error whose reader has gone
// (scripts/run piped into tee, both ended by Ctrl+C) makes writes there fail quietly instead of
// killing the close.
void HoldTerminationSignals();

// When the process ends without the main thread.
struct TLastResort {
    std::chrono::milliseconds sameRequest;  // signals closer together than this are one request
    std::chrono::milliseconds afterFirst;   // this long after the first request ...
    std::chrono::milliseconds afterSecond;  // ... or after a second one, whichever comes sooner
};

// The thread that takes the signals carries this name (/proc/PID/task/TID/comm); it is there once
// they are taken.
inline constexpr char kSignalThreadName[] = "tav-signals";

// Close gets the arrival of each signal, on the main thread's steady clock, once the event loop runs.
// Install once, before any window is built, then the held signals come through: one that arrived
// while start-up still shows a message is handled as soon as that message's loop runs.
using TCloseRequest = std::function<void(std::chrono::steady_clock::time_point arrival)>;
void CloseOnTerminationSignals(TCloseRequest close, TLastResort lastResort);

// For test programs that close more than once in one process: the requests so far are forgotten and
// the last resort is called off.
void ForgetTerminationSignals();
