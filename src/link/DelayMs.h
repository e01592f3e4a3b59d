#pragma once
// Waiting on the main thread while its event loop keeps running, so serial notices (and every other
// event) are handled during the wait. Every conversation with the instrument waits this way.

#include <cstdint>
#include <functional>

// Returns when at least ms milliseconds have passed on the tick counter, running the main thread's
// pending work meanwhile. Survives the 32-bit counter wrapping. DelayMs(0) returns at once.
void DelayMs(std::uint16_t ms);

// The same, ended sooner once Done() says so (asked before each sleep, and again after each).
void DelayMsUntil(std::uint16_t ms, const std::function<bool()>& done);

// Milliseconds since an arbitrary start, unsigned 32-bit (wraps after about 49 days).
using TTickSource = std::function<std::uint32_t()>;
std::uint32_t TickCount();

// Replaces the tick counter (tests); an empty function restores the steady clock. Returns the previous.
TTickSource SetTickSource(TTickSource source);
