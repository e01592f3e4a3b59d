/*
 * Fills the result table from the acquired curves. CalculateAndShow zeroes the contact instants,
 * shows the coil values and runs the contact analysis chosen by iTouchType, which sets
 * gContactTime. It then lets the travel curve be turned the expected way, shows travel and speed
 * only for close (0) and open (1), and ends with the synchronism values. Each Show step computes
 * from the buffers and writes only its own cells.
 */
#include "ResultDisplay.h"

#include "Arithmetic.h"
#include "CoilAndSync.h"
#include "CompoundContacts.h"
#include "ContactTiming.h"
#include "GraphiteChannels.h"
#include "NumberFormat.h"
#include "ResistorChannels.h"
#include "SampleAccess.h"
#include "TResultModel.h"
#include "TravelSpeed.h"
#include "core/UDataCenter.h"

namespace {

bool Shown(std::uint8_t DisplayFlag) { return DisplayFlag == 1; }

// The maximum speed in hundredths of m/s, never below the average shown beside it.
std::int32_t MaxSpeedHundredths(float Average)
{
    // CalcMaxSpeed gives tenths of a mm per window of W samples (0.1 ms each): Mx / W m/s.
    std::int32_t hundredths = Mul32(CalcMaxSpeed(), 100 / MaxSpeedWindow());
    const double average = static_cast<double>(Average) * 100;
    // With window 100, a CalcMaxSpeed of 450 gives 450 hundredths (4.50 m/s). An average of 4.60
    // m/s then raises it to Round(460 + 1) = 461.
    if (average > hundredths) hundredths = RoundHalfEven(average + 1.0);
    return hundredths;
}

}  // namespace

void CalculateAndShow(TResultModel& Results)
{
    // Not every contact kind sets every break's instant; one left from an earlier test would reach the
    // travel reference and the synchronism.
    gContactTime.fill(0);
    ShowCoilValues(Results);
    switch (gTestParam.iTouchType) {
    case 1:
        AnalyzeResistorChannels(Results);
        break;
    case 2:
        AnalyzeAnalogChannels(Results);
        break;
    default:
        AnalyzeContactChannels(Results);
        break;
    }
    // Runs after the contact analysis and before the travel figures, so those read the curve in
    // its final direction.
    NormalizeTravelDirection();
    if (gTestParam.iOperateMode < 2) ShowTravelResults(Results);
    ShowSyncValues(Results);
}

void ShowCoilValues(TResultModel& Results)
{
    std::int32_t volts = CalcCoilVoltage();
    // A voltage below the trigger level is blanked and zeroed, so EdtTrigR is not derived from it.
    if (volts >= gTestParam.iTrigVoltage) {
        Results.SetText("EdtVoltage", FormatInt("%d", volts));
    } else {
        Results.ClearText("EdtVoltage");
        volts = 0;
    }

    std::int32_t span = 0;
    std::int32_t milliamps = CalcCoilCurrent(span);
    // iTrigCurrent counts hundreds of milliamperes, so 5 means 500 mA.
    if (milliamps >= Mul32(gTestParam.iTrigCurrent, 100)) {
        Results.SetText("EdtTrigCurrent", FormatFloat("%.2f", milliamps / 1000.0));
    } else {
        Results.ClearText("EdtTrigCurrent");
        milliamps = 0;
    }

    if (milliamps != 0 && volts != 0)
        Results.SetText("EdtTrigR", FormatInt("%d", RoundHalfEven(Mul32(volts, 1000) / static_cast<long double>(milliamps))));
    if (Shown(gTestParam.iSwitchTimeDisplay)) Results.SetText("EdtFk", TenthsText(span));
}

void ShowBreakTimes(TResultModel& Results)
{
    for (int k = 1; k <= kBreakCount; ++k) {
        const TByteBuffer& buf = gChanData[static_cast<std::size_t>(k)];
        // Every break's instant is computed, enabled or not; only the display below is filtered.
        gContactTime[static_cast<std::size_t>(k)] = FindContactChange(buf, static_cast<std::int32_t>(buf.size()));
    }
    for (int k = 1; k <= kBreakCount; ++k)
        if (Shown(gTestParam.TimeDisplay(k)))
            Results.SetText(TResultModel::ChanEdit("G", k), TenthsText(gContactTime[static_cast<std::size_t>(k)]));
}

void ShowBounceResults(TResultModel& Results)
{
    for (int k = 1; k <= kBreakCount; ++k) {
        const TByteBuffer& buf = gChanData[static_cast<std::size_t>(k)];
        std::int32_t span = 0;
        const std::int32_t count = CountBounces(buf, static_cast<std::int32_t>(buf.size()), span);
        if (!Shown(gTestParam.TimeDisplay(k))) continue;
        Results.SetText(TResultModel::ChanEdit("Ts", k), TenthsText(span));
        Results.SetText(TResultModel::ChanEdit("Tc", k), FormatInt("%d", count));
    }
}

void ShowTravelResults(TResultModel& Results)
{
    // When this returns false, the travel and speed cells are left as they were.
    if (!AnalyzeTravel()) return;
    const TTestParam& p = gTestParam;

    const std::int32_t total = p.iResSetup != 0 ? p.iTestResDistance : RawToTravel(gTravelEndAvg - gTravelStartAvg);
    // A close measures from the start to the contact point and an open from the contact point to
    // the end; the overtravel is the rest of the total.
    const std::int32_t open = p.iOperateMode == 0 ? RawToTravel(gTravelAtContact - gTravelStartAvg)
                                                  : RawToTravel(gTravelEndAvg - gTravelAtContact);
    if (Shown(p.iAllDistanceDisplay)) Results.SetText("EdtAlldistance", TenthsText(total));
    if (Shown(p.iOpenDistanceDisplay)) Results.SetText("EdtOpenDistance", TenthsText(open));
    if (Shown(p.iOverDistanceDisplay)) Results.SetText("EdtOverDistance", TenthsText(static_cast<std::int64_t>(total) - open));
    // Excess is how far the first extreme passes the end position, and rebound is how far the
    // second comes back. RawToTravel drops the sign.
    if (Shown(p.iExcessDistanceDisplay))
        Results.SetText("EdtExcessDistance", TenthsText(RawToTravel(gTravelExtreme1 - gTravelEndAvg)));
    if (Shown(p.iReboundDistanceDisplay))
        Results.SetText("EdtReboundDistance", TenthsText(RawToTravel(gTravelEndAvg - gTravelExtreme2)));

    const float average = AverageSpeed();
    if (Shown(p.iSpeedDisplay)) Results.SetText("EdtSpeed", FormatFloat("%f", average));
    if (Shown(p.iMaxSpeedDisplay)) Results.SetText("EdtMaxSpeed", FormatFloat("%.2f", MaxSpeedHundredths(average) / 100.0));
}

void ShowSyncValues(TResultModel& Results)
{
    CalcSyncTimes();
    Results.SetText("EdtAx", TenthsText(gSyncTime[0]));
    Results.SetText("EdtBx", TenthsText(gSyncTime[1]));
    Results.SetText("EdtCx", TenthsText(gSyncTime[2]));
    Results.SetText("Edt3x", TenthsText(gSyncTime[3]));
}
