#pragma once
// Values of the operating coil (voltage, current, the time the current stays above the trigger level)
// and the synchronism of the breaks (spread of their contact instants within and between phases).

#include <cstdint>

// Coil voltage in volts from the twelve voltage samples that start 1 ms after the voltage first
// exceeds iTrigVoltage: the mean of the ten middle ones; 0 when they are too uneven (max > 2 x min).
std::int32_t CalcCoilVoltage();

// Coil current in mA: the peak, or the mean of the ten middle of the twelve samples after it when the
// peak lies well inside the pulse. Span receives the samples the current stays above the trigger
// current (iTrigCurrent x 100 mA); 0 when it never rises above it or never falls back.
std::int32_t CalcCoilCurrent(std::int32_t& Span);

// Fills gSyncTime from gContactTime: [0..2] the spread within phases A, B, C, [3] between the phase
// times. With closing resistors the main-contact breaks (3, 4, 7, 8, 11, 12) never take part.
void CalcSyncTimes();
