/*
 * Runs the contact analysis for the mode in iOperateMode. Close and open go to the break-time and
 * bounce displays. The compound operations find per-break instants on channels 1..12, write them
 * into gContactTime and the "G"/"Jd" cells, and keep them in a TBreakInstants. The summary
 * functions reduce those arrays over the enabled breaks with OverEnabled, taking the latest or
 * earliest instant, and write the differences as tenths, that is milliseconds of 0.1 ms samples.
 * Open-close-open also asks for the second open command according to iHFSetup.
 */
#include "CompoundContacts.h"

#include <algorithm>

#include "Arithmetic.h"
#include "ChannelScan.h"
#include "ContactTiming.h"
#include "NumberFormat.h"
#include "ResultDisplay.h"
#include "TResultModel.h"
#include "core/UDataCenter.h"

namespace {

bool Enabled(int k) { return gTestParam.TimeDisplay(k) == 1; }

// A sample of exactly 96 is neither Closed nor Open, so the scans pass over it.
bool Closed(std::int32_t s) { return s > 96; }
bool Open(std::int32_t s) { return s < 96; }

// Largest and smallest of Values[k] over the enabled breaks; 0 and 0 when none is enabled.
struct TExtremes {
    std::int32_t Max = 0;
    std::int32_t Min = 0;
};

// Disabled breaks are skipped. With no break enabled, both extremes stay 0 and every summary
// difference reads 0.
TExtremes OverEnabled(const std::array<std::int32_t, kBreakCount + 1>& Values)
{
    TExtremes e;
    bool any = false;
    for (int k = 1; k <= kBreakCount; ++k) {
        if (!Enabled(k)) continue;
        const std::int32_t v = Values[static_cast<std::size_t>(k)];
        e.Max = any ? std::max(e.Max, v) : v;
        e.Min = any ? std::min(e.Min, v) : v;
        any = true;
    }
    return e;
}

void SetCell(TResultModel& Results, const char* Column, int k, std::int64_t Tenths)
{
    Results.SetText(TResultModel::ChanEdit(Column, k), TenthsText(Tenths));
}

void CloseOpen(TResultModel& Results)
{
    TBreakInstants t;
    for (int k = 1; k <= kBreakCount; ++k) {
        if (!Enabled(k)) continue;
        // a is the first closed sample. b is one past the last closed sample, found by scanning
        // back from the end. Example: a = 300 and b = 850 show Jd "55.0".
        const std::int32_t a = FindContactFrom(k, true);
        const std::int32_t b = FindContactBack(k, true);
        t.a[static_cast<std::size_t>(k)] = a;
        t.b[static_cast<std::size_t>(k)] = b;
        // The close instant goes to gContactTime, which CalcSyncTimes reads.
        gContactTime[static_cast<std::size_t>(k)] = a;
        SetCell(Results, "G", k, a);
        SetCell(Results, "Jd", k, static_cast<std::int64_t>(b) - a);
    }
    ShowCloseOpenSummary(Results, t);
}

// First opening and the reclosing after it, for every enabled break; with FinalOpen also the last closed
// sample before the final opening.
TBreakInstants OpenThenClose(TResultModel& Results, bool FinalOpen)
{
    TBreakInstants t;
    for (int k = 1; k <= kBreakCount; ++k) {
        if (!Enabled(k)) continue;
        const auto kk = static_cast<std::size_t>(k);
        // The reclose is searched from the opening sample onward. Whichever instant is not found
        // stays 0.
        const std::int32_t opened = ScanFirst(k, 0, Open);
        if (opened != kNotFound) {
            t.a[kk] = opened;
            SetCell(Results, "G", k, opened);
            t.b[kk] = OrZero(ScanFirst(k, opened, Closed));
        }
        // This is written even when no opening was found, in which case it is 0.
        gContactTime[kk] = t.a[kk];
        // c is the last closed sample anywhere in the record, or 0 if there is none.
        if (FinalOpen) t.c[kk] = OrZero(ScanLast(k, Closed));
    }
    return t;
}

}  // namespace

