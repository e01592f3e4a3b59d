/*
 * Tick counting and event-pumping waits. TickCount reads an installed tick source when one is set,
 * otherwise the steady clock's milliseconds cut to 32 bits. DelayMsUntil measures elapsed time
 * against that counter and hands each remaining slice of the wait to the main thread's
 * pending-work loop.
 */
#include "DelayMs.h"

#include <chrono>

#include "platform/MainThread.h"

namespace {

// A function-local static, so the source exists on first use whatever the order of static
// initialisation.
TTickSource& InstalledTickSource()
{
    static TTickSource source;
    return source;
}

}  // namespace

std::uint32_t TickCount()
{
    if (InstalledTickSource()) return InstalledTickSource()();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TTickSource SetTickSource(TTickSource source)
{
    // The previous source is moved out before the new one goes in, so the caller gets back exactly
    // what was installed.
    TTickSource previous = std::move(InstalledTickSource());
    InstalledTickSource() = std::move(source);
    return previous;
}

void DelayMs(std::uint16_t ms) { DelayMsUntil(ms, {}); }

void DelayMsUntil(std::uint16_t ms, const std::function<bool()>& done)
{
    const std::uint32_t start = TickCount();
    for (;;) {
        if (done && done()) return;
        // With start 0xFFFFFFF0 and a counter that has wrapped to 0x10, the difference is 0x20, so
        // 32 ms have passed.
        const std::uint32_t elapsed = TickCount() - start;  // unsigned difference: wrap-safe
        if (elapsed >= ms) return;
        // Sleeps in the event loop instead of spinning; any notice that arrives ends the sleep.
        MainThread().ProcessPending(std::chrono::milliseconds(ms - elapsed));
    }
}
