#pragma once
// Scans of one contact channel over 0 .. LastScanIndex(), the range every channel analysis visits.

#include <cstdint>

#include "SampleAccess.h"

inline constexpr std::int32_t kNotFound = -1;

// First i in From .. LastScanIndex() with Met(ContactSample(i, Ch)); kNotFound when none.
template <typename Condition>
std::int32_t ScanFirst(std::int32_t Ch, std::int32_t From, Condition Met)
{
    const std::int32_t last = LastScanIndex();
    for (std::int32_t i = From; i <= last; ++i)
        if (Met(ContactSample(i, Ch))) return i;
    return kNotFound;
}

// Last such i, scanning back from LastScanIndex() to 0; kNotFound when none.
template <typename Condition>
std::int32_t ScanLast(std::int32_t Ch, Condition Met)
{
    for (std::int32_t i = LastScanIndex(); i >= 0; --i)
        if (Met(ContactSample(i, Ch))) return i;
    return kNotFound;
}

// An instant not found reads as index 0.
inline std::int32_t OrZero(std::int32_t Index) { return Index == kNotFound ? 0 : Index; }
