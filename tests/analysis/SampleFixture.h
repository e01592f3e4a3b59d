#pragma once
// Lays curves into the shared sample buffers exactly as live frames leave them: code byte, header bytes,
// the samples, and the byte sum of all that as the last byte. Curves are described as runs of levels,
// which keeps the test cases readable ("closed from sample 1000", "travel ramps from 200 to 3000").

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "core/UDataCenter.h"

namespace fixture {

// One level held from sample From up to the next step (or the end of the curve).
struct TStep {
    std::int32_t From;
    std::int32_t Level;
};

// N samples, level 0 before the first step.
inline std::vector<std::int32_t> Steps(std::int32_t N, std::initializer_list<TStep> steps)
{
    std::vector<std::int32_t> v(static_cast<std::size_t>(N), 0);
    for (const TStep& s : steps)
        for (std::int32_t i = s.From; i < N; ++i)
            if (i >= 0) v[static_cast<std::size_t>(i)] = s.Level;
    return v;
}

// Straight segments through the points (index ascending), held at the first value before the first
// point and at the last value after the last; N samples. Values between points are truncated toward
// the earlier point's value.
inline std::vector<std::int32_t> Polyline(std::int32_t N, std::initializer_list<TStep> points)
{
    std::vector<std::int32_t> v(static_cast<std::size_t>(N), points.size() ? points.begin()->Level : 0);
    for (auto p = points.begin(); p != points.end(); ++p) {
        const auto next = std::next(p);
        const std::int32_t to = next == points.end() ? N : next->From;
        for (std::int32_t i = std::max(p->From, 0); i < std::min(to, N); ++i) {
            const std::int64_t rise = next == points.end() ? 0 : static_cast<std::int64_t>(next->Level) - p->Level;
            const std::int64_t run = next == points.end() ? 1 : next->From - p->From;
            v[static_cast<std::size_t>(i)] = p->Level + static_cast<std::int32_t>(rise * (i - p->From) / run);
        }
    }
    return v;
}

inline void AppendSum(TByteBuffer& frame)
{
    std::uint8_t sum = 0;
    for (std::uint8_t b : frame) sum = static_cast<std::uint8_t>(sum + b);
    frame.push_back(sum);
}

// 'F' / 'H' frame: code, two header bytes, one byte per sample, sum.
inline TByteBuffer ByteFrame(std::uint8_t code, const std::vector<std::int32_t>& samples)
{
    TByteBuffer f{code, 0x00, 0x00};
    for (std::int32_t s : samples) f.push_back(static_cast<std::uint8_t>(s));
    AppendSum(f);
    return f;
}

// 'J' frame: code, two header bytes, two bytes per sample (low first), sum.
inline TByteBuffer TravelFrame(const std::vector<std::int32_t>& samples)
{
    TByteBuffer f{'J', 0x00, 0x00};
    for (std::int32_t s : samples) {
        f.push_back(static_cast<std::uint8_t>(s & 0xFF));
        f.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    AppendSum(f);
    return f;
}

// 'D' frame of break k (1..12): code, channel byte, two header bytes, one byte per sample, sum.
inline TByteBuffer ContactFrame(int k, const std::vector<std::int32_t>& samples)
{
    TByteBuffer f{'D', static_cast<std::uint8_t>(k - 1), 0x00, 0x00};
    for (std::int32_t s : samples) f.push_back(static_cast<std::uint8_t>(s));
    AppendSum(f);
    return f;
}

inline void SetVoltage(const std::vector<std::int32_t>& s) { gVoltData = ByteFrame('F', s); }
inline void SetCurrent(const std::vector<std::int32_t>& s) { gCurrData = ByteFrame('H', s); }
inline void SetTravel(const std::vector<std::int32_t>& s) { gTravelData = TravelFrame(s); }
inline void SetContact(int k, const std::vector<std::int32_t>& s)
{
    gChanData[static_cast<std::size_t>(k)] = ContactFrame(k, s);
}

// A clean shared state with a test of TestTime tenths of a second (N = TestTime x 1000) and the end
// margin the program sets for it.
inline void NewRecord(std::uint8_t TestTime)
{
    ResetSharedState();
    gTestParam.iM3TestTime = TestTime;
    gDataEndMargin = TestTime <= 5 ? 5 : 14;
}

// Display flags of the summary results (coil switch time, the five travels, both speeds), each set to
// what Pick returns.
template <typename Picker>
void SetSummaryDisplay(Picker Pick)
{
    TTestParam& p = gTestParam;
    for (std::uint8_t* flag : {&p.iSwitchTimeDisplay, &p.iAllDistanceDisplay, &p.iOpenDistanceDisplay,
                               &p.iOverDistanceDisplay, &p.iExcessDistanceDisplay, &p.iReboundDistanceDisplay,
                               &p.iSpeedDisplay, &p.iMaxSpeedDisplay})
        *flag = static_cast<std::uint8_t>(Pick());
}

inline void ShowEverySummary()
{
    SetSummaryDisplay([] { return 1; });
}

}  // namespace fixture
