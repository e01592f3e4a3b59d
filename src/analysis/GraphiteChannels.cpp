#include "GraphiteChannels.h"

#include "ChannelScan.h"
#include "NumberFormat.h"
#include "TResultModel.h"
#include "core/UDataCenter.h"

void AnalyzeAnalogChannels(TResultModel& Results)
{
    const auto op = gTestParam.iOperateMode;
    if (op > 1) return;
    const std::uint32_t minLevel = gTestParam.iMinCRes * 255u / 200u;
    const std::uint32_t maxLevel = gTestParam.iMaxCRes * 255u / 20u;
    auto aboveMin = [minLevel](std::int32_t s) { return static_cast<std::uint32_t>(s) > minLevel; };
    auto belowMax = [maxLevel](std::int32_t s) { return static_cast<std::uint32_t>(s) < maxLevel; };

    for (int k : {1, 2, 5, 6, 9, 10}) {
        if (gTestParam.TimeDisplay(k) != 1) continue;
        // Close: fully closed after the last sample above the minimum; first touch where the resistance
        // first falls below the maximum. Open: the mirror.
        const std::int32_t time = OrZero(op == 0 ? ScanLast(k, aboveMin) : ScanFirst(k, 0, aboveMin));
        const std::int32_t touch = OrZero(op == 0 ? ScanFirst(k, 0, belowMax) : ScanLast(k, belowMax));
        gContactTime[static_cast<std::size_t>(k)] = time;
        Results.SetText(TResultModel::ChanEdit("G", k), TenthsText(time));
        Results.SetText(TResultModel::ChanEdit("Ts", k), TenthsText(touch));
    }
}
