#pragma once
// Closing-resistor analysis (iTouchType 1). Channels 1, 2, 5, 6, 9, 10 carry the resistor branch of a
// break as a raw level that falls as the resistance rises; channel r + 2 carries the main contact of
// the same break. A level at or above HiLevel (that of iMinRes ohm) means the resistor is bypassed,
// one below LoLevel (that of iMaxRes x 100 ohm) that its branch is open; strictly between, the
// resistor alone conducts ("in range").
//
// A pair is analysed with its main contact when that channel is enabled, otherwise from the resistor
// channel alone (where the resistor channel reaches the bypass level).

#include <cstdint>

class TResultModel;

void AnalyzeResistorChannels(TResultModel& Results);

// Searches on channel Ch over 0 .. LastScanIndex() (or Start .. LastScanIndex()); each returns a
// sample index, 0 when no sample meets its condition.
std::int32_t FindFirstInRange(std::int32_t Ch, std::int32_t Lo, std::int32_t Hi);   // Lo < s < Hi
std::int32_t FindFirstInRangeFrom(std::int32_t Start, std::int32_t Ch, std::int32_t Lo, std::int32_t Hi);
std::int32_t FindLastInRange(std::int32_t Ch, std::int32_t Lo, std::int32_t Hi);
std::int32_t FindFirstAtLeast(std::int32_t Start, std::int32_t Ch, std::int32_t Thr);  // s >= Thr
std::int32_t FindLastAtLeast(std::int32_t Ch, std::int32_t Thr);
std::int32_t FindFirstAbove(std::int32_t Ch, std::int32_t Thr);  // s > Thr
std::int32_t FindLastAbove(std::int32_t Ch, std::int32_t Thr);
std::int32_t FindFirstBelow(std::int32_t Start, std::int32_t Ch, std::int32_t Thr);  // s < Thr

// Mean raw level of the in-range samples Start + 50 .. Start + 450 (5 to 45 ms after Start), rounded
// half to even; 0 when none is in range.
std::int32_t AverageInWindow(std::int32_t Start, std::int32_t Ch, std::int32_t Lo, std::int32_t Hi);
