/*
 * Reads samples from the received frame buffers and converts raw values to engineering units.
 * Every sample read goes through FrameByte, which rejects positions below 0 and the checksum byte,
 * so an index outside the record reads 0. The coil current is smoothed again on each read. The
 * travel conversion measures the stroke in a TTravelScale that scans can build once and reuse.
 * SetTravelSample writes turned values back into the travel buffer.
 */
#include "SampleAccess.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Arithmetic.h"
#include "core/UDataCenter.h"

namespace {

// Byte at Pos of a frame, when Pos lies before the checksum byte (the last byte); -1 otherwise.
inline std::int32_t FrameByte(const TByteBuffer& Buf, std::int64_t Pos)
{
    // For example, a 10-byte frame allows bytes 0..8. An empty one rejects every position, since
    // size - 2 is negative in 64 bits.
    if (Pos < 0 || Pos > static_cast<std::int64_t>(Buf.size()) - 2) return -1;
    return Buf[static_cast<std::size_t>(Pos)];
}

// Turns the -1 from FrameByte into a 0 sample.
inline std::int32_t SampleOrZero(std::int32_t Value) { return Value < 0 ? 0 : Value; }

// Mean of five travel samples from First, accumulated in single precision as the instrument's
// software always did.
float TravelMean5(std::int32_t First)
{
    float sum = 0.0f;
    for (std::int32_t i = First; i < First + 5; ++i) sum += static_cast<float>(TravelSample(i));
    return sum / 5;
}

}  // namespace

std::int32_t TravelSample(std::int32_t Index)
{
    if (Index < 0) return 0;
    // Sample 0 is bytes 3 (low) and 4 (high). Checking the high byte also covers the low one,
    // which lies before it.
    const std::int64_t low = 2 * static_cast<std::int64_t>(Index) + 3;
    const std::int32_t high = FrameByte(gTravelData, low + 1);
    if (high < 0) return 0;
    return gTravelData[static_cast<std::size_t>(low)] | (high << 8);
}

std::int32_t VoltageSample(std::int32_t Index)
{
    return Index < 0 ? 0 : SampleOrZero(FrameByte(gVoltData, static_cast<std::int64_t>(Index) + 3));
}

std::int32_t AcquiredCurrentSample(std::int32_t Index)
{
    return Index < 0 ? 0 : SampleOrZero(FrameByte(gCurrData, static_cast<std::int64_t>(Index) + 3));
}

std::int32_t CurrentSample(std::int32_t Index)
{
    const std::int32_t own = Index < 0 ? -1 : FrameByte(gCurrData, static_cast<std::int64_t>(Index) + 3);
    if (own < 0) return 0;
    // Past the last scanned index, the acquired byte is returned unsmoothed.
    if (Index > LastScanIndex()) return own;
    std::int32_t sum = own;
    // Neighbours beyond the record read as 0. For example, 10, 12, 14, 16, 18 and 20 sum to 90,
    // giving 15.
    for (std::int32_t i = Index + 1; i <= Index + 5; ++i) sum += AcquiredCurrentSample(i);
    return RoundHalfEven(sum / 6.0);
}

std::int32_t ContactSample(std::int32_t Index, std::int32_t Channel)
{
    if (Index < 0 || Channel < 1 || Channel > kBreakCount) return 0;
    return SampleOrZero(FrameByte(gChanData[static_cast<std::size_t>(Channel)], static_cast<std::int64_t>(Index) + 4));
}

// The margin is 5 or 14; a negative one must not let a scan run past the record.
std::int32_t EndMargin() { return std::max<std::int32_t>(gDataEndMargin, 0); }

std::int32_t LastScanIndex() { return SampleCount() - EndMargin(); }

void SetTravelSample(std::int32_t Max, std::int32_t Sample, std::int32_t Index)
{
    if (Index < 0) return;
    const std::int64_t low = 2 * static_cast<std::int64_t>(Index) + 3;
    if (FrameByte(gTravelData, low + 1) < 0) return;
    // A negative difference becomes 0 and a larger one 0xFFFF, the 16-bit limit.
    const std::int32_t value = std::clamp<std::int64_t>(static_cast<std::int64_t>(Max) - Sample, 0, 0xFFFF);
    gTravelData[static_cast<std::size_t>(low)] = static_cast<std::uint8_t>(value & 0xFF);
    // Little-endian, matching TravelSample.
    gTravelData[static_cast<std::size_t>(low + 1)] = static_cast<std::uint8_t>(value >> 8);
}

void ResetSampleArrays()
{
    // Swapping with an empty buffer releases the storage as well as the contents.
    for (TByteBuffer* b : {&gVoltData, &gCurrData, &gTravelData}) TByteBuffer().swap(*b);
    for (int k = 1; k <= kBreakCount; ++k) TByteBuffer().swap(gChanData[static_cast<std::size_t>(k)]);
}

std::int32_t RawToVoltage(std::int32_t Raw)
{
    if (Raw == 0) return 0;
    // For example, 255 gives Round(260 + 3) = 263 V.
    return RoundHalfEven(Mul32(Raw, 260) / 255.0 + 3.0);
}

