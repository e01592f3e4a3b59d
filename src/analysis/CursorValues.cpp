/*
 * Turns pointer and cursor times in milliseconds into sample indexes: times 10, rounded half to
 * even, and capped at LastScanIndex(). It reads travel, speed, voltage, current and resistor
 * levels there as read-out texts. Travel is measured from sample 0, and speed is taken over a
 * 100-sample window.
 */
#include "CursorValues.h"

#include <cstdlib>

#include "Arithmetic.h"
#include "NumberFormat.h"
#include "SampleAccess.h"
#include "core/UDataCenter.h"

namespace {

constexpr std::int32_t kSpeedWindow = 100;  // samples: 10 ms

// Resistance text of a closing-resistor channel (ohms), empty outside iMinRes .. iMaxRes x 100 ohms.
std::string ResistorText(std::int32_t raw)
{
    // The raw level for iMaxRes x 100 is the lower bound and the level for iMinRes the upper
    // bound. A raw value outside that range gives an empty text.
    const std::int32_t lowest = ResistanceToRaw(gTestParam.iMaxRes * 100);
    const std::int32_t highest = ResistanceToRaw(gTestParam.iMinRes);
    if (raw < lowest || raw > highest) return {};
    return std::to_string(RawToResistance(raw));
}

// Graphite contacts: the raw byte spans 0 .. 20.0 milliohms.
std::string GraphiteText(std::int32_t raw) { return FormatFixed((raw * 200 / 255) / 10.0, 1); }

// Speed at sample i over the 10 ms after it; near the end of the record, where that window would run
// past the data, over the 10 ms before it.
std::string SpeedText(std::int32_t i)
{
    const std::int32_t sign = SpeedCurveSign();
    // The sum is taken in 64 bits so i + 100 cannot overflow. Example: with a last index of 5000,
    // i = 4950 uses the window 4850..4950.
    const bool ahead = static_cast<std::int64_t>(i) + kSpeedWindow <= LastScanIndex();
    const std::int32_t from = ahead ? i : i - kSpeedWindow;
    const std::int32_t delta = TravelSample(from + kSpeedWindow) - TravelSample(from);
    const std::int32_t direction = delta < 0 ? -1 : 1;
    return FormatFixed(sign * direction * RawToTravel(delta) / 100.0, 2);
}

}  // namespace

std::int32_t PointerSample(double X)
{
    // There is no lower clamp, so a negative X gives a negative index. Example: 12.25 gives 122.5,
    // which rounds to 122.
    const std::int32_t i = RoundHalfEven(static_cast<long double>(X) * 10);
    return i > LastScanIndex() ? LastScanIndex() : i;
}

TPointerValues PointerValues(double X)
{
    TPointerValues v;
    const std::int32_t i = PointerSample(X);
    const int touch = gTestParam.iTouchType;
    // For metal contacts hasResistances stays false.
    if (touch != 0) {
        v.hasResistances = true;
        for (std::size_t r = 0; r < kReadOutResistorChannels.size(); ++r) {
            const int k = kReadOutResistorChannels[r];
            if (gTestParam.TimeDisplay(k) != 1) continue;
            const std::int32_t raw = ContactSample(i, k);
            // A touch type other than 0, 1 and 2 sets hasResistances but leaves every text empty.
            if (touch == 1) v.resistances[r] = ResistorText(raw);
            if (touch == 2) v.resistances[r] = GraphiteText(raw);
        }
    }
    v.time = FormatFixed(X, 1);
    v.travel = TenthsText(RawToTravel(TravelSample(i) - TravelSample(0)));
    v.speed = SpeedText(i);
    v.voltage = std::to_string(RawToVoltage(VoltageSample(i)));
    v.current = FormatFixed(RawToCurrent(CurrentSample(i)) / 1000.0, 2);
    return v;
}

std::optional<std::int32_t> CursorSample(double T)
{
    // The test !(T >= 0) also rejects NaN. The upper limit is iM3TestTime x 100 ms.
    if (!(T >= 0) || T > gTestParam.iM3TestTime * 100.0) return std::nullopt;
    const std::int32_t i = RoundHalfEven(static_cast<long double>(T) * 10);
    return i > LastScanIndex() ? LastScanIndex() : i;
}

std::int32_t CursorTravel(std::int32_t Index) { return RawToTravel(TravelSample(Index) - TravelSample(0)); }

TCursorSpan CursorSpan(std::int32_t Index1, std::int32_t Travel1, std::int32_t Index2, std::int32_t Travel2)
{
    TCursorSpan span;
    // The differences are taken in 64 bits so that llabs cannot overflow.
    const std::int64_t samples = static_cast<std::int64_t>(Index1) - Index2;
    const std::int64_t travel = static_cast<std::int64_t>(Travel1) - Travel2;
    span.time = TenthsText(std::llabs(samples));
    span.travel = TenthsText(std::llabs(travel));
    // Travel and samples are both in tenths (mm and 0.1 ms), so their ratio is in m/s. Example:
    // 300 over 100 gives "3.000".
    if (samples != 0)
        span.averageSpeed = FormatFixed(std::abs(static_cast<double>(travel) / static_cast<double>(samples)), 3);
    return span;
}
