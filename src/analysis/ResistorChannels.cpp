/*
 * Turns the closing-resistor curves into result cells. AnalyzeResistorChannels converts the
 * resistance settings into raw Lo/Hi levels and then dispatches on iOperateMode. Each routine
 * walks the enabled channels, finds instants with the First/Last threshold scans (0 when nothing
 * matches), and writes them as tenths of a millisecond. It also stores each break's instant in
 * gContactTime for the later travel and synchronism steps. The open-close modes hand their
 * instants to the summary routines in a TBreakInstants.
 */
#include "ResistorChannels.h"

#include <cstdlib>

#include "Arithmetic.h"
#include "ChannelScan.h"
#include "CompoundContacts.h"
#include "ContactTiming.h"
#include "NumberFormat.h"
#include "TResultModel.h"
#include "core/UDataCenter.h"

namespace {

// Resistor branches; the main contact of branch r is channel r + 2 (3, 4, 7, 8, 11, 12).
constexpr int kResistorChannels[] = {1, 2, 5, 6, 9, 10};

// Raw thresholds. Lo stays below Hi while iMaxRes x 100 exceeds iMinRes, because the raw level
// falls as resistance rises.
struct TLevels {
    std::int32_t Lo;
    std::int32_t Hi;
};

bool Enabled(int k) { return gTestParam.TimeDisplay(k) == 1; }
// True for channels 3, 4, 7, 8, 11 and 12 (k mod 4 is 3 or 0), which are the main contacts of the
// resistor pairs.
bool IsMainChannel(int k) { return k % 4 == 3 || k % 4 == 0; }
bool PairHasMainContact(int r) { return Enabled(r + 2); }

void SetTime(TResultModel& Results, const char* Column, int k, std::int64_t Tenths)
{
    Results.SetText(TResultModel::ChanEdit(Column, k), TenthsText(Tenths));
}

// The 合阻 cell of channel Ch from the insertion instant Inserted.
void ShowResistance(TResultModel& Results, int Ch, std::int32_t Inserted, TLevels L)
{
    std::int32_t r = AverageInWindow(Inserted, Ch, L.Lo, L.Hi);
    // A window with no in-range sample averages to 0 and is shown as 0 ohm.
    if (r != 0) r = RawToResistance(r);
    Results.SetText(TResultModel::ChanEdit("Tc", Ch), FormatInt("%d", r));
}

void Close(TResultModel& Results, TLevels L)
{
    for (int r : kResistorChannels) {
        if (!Enabled(r)) continue;
        const std::int32_t inserted = FindFirstInRange(r, L.Lo, L.Hi);
        std::int32_t closed = 0;
        // G of r is the insertion, and G of r + 2 is the first main-contact byte above 96 (96
        // itself counts as open). Tx is the distance from the last resistor-only sample to that
        // closing.
        if (PairHasMainContact(r)) {
            SetTime(Results, "G", r, inserted);
            closed = FindFirstAbove(r + 2, 96);
            gContactTime[static_cast<std::size_t>(r)] = closed;
            const std::int32_t lastAlone = FindLastInRange(r, L.Lo, L.Hi);
            SetTime(Results, "Tx", r, std::llabs(static_cast<std::int64_t>(lastAlone) - closed));
            SetTime(Results, "G", r + 2, closed);
        } else {
            // Without a main contact, the break closes at the first sample from the insertion on
            // that is at or above Hi, where the resistor is bypassed.
            closed = FindFirstAtLeast(inserted, r, L.Hi);
            gContactTime[static_cast<std::size_t>(r)] = closed;
            SetTime(Results, "G", r, closed);
        }
        // Pre-insertion time. For example, inserted at 1200 and closed at 1284 gives 84, shown as
        // 8.4 ms.
        SetTime(Results, "Ts", r, static_cast<std::int64_t>(closed) - inserted);
        ShowResistance(Results, r, inserted, L);
    }
}

void Open(TResultModel& Results, TLevels L)
{
    for (int r : kResistorChannels) {
        if (!Enabled(r)) continue;
        const std::int32_t branchOpen = FindFirstBelow(0, r, L.Lo);
        std::int32_t mainOpen = 0;
        if (PairHasMainContact(r)) {
            SetTime(Results, "G", r, branchOpen);
            mainOpen = GetBreakChangeIndex(static_cast<std::uint8_t>(r + 2));
            SetTime(Results, "G", r + 2, mainOpen);
        } else {
            // The main contact opens where the resistor starts to conduct alone.
            mainOpen = FindFirstInRangeFrom(0, r, L.Lo, L.Hi);
            SetTime(Results, "G", r, mainOpen);
        }
        // The break's instant is the main opening in either case; Tx below is its distance from
        // the branch opening.
        gContactTime[static_cast<std::size_t>(r)] = mainOpen;
        SetTime(Results, "Tx", r, std::llabs(static_cast<std::int64_t>(mainOpen) - branchOpen));
    }
}

void CloseOpen(TResultModel& Results, TLevels L)
{
    TBreakInstants t;
    for (int k = 1; k <= kBreakCount; ++k) {
        if (!Enabled(k)) continue;
        const auto kk = static_cast<std::size_t>(k);
        // Close-open handles every enabled break, main contacts included: a is the closing, b the
        // last closed sample, and Jd the distance between them.
        if (IsMainChannel(k)) {
            // Here a sample of exactly 96 counts as closed.
            t.a[kk] = FindFirstAtLeast(0, k, 96);
            t.b[kk] = FindLastAbove(k, 96);
            // Stored under the resistor channel, so channel 7 fills gContactTime[5]. A resistor
            // branch that has a main contact stores nothing itself.
            gContactTime[kk - 2] = t.a[kk];
        } else {
            const std::int32_t inserted = FindFirstInRange(k, L.Lo, L.Hi);
            if (PairHasMainContact(k)) {
                t.a[kk] = inserted;
                t.b[kk] = FindLastInRange(k, L.Lo, L.Hi);
            } else {
                t.a[kk] = FindFirstAtLeast(inserted, k, L.Hi);
                t.b[kk] = FindLastAtLeast(k, L.Hi);
                gContactTime[kk] = t.a[kk];
            }
            ShowResistance(Results, k, inserted, L);
        }
        SetTime(Results, "G", k, t.a[kk]);
        SetTime(Results, "Jd", k, std::llabs(static_cast<std::int64_t>(t.b[kk]) - t.a[kk]));
    }
    ShowCloseOpenSummary(Results, t);
}

// First opening (below LoLevel) and the reclosing after it (at or above HiLevel) of every enabled
// channel; with FinalOpen also the last sample at or above HiLevel.
TBreakInstants OpenThenClose(TResultModel& Results, TLevels L, bool FinalOpen)
{
    TBreakInstants t;
    for (int k = 1; k <= kBreakCount; ++k) {
        if (!Enabled(k)) continue;
        const auto kk = static_cast<std::size_t>(k);
        // The reclosing is searched for only after the first sample below Lo.
        const std::int32_t opened = ScanFirst(k, 0, [L](std::int32_t s) { return s < L.Lo; });
        if (opened != kNotFound) {
            t.a[kk] = opened;
            t.b[kk] = OrZero(ScanFirst(k, opened + 1, [L](std::int32_t s) { return s >= L.Hi; }));
        }
        // A channel that never opens keeps t's initial a and b.
        gContactTime[kk] = t.a[kk];
        SetTime(Results, "G", k, t.a[kk]);
        if (FinalOpen) {
            t.c[kk] = OrZero(ScanLast(k, [L](std::int32_t s) { return s >= L.Hi; }));
            // Jd keeps its sign here: the last closed sample minus the reclosing.
            SetTime(Results, "Jd", k, static_cast<std::int64_t>(t.c[kk]) - t.b[kk]);
        }
    }
    return t;
}

template <typename Condition>
std::int32_t First(std::int32_t Start, std::int32_t Ch, Condition Met)
{
    return OrZero(ScanFirst(Ch, Start, Met));
}

template <typename Condition>
std::int32_t Last(std::int32_t Ch, Condition Met)
{
    return OrZero(ScanLast(Ch, Met));
}

}  // namespace

