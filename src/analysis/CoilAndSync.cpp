/*
 * Works out the coil voltage and coil current from the voltage and current channels, and the
 * spread of contact instants from gContactTime. The coil values scan samples 0 .. LastScanIndex()
 * for the first crossing of a trigger level. They then average twelve samples through TrimTwelve,
 * which drops one largest and one smallest sample. CalcSyncTimes reads gContactTime as the contact
 * analyses leave it and writes all four entries of gSyncTime.
 */
#include "CoilAndSync.h"

#include <algorithm>

#include "Arithmetic.h"
#include "SampleAccess.h"
#include "core/UDataCenter.h"

namespace {

// Sum of twelve samples from First less their largest and smallest, and those two.
struct TTrimmed {
    std::int32_t Sum = 0;
    std::int32_t Max = 0;
    std::int32_t Min = 0;
};

template <typename Sample>
TTrimmed TrimTwelve(std::int32_t First, Sample Read)
{
    TTrimmed t;
    // Max and Min start from the first sample, so they hold real values even when every sample is
    // negative. Example: ten 5s, one 9 and one 1 give a sum of 60 and a trimmed Sum of 50, a mean
    // of 5.
    t.Max = t.Min = Read(First);
    std::int32_t sum = 0;
    for (std::int32_t i = First; i < First + 12; ++i) {
        const std::int32_t s = Read(i);
        sum += s;
        t.Max = std::max(t.Max, s);
        t.Min = std::min(t.Min, s);
    }
    // Only one copy of the largest and one of the smallest is removed, so twelve 7s give 84 - 7 -
    // 7 = 70.
    t.Sum = sum - t.Max - t.Min;
    return t;
}

// Within each phase group 4p+1 .. 4p+4, this selects the third and fourth breaks: 3, 4, 7, 8, 11
// and 12.
bool IsMainContactOfResistor(int k) { return k % 4 == 3 || k % 4 == 0; }

bool TakesPartInSync(int k)
{
    if (gTestParam.TimeDisplay(k) != 1) return false;
    return !(gTestParam.iTouchType == 1 && IsMainContactOfResistor(k));
}

}  // namespace

std::int32_t CalcCoilVoltage()
{
    const std::int32_t last = LastScanIndex();
    // If the voltage never exceeds iTrigVoltage, t stays 0 and the window starts at sample 10.
    std::int32_t t = 0;
    for (std::int32_t i = 0; i <= last; ++i) {
        if (RawToVoltage(VoltageSample(i)) > gTestParam.iTrigVoltage) {
            t = i;
            break;
        }
    }
    // Samples t+10 .. t+21 are used.
    const TTrimmed v = TrimTwelve(t + 10, VoltageSample);
    // Example: Max 90 and Min 40 fail the check because 90 > 80, so the result is 0.
    if (v.Max > 2 * v.Min || v.Sum == 0) return 0;
    return Mul32(v.Sum, 260) / 2550 + 3;
}

std::int32_t CalcCoilCurrent(std::int32_t& Span)
{
    const std::int32_t last = LastScanIndex();
    // The comparison is strictly greater, so the earliest of several equal peaks is kept.
    std::int32_t peak = CurrentSample(0), peakIndex = 0;
    for (std::int32_t i = 1; i <= last; ++i) {
        const std::int32_t s = CurrentSample(i);
        if (s > peak) {
            peak = s;
            peakIndex = i;
        }
    }

    const std::int32_t trigger = Mul32(gTestParam.iTrigCurrent, 100);
    std::int32_t start = -1, stop = 0;
    for (std::int32_t i = 0; i <= last && start < 0; ++i)
        if (RawToCurrent(CurrentSample(i)) > trigger) start = i;
    if (start >= 0) {
        // A sample equal to the trigger does not end the span; stop must drop strictly below it.
        for (std::int32_t j = start + 1; j <= last; ++j) {
            if (RawToCurrent(CurrentSample(j)) < trigger) {
                stop = j;
                break;
            }
        }
    }
    // A current that never rises above the trigger or never falls back has no span to show.
    Span = start >= 0 && stop > 0 ? stop - start : 0;

    // If the current never falls back, stop is 0 and stop - 50 = -50 is at most any peakIndex, so
    // the raw peak is returned.
    if (peakIndex <= 20 || stop - 50 <= peakIndex) return RawToCurrent(peak);
    const TTrimmed c = TrimTwelve(peakIndex + 1, CurrentSample);
    return RoundHalfEven(Mul32(Mul32(c.Sum, 20), 1000) / 2550.0L);
}

void CalcSyncTimes()
{
    // Phases with no participating break read 0.
    gSyncTime.fill(0);
    const auto op = gTestParam.iOperateMode;
    // A phase with no participating break keeps 0 here, and that 0 enters the spread in
    // gSyncTime[3].
    std::array<std::int32_t, 3> phaseTime{};
    for (int p = 0; p < 3; ++p) {
        bool any = false;
        std::int32_t max = 0, min = 0;
        // Phase A covers breaks 1..4, B covers 5..8 and C covers 9..12.
        for (int k = 4 * p + 1; k <= 4 * p + 4; ++k) {
            if (!TakesPartInSync(k)) continue;
            const std::int32_t t = gContactTime[static_cast<std::size_t>(k)];
            max = any ? std::max(max, t) : t;
            min = any ? std::min(min, t) : t;
            any = true;
        }
        if (!any) continue;
        gSyncTime[static_cast<std::size_t>(p)] = max - min;
        // A phase closes with its last break and opens with its first, unless that one reads 0
        // (a break that did not move).
        if (op == 0 || op == 2) phaseTime[static_cast<std::size_t>(p)] = max;
        else if (op == 1 || op == 3 || op == 4) phaseTime[static_cast<std::size_t>(p)] = min == 0 ? max : min;
    }
    // Example: phase times 420, 433 and 427 give gSyncTime[3] = 13.
    const auto [lo, hi] = std::minmax_element(phaseTime.begin(), phaseTime.end());
    gSyncTime[3] = *hi - *lo;
}
