/*
 * Reads the serial driver's line counters and compares two readings. Each counter that changed
 * sets one error bit or one modem-event bit, whatever the size of the change.
 */
#include "LineCounters.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

TLineNotices LineNoticesBetween(const TLineCounters& before, const TLineCounters& after)
{
    TLineNotices notices;
    // An inequality test rather than a greater-than still reports a change when a counter wraps.
    if (after.bufferOverruns != before.bufferOverruns) notices.errorBits |= ceRxOver;
    if (after.overruns != before.overruns) notices.errorBits |= ceOverrun;
    if (after.parityErrors != before.parityErrors) notices.errorBits |= ceRxParity;
    if (after.framingErrors != before.framingErrors) notices.errorBits |= ceFrame;
    if (after.breaks != before.breaks) notices.errorBits |= ceBreak;
    if (after.carrierChanges != before.carrierChanges) notices.modemEvent |= meCarrierDetect;
    if (after.rings != before.rings) notices.modemEvent |= meRing;
    return notices;
}

bool ReadLineCounters(int fd, TLineCounters& counters)
{
    serial_icounter_struct icount{};
    // On failure counters is left as it was and the caller is told no counters exist.
    if (ioctl(fd, TIOCGICOUNT, &icount) != 0) return false;
    counters.bufferOverruns = static_cast<std::uint32_t>(icount.buf_overrun);
    counters.overruns = static_cast<std::uint32_t>(icount.overrun);
    counters.parityErrors = static_cast<std::uint32_t>(icount.parity);
    counters.framingErrors = static_cast<std::uint32_t>(icount.frame);
    counters.breaks = static_cast<std::uint32_t>(icount.brk);
    counters.carrierChanges = static_cast<std::uint32_t>(icount.dcd);
    counters.rings = static_cast<std::uint32_t>(icount.rng);
    return true;
}