void AnalyzeResistorChannels(TResultModel& Results)
{
    // At 25 V (iTouchVoltageType 0), iMaxRes 10 gives raw 63750 / 1250 = 51 and iMinRes 250 gives
    // 63750 / 500 = 127, so 51 < s < 127 is resistor-only.
    const TLevels levels{ResistanceToRaw(gTestParam.iMaxRes * 100), ResistanceToRaw(gTestParam.iMinRes)};
    // 0 is close, 1 open, 2 close-open and 3 open-close. Any other value is open-close-open, which
    // also finds the final opening.
    switch (gTestParam.iOperateMode) {
    case 0:
        Close(Results, levels);
        break;
    case 1:
        Open(Results, levels);
        break;
    case 2:
        CloseOpen(Results, levels);
        break;
    case 3:
        ShowOpenCloseSummary(Results, OpenThenClose(Results, levels, false));
        break;
    default:
        ShowOpenCloseOpenSummary(Results, OpenThenClose(Results, levels, true), LatestResistanceAfterDelay);
        break;
    }
}

std::int32_t FindFirstInRange(std::int32_t Ch, std::int32_t Lo, std::int32_t Hi)
{
    return FindFirstInRangeFrom(0, Ch, Lo, Hi);
}

std::int32_t FindFirstInRangeFrom(std::int32_t Start, std::int32_t Ch, std::int32_t Lo, std::int32_t Hi)
{
    // Both bounds are strict: a sample equal to Lo or Hi is not in range.
    return First(Start, Ch, [Lo, Hi](std::int32_t s) { return Lo < s && s < Hi; });
}

