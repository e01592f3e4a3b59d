#pragma once
// Command frames to the instrument: code, data count L, L data bytes (16-bit values high byte first),
// and the 8-bit sum of everything before it. Bulk replies keep the code first and the sum last but
// carry no count; their length follows from the test time (ReceiveStateMachine.h).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "core/UDataCenter.h"

// Command codes. The receive state each one arms and the message shown when its write fails belong to
// the conversation that sends it.
enum TCommand : std::uint8_t {
    cmdSetParams = 0x14,         // the 74-byte parameter frame (BuildParamFrame)
    cmdGetBreakState = 0x70,     // reply 'q' 02 b2 b3 cs
    cmdSourcePower = 0x1E,       // data: 1 on, 0 off
    cmdStartTest = 0x60,
    cmdStopLowVoltRun = 0x61,
    cmdStopLifeRun = 0x52,
    cmdGetVoltage = 0x46,        // 'F'
    cmdGetCurrent = 0x48,        // 'H'
    cmdGetTravel = 0x4A,         // 'J'
    cmdGetContact = 0x44,        // 'D', data: channel kk
    cmdEndTest = 0x93,
    cmdCalibrateVoltage = 0x90,
    cmdGetTouchCalib = 0x11,
    cmdGetContrast = 0x1D,
    cmdSetTouchCalib = 0x10,     // data: start X, end X, start Y, end Y
    cmdSetContrast = 0x1C,       // data: value in use, minimum, maximum
    cmdReadSwitchSlot = 0x17,    // data: slot - 1
    cmdWriteSwitchSlot = 0x16,   // the 27-byte slot frame (SwitchTypeWire.h)
    cmdReadRecordPart = 0x40,    // data: record 1..7, part 0..3
};

// A 16-bit value on the wire, high byte first; wider values keep their low 16 bits.
inline std::uint8_t HighByte(std::int32_t value) { return static_cast<std::uint8_t>(value / 256); }
inline std::uint8_t LowByte(std::int32_t value) { return static_cast<std::uint8_t>(value % 256); }

constexpr std::size_t kParamFrameSize = 74;
using TParamFrame = std::array<std::uint8_t, kParamFrameSize>;

// 8-bit sum of the first count bytes (all of them when count is larger); a count of 0 or 1 gives the
// first byte, an empty buffer 0.
std::uint8_t ByteSum(std::span<const std::uint8_t> bytes, std::size_t count);
inline std::uint8_t ByteSum(std::span<const std::uint8_t> bytes) { return ByteSum(bytes, bytes.size()); }

// Adds the frame's bytes (without its last one when excludeLast) to sum, modulo 256, and returns the
// last byte, the frame's own checksum. An empty frame returns 0 and leaves sum alone. The caller clears
// sum first; the frame is good when the returned byte equals sum.
std::uint8_t AccumulateChecksum(std::span<const std::uint8_t> frame, bool excludeLast, std::uint8_t& sum);

// code, L, data, checksum.
TByteBuffer CommandFrame(TCommand code, std::initializer_list<std::uint8_t> data = {});

// The test set-up of gTestParam as the instrument takes it.
void BuildParamFrame(TParamFrame& frame);

// Each byte as two upper-case hex digits and a blank: "14 47 ".
std::string BytesToHexText(std::span<const std::uint8_t> bytes);
