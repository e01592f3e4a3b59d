#pragma once
// The line protocol as the instrument sees it: the commands it takes and the shape of its replies.
// Written down here on its own, apart from the program's link code, so that a fault in either side
// shows against the other.
//
// Every command is code, data count L, L data bytes (16-bit values high byte first) and the 8-bit sum
// of all bytes before it. Short replies have the same shape; bulk replies (sample channels, record
// parts) carry no count: code, the bytes, the sum.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using TSimBytes = std::vector<std::uint8_t>;

namespace sim {

enum TCode : std::uint8_t {
    kSetParams = 0x14,          // 71 bytes of test set-up
    kGetBreakState = 0x70,      // reply 'q' 02 b2 b3 sum
    kSourcePower = 0x1E,        // 1 on, 0 off
    kStartTest = 0x60,
    kStopLowVoltRun = 0x61,
    kStopLifeRun = 0x52,
    kGetVoltage = 'F',
    kGetCurrent = 'H',
    kGetTravel = 'J',
    kGetContact = 'D',          // channel 0..11 (0..2 = A1, B1, C1 in a test longer than 6.0 s)
    kEndTest = 0x93,            // reply 0x94
    kCalibrateVoltage = 0x90,   // reply 0x91 done, 0x92 failed
    kGetTouchCalib = 0x11,
    kGetContrast = 0x1D,
    kSetTouchCalib = 0x10,      // start X, end X, start Y, end Y
    kSetContrast = 0x1C,        // value in use, minimum, maximum
    kReadSwitchSlot = 0x17,     // slot index 0..39; the reply has the code and layout of a write
    kWriteSwitchSlot = 0x16,    // slot index, 1 store / 0 delete, 12 name codes, 10 parameter bytes
    kReadRecordPart = 0x40,     // record 1..7, part 0..3
};

inline constexpr std::size_t kParamFrameSize = 74;
inline constexpr std::size_t kSlotFrameSize = 27;

// Replies and notices.
inline constexpr std::uint8_t kBreakStateReply = 'q';
inline constexpr std::uint8_t kTestDoneMark = 'i';
inline constexpr std::uint8_t kEndAck = 0x94;
inline constexpr std::uint8_t kCalibrationDone = 0x91;
inline constexpr std::uint8_t kCalibrationFailed = 0x92;
// Progress notices: code, a spare byte, value low and high byte, a spare byte.
inline constexpr std::uint8_t kLifeRunning = 'P', kLifeFinished = 'Q', kLifeStopped = 'S';
inline constexpr std::uint8_t kLowVoltRunning = 'c', kLowVoltFinished = 'd', kLowVoltStopped = 'b';

std::uint8_t Sum(std::span<const std::uint8_t> bytes);

// code, count, data, sum.
TSimBytes ShortFrame(std::uint8_t code, std::initializer_list<std::uint8_t> data = {});

// Appends the sum of everything in frame.
void AppendSum(TSimBytes& frame);

// "14 47 00 " for a log line.
std::string HexText(std::span<const std::uint8_t> bytes);

}  // namespace sim
