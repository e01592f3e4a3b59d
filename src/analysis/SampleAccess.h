#pragma once
// Every reading of a sampled curve and every change from raw instrument values to engineering units.
// The analysis, the chart, the cursors and the report chart read the buffers only through these.
//
// The buffers hold whole received frames (code and header bytes first, checksum byte last); a sample
// index i maps onto them as below, and any index outside the samples present reads as 0:
//   TravelSample(i)      gTravelData  low byte [2i+3], high byte [2i+4]
//   VoltageSample(i)     gVoltData    [i+3]
//   CurrentSample(i)     gCurrData    [i+3], smoothed (see there)
//   ContactSample(i, k)  gChanData[k] [i+4], k = 1..12 (A1..C4)
// N = SampleCount() samples per curve, ten per millisecond. Main thread only; nothing here allocates.
//
// Units: travel in tenths of a millimetre (raw full scale 4095), coil voltage in volts, coil current
// in milliamperes, resistance in ohms; a contact byte above 96 is closed, below 96 open, 96 neither.

#include <cstdint>

// ---- Samples -------------------------------------------------------------------------------------

std::int32_t TravelSample(std::int32_t Index);
std::int32_t VoltageSample(std::int32_t Index);
std::int32_t ContactSample(std::int32_t Index, std::int32_t Channel);

// Coil current as the program measures and shows it: a moving mean over six acquired samples,
// Round((s[i] + .. + s[i+5]) / 6), for 0 <= i <= LastScanIndex(); the acquired sample elsewhere.
// Computed on every read from the acquired frame, which is never changed: results do not drift when a
// test is computed again, and a save writes the samples as they came from the instrument.
std::int32_t CurrentSample(std::int32_t Index);
// The coil-current byte as acquired (0 outside the samples).
std::int32_t AcquiredCurrentSample(std::int32_t Index);

// Samples the analysis leaves out at the end of every curve (gDataEndMargin, never below 0), and the
// last sample index it scans: N - EndMargin().
std::int32_t EndMargin();
std::int32_t LastScanIndex();

// Writes Max - Sample into travel sample Index (turning the curve over). An index outside the samples
// writes nothing; a difference below 0 is written as 0, since the storage is unsigned.
void SetTravelSample(std::int32_t Max, std::int32_t Sample, std::int32_t Index);

// Empties the 15 sample buffers (voltage, current, travel, then the twelve contact channels).
void ResetSampleArrays();

// ---- Conversions ---------------------------------------------------------------------------------

std::int32_t RawToVoltage(std::int32_t Raw);  // volts; 0 stays 0, else Round(Raw*260/255 + 3)
std::int32_t RawToCurrent(std::int32_t Raw);  // milliamperes; 255 is 20 A
bool IsContactClosed(std::int32_t Raw);       // Raw > 96

// Travel in tenths of a millimetre of a raw difference (sign dropped). iResSetup = 0 scales 4095 raw to
// iTestResLength mm; otherwise the measured stroke (mean of samples 0..4 to mean of N-18..N-14) is
// scaled to iTestResDistance, and a flat stroke gives 0 for every argument.
std::int32_t RawToTravel(std::int32_t RawDelta);

// The same conversion with the stroke measured once, for scans that convert every sample they visit.
// Valid while the travel buffer and the settings stay as they were at construction.
class TTravelScale {
public:
    TTravelScale();
    std::int32_t operator()(std::int32_t RawDelta) const;

private:
    bool byLength_;
    std::int32_t length_;
    std::int32_t distance_;
    float factor_ = 0.0f;
};

// Closing-resistor channels: raw level <-> ohms at the 25 V (iTouchVoltageType 0) or 50 V test voltage.
std::int32_t ResistanceToRaw(std::int32_t Ohm);  // 0 ohm gives 0
std::int32_t RawToResistance(std::int32_t Raw);  // raw 0 gives 0

// (B - A) / (I - J); 0 when I = J. Maps a range of raw values onto a band of the chart.
double Slope(std::int32_t I, std::int32_t J, double A, double B);

// Raw travel at any index on the polyline the charts draw through every tenth sample.
double InterpolatedTravel(std::int32_t Index);

// End points of the two strokes of an X marker of +-10 samples and +-10 value units around
// (Index, Value) on the travel curve.
double MarkerLeftEnd(std::int32_t& OutIndex, std::int32_t Index, bool Rising, double Value);
double MarkerRightEnd(std::int32_t& OutIndex, std::int32_t Index, bool Rising, double Value);

// ---- Speed curve (travel over a 10 ms window) -----------------------------------------------------

// -1 for the operations that start by opening (1, 3, 4), else +1: the speed curve is drawn positive.
std::int32_t SpeedCurveSign();
// (TravelSample(Index + 100) - TravelSample(Index)) * Sign.
std::int32_t SpeedWindowDelta(std::int32_t Index, std::int32_t Sign);
// The value the speed curve shows at Index: the window ahead, or behind near the end of the record
// (once Index + 100 passes N - 11).
std::int32_t SpeedCurveValue(std::int32_t Index, std::int32_t Sign);

// ---- Travel reference -----------------------------------------------------------------------------

// Break 1..12 whose contact instant anchors the travel and speed figures (iM3TestEntry + 1), or 0
// when the test has no travel sensor (iM3TestEntry 12) or the setting is out of range.
std::int32_t TravelReferenceBreak();