std::int32_t FindLastInRange(std::int32_t Ch, std::int32_t Lo, std::int32_t Hi)
{
    return Last(Ch, [Lo, Hi](std::int32_t s) { return Lo < s && s < Hi; });
}

std::int32_t FindFirstAtLeast(std::int32_t Start, std::int32_t Ch, std::int32_t Thr)
{
    return First(Start, Ch, [Thr](std::int32_t s) { return s >= Thr; });
}

std::int32_t FindLastAtLeast(std::int32_t Ch, std::int32_t Thr)
{
    return Last(Ch, [Thr](std::int32_t s) { return s >= Thr; });
}

std::int32_t FindFirstAbove(std::int32_t Ch, std::int32_t Thr)
{
    return First(0, Ch, [Thr](std::int32_t s) { return s > Thr; });
}

std::int32_t FindLastAbove(std::int32_t Ch, std::int32_t Thr)
{
    return Last(Ch, [Thr](std::int32_t s) { return s > Thr; });
}

std::int32_t FindFirstBelow(std::int32_t Start, std::int32_t Ch, std::int32_t Thr)
{
    return First(Start, Ch, [Thr](std::int32_t s) { return s < Thr; });
}

std::int32_t AverageInWindow(std::int32_t Start, std::int32_t Ch, std::int32_t Lo, std::int32_t Hi)
{
    std::int64_t sum = 0;
    std::int32_t count = 0;
    // Covers 401 samples, 5 to 45 ms after Start. The 64-bit index keeps Start + 450 from
    // overflowing.
    for (std::int64_t i = static_cast<std::int64_t>(Start) + 50; i <= static_cast<std::int64_t>(Start) + 450; ++i) {
        const std::int32_t s = i > INT32_MAX ? 0 : ContactSample(static_cast<std::int32_t>(i), Ch);
        if (Lo < s && s < Hi) {
            sum += s;
            ++count;
        }
    }
    // For example, in-range samples 100 and 101 average 100.5, which rounds to 100.
    return count == 0 ? 0 : RoundHalfEven(static_cast<long double>(sum) / count);
}