void AnalyzeContactChannels(TResultModel& Results)
{
    // Mode 0 is close, 1 open, 2 close-open, 3 open-close; every other value is analysed as
    // open-close-open.
    switch (gTestParam.iOperateMode) {
    case 0:
    case 1:
        ShowBreakTimes(Results);
        ShowBounceResults(Results);
        break;
    case 2:
        CloseOpen(Results);
        break;
    case 3:
        ShowOpenCloseSummary(Results, OpenThenClose(Results, false));
        break;
    default: {
        const TBreakInstants t = OpenThenClose(Results, true);
        // Jd here is c - b, how long each break stays closed between reclosing and the final
        // opening.
        for (int k = 1; k <= kBreakCount; ++k)
            if (Enabled(k))
                SetCell(Results, "Jd", k, static_cast<std::int64_t>(t.c[static_cast<std::size_t>(k)]) - t.b[static_cast<std::size_t>(k)]);
        // LatestContactAfterDelay serves as the second open command when iHFSetup is 0.
        ShowOpenCloseOpenSummary(Results, t, LatestContactAfterDelay);
        break;
    }
    }
}

void ShowCloseOpenSummary(TResultModel& Results, const TBreakInstants& Instants)
{
    // Example: a last close at 420 and a last open at 900 show "48.0".
    const std::int64_t lastClose = OverEnabled(Instants.a).Max;
    const std::int64_t lastOpen = OverEnabled(Instants.b).Max;
    Results.SetText("EdtJDTime", TenthsText(lastOpen - lastClose));
}

void ShowOpenCloseSummary(TResultModel& Results, const TBreakInstants& Instants)
{
    const std::int64_t lastOpen = OverEnabled(Instants.a).Max;
    const TExtremes reclose = OverEnabled(Instants.b);
    // WLTime runs from the last opening to the earliest reclose, and Fh to the latest reclose. cH
    // is the latest reclose as an absolute time.
    Results.SetText("EdtWLTime", TenthsText(reclose.Min - lastOpen));
    Results.SetText("EdtFh", TenthsText(reclose.Max - lastOpen));
    Results.SetText("EdtcH", TenthsText(reclose.Max));
}

void ShowOpenCloseOpenSummary(TResultModel& Results, const TBreakInstants& Instants,
                              std::int32_t (*SecondOpenCommand)())
{
    const std::int64_t firstOpen = OverEnabled(Instants.a).Max;
    const TExtremes reclose = OverEnabled(Instants.b);
    const std::int64_t finalOpen = OverEnabled(Instants.c).Max;
    // This is the same iOpenCloseDelay x 10 sample index at which FirstAfterDelay starts its
    // scans.
    const std::int64_t closeCommand = Mul32(gTestParam.iOpenCloseDelay, 10);

    // For any other iHFSetup the value stays empty and EdtZFTime keeps its text.
    std::optional<std::int64_t> secondOpen;
    switch (gTestParam.iHFSetup) {
    case 0:  // when the breaks have reclosed
        secondOpen = SecondOpenCommand();
        break;
    case 1:  // when the auxiliary switch has cut the coil current
        secondOpen = LatestCurrentDropAfterDelay();
        break;
    case 2:  // a fixed delay after the close command
        secondOpen = Mul32(Add32(gTestParam.iCloseOpenDelay, gTestParam.iOpenCloseDelay), 10);
        break;
    default:
        break;
    }

    Results.SetText("EdtWLTime", TenthsText(reclose.Min - firstOpen));
    Results.SetText("EdtFh", TenthsText(reclose.Max - firstOpen));
    Results.SetText("EdtcH", TenthsText(reclose.Max));
    Results.SetText("EdtCFTime", TenthsText(firstOpen));
    Results.SetText("EdtJDTime", TenthsText(finalOpen - reclose.Max));
    Results.SetText("EdtHZTime", TenthsText(reclose.Max - closeCommand));
    if (secondOpen) Results.SetText("EdtZFTime", TenthsText(finalOpen - *secondOpen));
}
