/*
 * Plans the reads of one acquisition and gives each channel's buffer and error word. Channels 0 to
 * 2 are voltage, current and travel. Channels 3 onward are breaks A1 to C4, the break index being
 * the channel minus 3.
 */
#include "AcquisitionPlan.h"

#include <cstdio>

#include "link/Frames.h"

namespace {

constexpr int kFirstBreakChannel = 3;
constexpr std::uint8_t kLongTestTime = 60;  // tenths of a second; above it only one break a phase

const char* const kPhaseLetters = "ABC";

}  // namespace

std::vector<TChannelRequest> AcquisitionRequests(const TTestParam& param)
{
    std::vector<TChannelRequest> requests = {
        {0, CommandFrame(cmdGetVoltage)},
        {1, CommandFrame(cmdGetCurrent)},
        {2, CommandFrame(cmdGetTravel)},
    };
    const bool longTest = param.iM3TestTime > kLongTestTime;
    for (int channel = kFirstBreakChannel; channel < kAcquisitionChannels; ++channel) {
        const int breakIndex = channel - kFirstBreakChannel;  // 0..11 = A1..C4
        if (param.TimeDisplay(breakIndex + 1) != 1) continue;
        // A long test asks only for the first break of each phase and numbers it by phase. With
        // iM3TestTime 80, break B1 (index 4) is requested with parameter 1, while at 50 it would
        // be parameter 4.
        if (longTest && breakIndex % 4 != 0) continue;
        const auto kk = static_cast<std::uint8_t>(longTest ? breakIndex / 4 : breakIndex);
        requests.push_back({channel, CommandFrame(cmdGetContact, {kk})});
    }
    return requests;
}

TByteBuffer& ChannelBuffer(int channel)
{
    switch (channel) {
    case 0: return gVoltData;
    case 1: return gCurrData;
    case 2: return gTravelData;
    // Channel 3 maps to gChanData[1]. A channel below 0 or past the last break makes at() throw.
    default: return gChanData.at(static_cast<std::size_t>(channel - kFirstBreakChannel + 1));
    }
}

std::string ChannelErrorWord(int channel)
{
    switch (channel) {
    case 0: return "电压、";
    case 1: return "电流、";
    case 2: return "行程、";
    default: {
        const int breakIndex = channel - kFirstBreakChannel;
        std::string word;
        word += kPhaseLetters[breakIndex / 4];
        // Channel 14 gives break index 11, hence the letter C and the digit 4.
        word += static_cast<char>('1' + breakIndex % 4);
        return word + "、";
    }
    }
}

TFrameCheck CheckFrame(const TByteBuffer& frame)
{
    TFrameCheck check;
    check.received = AccumulateChecksum(frame, true, check.calculated);
    return check;
}

std::string ChecksumText(std::uint8_t calculated)
{
    char digits[3];
    // Two uppercase hex digits plus the terminator fill the buffer; 10 gives "0A".
    std::snprintf(digits, sizeof digits, "%02X", calculated);
    return std::string("校验码:") + digits;
}
