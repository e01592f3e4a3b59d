#include "ReceiveStateMachine.h"

#include <algorithm>
#include <cstring>

#include "core/UDataCenter.h"

namespace {

struct TAccumulation {
    std::int32_t expected = 0;
    TByteBuffer* buffer = nullptr;
    std::size_t offset = 0;  // the record parts start at index 2, where a live frame has its samples
};

bool IsContactState(std::uint8_t state) { return state >= rsContactA1 && state <= rsContactC4; }

// Where an accumulating state's reply goes and how long it is; no buffer for other states.
TAccumulation AccumulationOf(std::uint8_t state, std::int32_t n)
{
    if (IsContactState(state)) return {n + 5, &gChanData[static_cast<std::size_t>(state - rsContactA1 + 1)], 0};
    switch (state) {
    case rsVoltage: return {n + 4, &gVoltData, 0};
    case rsCurrent: return {n + 4, &gCurrData, 0};
    case rsTravel: return {2 * n + 4, &gTravelData, 0};
    case rsBreakState: return {static_cast<std::int32_t>(kBreakStateReplySize), &gChanState, 0};
    case rsTouchCalib: return {7, &gTouchReply, 0};
    case rsContrast: return {6, &gSwitchReply, 0};
    case rsSwitchSlot: return {27, &gSwitchReply, 0};
    case rsRecordHeader: return {kRecordHeaderSize, &gRecordData, 0};
    case rsRecordCurrent: return {n + 2, &gCurrData, 2};
    case rsRecordVoltage: return {n + 2, &gVoltData, 2};
    case rsRecordTravel: return {2 * n + 2, &gTravelData, 2};
    default: return {};
    }
}

// The test that the first chunk of a reply must pass.
bool FirstChunkFits(std::uint8_t state, std::uint8_t byte0, std::uint8_t byte1)
{
    if (IsContactState(state)) {
        const int channel = state - rsContactA1;  // 0..11
        if (gTestParam.iM3TestTime <= 60) return byte0 == 'D' && byte1 == channel;
        // Long tests carry only the first break of each phase, numbered 0, 1, 2.
        if (channel % 4 != 0) return true;
        return byte0 == 'D' && byte1 == channel / 4;
    }
    switch (state) {
    case rsVoltage: return byte0 == 'F';
    case rsCurrent: return byte0 == 'H';
    case rsTravel: return byte0 == 'J';
    case rsBreakState: return byte0 == 0x71 && byte1 == 2;
    case rsTouchCalib: return byte0 == 0x11;
    case rsContrast: return byte0 == 0x1D;
    case rsSwitchSlot: return byte0 == 0x17;
    case rsRecordHeader: return byte0 == 'K';
    case rsRecordCurrent: return byte0 == 'L';
    case rsRecordVoltage: return byte0 == 'M';
    case rsRecordTravel: return byte0 == 'N';
    default: return false;
    }
}

// Counts the chunk against the expected length: returns how many of its bytes to take and where they
// start; ends the wait once the reply is complete.
std::int32_t AccountChunk(std::int32_t expected, std::size_t length, std::int32_t& old)
{
    old = gRxCount;
    std::int32_t take = static_cast<std::int32_t>(std::min<std::size_t>(length, static_cast<std::size_t>(expected)));
    if (static_cast<std::int64_t>(old) + static_cast<std::int64_t>(length) >= expected) {
        gWaitReply = 0;
        take = expected - old;
    }
    gRxCount = old + take;
    return take;
}

void Accumulate(std::uint8_t state, const std::uint8_t* buffer, std::size_t length)
{
    if (gWaitReply != 1) return;
    const TAccumulation target = AccumulationOf(state, SampleCount());
    // A count set outside the reply's range cannot come from this handler; taking nothing keeps every
    // write inside the buffer.
    if (gRxCount < 0 || gRxCount > target.expected) return;
    if (gRxCount == 0 && !FirstChunkFits(state, buffer[0], length > 1 ? buffer[1] : 0)) return;

    std::int32_t old = 0;
    const std::int32_t take = AccountChunk(target.expected, length, old);
    TByteBuffer& destination = *target.buffer;
    destination.resize(static_cast<std::size_t>(gRxCount) + target.offset);
    if (take > 0) std::memcpy(destination.data() + target.offset + old, buffer, static_cast<std::size_t>(take));
}

void TakeProgress(std::uint8_t state, const std::uint8_t* buffer, std::size_t length)
{
    // A notice too short to hold its value says nothing reliable.
    if (length < 4) return;
    const std::uint8_t code = buffer[0];
    const bool known = state == rsLifeProgress ? (code == 'P' || code == 'Q' || code == 'S')
                                               : (code == 'b' || code == 'c' || code == 'd');
    if (!known) return;
    gProgressValue = buffer[2] + 256 * buffer[3];
    gProgressCode = code;
}

void TakeOneChunkReply(std::uint8_t state, std::uint8_t byte0)
{
    if (gWaitReply != 1) return;
    switch (state) {
    case rsVoltageCalib:
        if (byte0 == 0x91 || byte0 == 0x92) {
            gWaitReply = 0;
            gCalibrationError = byte0 == 0x92 ? 1 : 0;
        }
        break;
    case rsTestDone:
        if (byte0 == 'i') {
            gTestDone = 1;
            gWaitReply = 0;
        }
        break;
    case rsEndAck:
        if (byte0 == 'i' || byte0 == 0x94) gWaitReply = 0;
        break;
    default: break;
    }
}

}  // namespace

void ArmReceiveState(std::uint8_t state)
{
    gRxCount = 0;
    gRxState = state;
    gWaitReply = 1;
}

void FileReceivedChunk(const std::uint8_t* buffer, std::size_t length)
{
    if (buffer == nullptr || length == 0) return;
    const std::uint8_t state = gRxState;
    switch (state) {
    case rsLifeProgress:
    case rsLowVoltProgress: TakeProgress(state, buffer, length); return;
    case rsVoltageCalib:
    case rsTestDone:
    case rsEndAck: TakeOneChunkReply(state, buffer[0]); return;
    default:
        if (AccumulationOf(state, 0).buffer != nullptr) Accumulate(state, buffer, length);
        return;
    }
}

bool BreakClosed(int k)
{
    if (gChanState.size() != kBreakStateReplySize || k < 1 || k > 12) return false;
    const std::uint8_t bits = gChanState[2 + static_cast<std::size_t>((k - 1) / 8)];
    return (bits >> ((k - 1) % 8)) & 1;
}
