#pragma once
// Files each chunk the serial line delivers according to the reply the program awaits. A requester
// arms the reply (ArmReceiveState) before or right after writing its command and waits in DelayMs steps
// until gWaitReply drops; the main window's receive handler forwards every chunk to FileReceivedChunk.

#include <cstddef>
#include <cstdint>

// Values of gRxState. Contact states 3..14 are breaks A1..C4 (state - 2 = break number).
enum TRxState : std::uint8_t {
    rsVoltage = 0,
    rsCurrent = 1,
    rsTravel = 2,
    rsContactA1 = 3,
    rsContactA2 = 4,
    rsContactA3 = 5,
    rsContactA4 = 6,
    rsContactB1 = 7,
    rsContactB2 = 8,
    rsContactB3 = 9,
    rsContactB4 = 10,
    rsContactC1 = 11,
    rsContactC2 = 12,
    rsContactC3 = 13,
    rsContactC4 = 14,
    rsBreakState = 16,
    rsLifeProgress = 17,
    rsLowVoltProgress = 18,
    rsTouchCalib = 19,
    rsContrast = 20,
    rsVoltageCalib = 21,
    rsSwitchSlot = 22,
    rsRecordHeader = 24,
    rsRecordCurrent = 25,
    rsRecordVoltage = 26,
    rsRecordTravel = 27,
    rsTestDone = 28,
    rsEndAck = 29,
};

constexpr std::size_t kBreakStateReplySize = 5;
constexpr std::int32_t kRecordHeaderSize = 3192;

// gRxCount := 0, gRxState := state, gWaitReply := 1.
void ArmReceiveState(std::uint8_t state);

// Files one received chunk into the shared state (main thread only). Whatever the bytes, nothing is
// written outside the destination buffer and nothing beyond the expected length is kept.
void FileReceivedChunk(const std::uint8_t* buffer, std::size_t length);

// Break k = 1..12 of the last break-state reply is closed. Only a whole 5-byte reply counts.
bool BreakClosed(int k);
