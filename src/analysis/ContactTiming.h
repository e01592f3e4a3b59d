#pragma once
// Instants on the contact channels: the first change of state of a break (its operating time), the
// bounces after it, the first closing or opening seen from either end of the record, and the latest
// instant among the breaks after the set delay of a compound operation. All return sample indexes; an
// instant that is not found is index 0. A contact byte above 96 is closed, below 96 open; 96 itself
// never ends a closed or an open run.

#include <cstdint>

#include "core/UDataCenter.h"

// First closed (operation 0) or open (operation 1) sample of a whole channel frame Buf of length Len;
// 0 for the other operations. Scans sample indexes 0 .. Len - gDataEndMargin - 6.
std::int32_t FindContactChange(const TByteBuffer& Buf, std::int32_t Len);

// FindContactChange of break Ch (1..12); 0 for any other Ch.
std::int32_t GetBreakChangeIndex(std::uint8_t Ch);

// Number of times the contact left its final state after the first change (operations 0 and 1 only),
// and in Span the samples from the first change to the last return into the final state. A contact that
// leaves and never returns counts its bounce with a Span of 0, never a negative time.
std::int32_t CountBounces(const TByteBuffer& Buf, std::int32_t Len, std::int32_t& Span);

// First sample 0 .. LastScanIndex() at which break Channel is closed (Closed) or open; 0 when none.
std::int32_t FindContactFrom(std::int32_t Channel, bool Closed);
// One past the last such sample, scanning back from LastScanIndex(); 1 when none.
std::int32_t FindContactBack(std::int32_t Channel, bool Closed);

// Over the enabled breaks, the latest of each break's first sample from iOpenCloseDelay x 10 on at
// which: the break is closed / the coil current is below the trigger current / the resistor channel
// level is above that of iMinRes. 0 when no break is enabled.
std::int32_t LatestContactAfterDelay();
std::int32_t LatestCurrentDropAfterDelay();
std::int32_t LatestResistanceAfterDelay();
