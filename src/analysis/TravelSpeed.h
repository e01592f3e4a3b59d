#pragma once
// Travel and speed of a close or open operation, from the travel curve and the contact instant of the
// reference break (TravelReferenceBreak(), whose gContactTime must be computed first). Results go to
// the shared travel globals: gTravelStartAvg, gTravelEndAvg, gTravelAtContact, gTravelExtreme1/2 and
// their indexes. Raw travel values stay raw; distances are RawToTravel results (tenths of a mm).
//
// Order of use: contact times, NormalizeTravelDirection, AnalyzeTravel, then the speeds.

#include <cstdint>

// False when the curve has no usable stroke (range below 100 raw over samples 0 .. N-5) or the test
// has no reference break; fills the travel globals for operations 0 and 1 (they stay 0 for the others).
bool AnalyzeTravel();

// Turns the stored travel curve over when its far extreme lies on the wrong side of its start for the
// operation (closing strokes rise, opening strokes fall). A start as far from the maximum as from the
// minimum keeps the curve as it is.
void NormalizeTravelDirection();

// Ends of the average-speed interval by the speed definition of the switch type: the contact-side
// point and the far point. Each returns the raw travel there and its sample index in Index; 0 and 0
// when the definition gives none (compound operations, unknown modes, no reference break).
std::int32_t CalcSpeedContactPoint(std::int32_t& Index);
std::int32_t CalcSpeedFarPoint(std::int32_t ContactIndex, std::int32_t& Index);

// The sample between From and To (scanned forward or backward) whose travel lies nearest Target
// (tenths of a mm): the smallest raw sample at or beyond the target against the largest one short of
// it, a tie going to the one short of it. Target leaves as the chosen raw value; the result is its
// index. The close search starts its candidates at (gTravelExtreme1, gTravelExtreme1Index) and
// (sample 0, 0); the open search the other way round.
std::int32_t FindCloseTravelIndex(std::int32_t& Target, std::int32_t From, std::int32_t To, bool Forward);
std::int32_t FindOpenTravelIndex(std::int32_t& Target, std::int32_t From, std::int32_t To, bool Forward);

// Average speed over the interval, m/s (0 when both ends fall on one index).
float AverageSpeed();

// RawToTravel of the largest change of travel over a window of 100 samples (iMaxSpeedMode >= 1) or of
// one sample (0): tenths of a mm per window.
std::int32_t CalcMaxSpeed();
// Samples per window of CalcMaxSpeed.
std::int32_t MaxSpeedWindow();
