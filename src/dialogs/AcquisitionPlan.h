#pragma once
// What an acquisition fetches after a time-and-speed test: the channels by the test time and the break
// enables, the request of each, the buffer its reply fills, and the checks made on the frames that came.
// No windows here.

#include <cstdint>
#include <string>
#include <vector>

#include "core/UDataCenter.h"

// Channel index i of an acquisition: 0 coil voltage, 1 coil current, 2 travel, 3..14 breaks A1..C4.
// The receive state of a channel equals its index.
constexpr int kAcquisitionChannels = 15;

struct TChannelRequest {
    int channel = 0;      // i
    TByteBuffer command;  // 'F' 00 'F', 'H' 00 'H', 'J' 00 'J' or 'D' 01 kk cs
};

// Voltage, current and travel always; a break only when enabled, and above 6.0 s only A1, B1 and C1,
// which the instrument then numbers 0, 1, 2. In increasing channel order.
std::vector<TChannelRequest> AcquisitionRequests(const TTestParam& param);

// The buffer the reply of channel i fills.
TByteBuffer& ChannelBuffer(int channel);

// "电压、", "电流、", "行程、", "A1、" .. "C4、" (UTF-8).
std::string ChannelErrorWord(int channel);

// A received frame checked against its own last byte.
struct TFrameCheck {
    std::uint8_t calculated = 0;  // sum of every byte before the last
    std::uint8_t received = 0;    // the last byte
    bool Good() const { return calculated == received; }
};
TFrameCheck CheckFrame(const TByteBuffer& frame);

// "校验码:" and the calculated sum as two upper-case hex digits (UTF-8).
std::string ChecksumText(std::uint8_t calculated);