// 255 gives 20000 mA, and 128 gives Round(10039.2) = 10039.
std::int32_t RawToCurrent(std::int32_t Raw) { return RoundHalfEven(Mul32(Mul32(Raw, 20), 1000) / 255.0); }

bool IsContactClosed(std::int32_t Raw) { return Raw > 96; }

TTravelScale::TTravelScale()
    : byLength_(gTestParam.iResSetup == 0),
      length_(gTestParam.iTestResLength),
      distance_(gTestParam.iTestResDistance)
{
    // Scaling by length needs no stroke measurement, so factor_ stays 0.
    if (byLength_) return;
    const std::int32_t n = SampleCount();
    const float a = TravelMean5(0);
    const float b = TravelMean5(n - 18);
    // Only the two means are singles: their difference and the scaling are taken in extended precision.
    const long double stroke = std::fabs(static_cast<long double>(b) - a);
    // factor_ is distance_ / s, so operator() in effect yields delta x distance_ / stroke, and a
    // full stroke converts to distance_.
    const float s = static_cast<float>(stroke * distance_ * 10 / 40950.0L);
    factor_ = s == 0.0f ? 0.0f : static_cast<float>(distance_ / static_cast<long double>(s));
}

std::int32_t TTravelScale::operator()(std::int32_t RawDelta) const
{
    const std::int32_t delta = static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(RawDelta), INT32_MAX));
    // For example, length 100 and delta 2048 give Round(2048000 / 4095) = 500, i.e. 50.0 mm.
    if (byLength_) return RoundHalfEven(Mul32(Mul32(delta, length_), 10) / 4095.0L);
    const float scaled = static_cast<float>(Mul32(Mul32(delta, distance_), 10) / 40950.0L);
    // For example, with stroke 2000, distance_ 500 and delta 1000, scaled is 122.1 and factor_ is
    // 2.0475, giving 250.
    return RoundHalfEven(static_cast<float>(scaled * factor_));
}

std::int32_t RawToTravel(std::int32_t RawDelta) { return TTravelScale()(RawDelta); }

std::int32_t ResistanceToRaw(std::int32_t Ohm)
{
    if (Ohm == 0) return 0;
    const bool low = gTestParam.iTouchVoltageType == 0;
    // At 25 V, 250 ohm gives 63750 / 500 = 127 and 1000 ohm gives 63750 / 1250 = 51.
    const std::int64_t divisor = static_cast<std::int64_t>(Ohm) + (low ? 250 : 500);
    if (divisor == 0) return 0;
    return static_cast<std::int32_t>((low ? 63750 : 127500) / divisor);
}

std::int32_t RawToResistance(std::int32_t Raw)
{
    if (Raw == 0) return 0;
    // The inverse uses integer division, so raw 127 gives 501 - 250 = 251 ohm rather than 250.
    if (gTestParam.iTouchVoltageType == 0) return 63750 / Raw - 250;
    return 127500 / Raw - 500;
}

double Slope(std::int32_t I, std::int32_t J, double A, double B)
{
    if (I == J) return 0.0;
    return (B - A) / (static_cast<double>(I) - J);
}

double InterpolatedTravel(std::int32_t Index)
{
    if (Index % 10 == 0) return TravelSample(Index);
    // For example, Index 23 lies between samples 20 and 30. With values 100 and 130 there, the
    // result is 100 + 3 x 3 = 109.
    const std::int32_t lo = Index / 10 * 10;
    const std::int32_t hi = lo + 10;
    const double a = TravelSample(lo);
    const double b = TravelSample(hi);
    return a + (a - b) / (lo - hi) * (static_cast<double>(Index) - lo);
}

double MarkerLeftEnd(std::int32_t& OutIndex, std::int32_t Index, bool Rising, double Value)
{
    OutIndex = Index - 10;
    return Rising ? Value - 10 : Value + 10;
}

double MarkerRightEnd(std::int32_t& OutIndex, std::int32_t Index, bool Rising, double Value)
{
    OutIndex = Index + 10;
    return Rising ? Value + 10 : Value - 10;
}

std::int32_t SpeedCurveSign()
{
    const auto op = gTestParam.iOperateMode;
    return op == 1 || op == 3 || op == 4 ? -1 : 1;
}

std::int32_t SpeedWindowDelta(std::int32_t Index, std::int32_t Sign)
{
    return (TravelSample(Index + 100) - TravelSample(Index)) * Sign;
}

std::int32_t SpeedCurveValue(std::int32_t Index, std::int32_t Sign)
{
    // With N = 1000, Index 889 still looks ahead (989 <= 989); from 890 on, the window looks back.
    if (static_cast<std::int64_t>(Index) + 100 <= static_cast<std::int64_t>(SampleCount()) - 11)
        return SpeedWindowDelta(Index, Sign);
    return (TravelSample(Index) - TravelSample(Index - 100)) * Sign;
}

std::int32_t TravelReferenceBreak()
{
    const std::int32_t k = gTestParam.iM3TestEntry + 1;
    // iM3TestEntry 12 gives 13, which is past the last break, hence 0.
    return k <= kBreakCount ? k : 0;
}
