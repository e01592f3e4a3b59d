#pragma once
// Line errors and modem-line changes, as a serial driver counts them, turned into the notices of the
// serial component: the error bits of a line-error notice and the modem event (8 carrier detect
// changed, 4 ring).

#include <cstdint>

struct TLineCounters {
    std::uint32_t bufferOverruns = 0;
    std::uint32_t overruns = 0;
    std::uint32_t parityErrors = 0;
    std::uint32_t framingErrors = 0;
    std::uint32_t breaks = 0;
    std::uint32_t carrierChanges = 0;
    std::uint32_t rings = 0;
};

// Error bits of the line-error notice.
enum : std::uint32_t {
    ceRxOver = 0x01,
    ceOverrun = 0x02,
    ceRxParity = 0x04,
    ceFrame = 0x08,
    ceBreak = 0x10,
};

// Modem events.
enum : std::uint32_t {
    meRing = 4,
    meCarrierDetect = 8,
};

struct TLineNotices {
    std::uint32_t errorBits = 0;   // 0: no line-error notice
    std::uint32_t modemEvent = 0;  // 0: no modem notice
};

TLineNotices LineNoticesBetween(const TLineCounters& before, const TLineCounters& after);

// The driver's counters of an open port; false when the device keeps none (a pseudo-terminal).
bool ReadLineCounters(int fd, TLineCounters& counters);
