/*
 * Drives the receive state machine that sorts the instrument's reply chunks: ArmReceiveState
 * selects what is awaited and FileReceivedChunk feeds each chunk in. Accumulating states check the
 * first bytes of the first chunk, append chunks to their buffer up to the expected length, count
 * them in gRxCount and clear gWaitReply once the reply is whole. Progress states record a notice's
 * code and value in gProgressCode and gProgressValue, and one-chunk states end the wait on
 * particular codes only. All of this is global state, reset around each test, and most lengths
 * derive from N = iM3TestTime * 1000.
 */
#include "link/ReceiveStateMachine.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/UDataCenter.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

void Feed(const Bytes& chunk) { FileReceivedChunk(chunk.data(), chunk.size()); }

Bytes Chunk(std::size_t length, std::uint8_t first, std::uint8_t fill = 0x55)
{
    Bytes chunk(length, fill);
    if (length > 0) chunk[0] = first;
    return chunk;
}

}  // namespace

class ReceiveStateMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        gTestParam.iM3TestTime = 5;  // N = 5000
    }
    void TearDown() override { ResetSharedState(); }
};

TEST_F(ReceiveStateMachineTest, VoltageReplyInThreeChunksEndsTheWaitAndLaterChunksAreIgnored)
{
    ArmReceiveState(rsVoltage);
    // 2048 + 2048 + 908 = 5004 = N + 4, so only the third chunk ends the wait.
    Feed(Chunk(2048, 'F', 1));
    EXPECT_EQ(gWaitReply, 1);
    Feed(Chunk(2048, 2, 2));
    EXPECT_EQ(gWaitReply, 1);
    Feed(Chunk(908, 3, 3));
    EXPECT_EQ(gWaitReply, 0);
    EXPECT_EQ(gRxCount, 5004);
    ASSERT_EQ(gVoltData.size(), 5004u);
    EXPECT_EQ(gVoltData[0], 'F');
    EXPECT_EQ(gVoltData[2047], 1);
    EXPECT_EQ(gVoltData[2048], 2);
    EXPECT_EQ(gVoltData[4096], 3);
    EXPECT_EQ(gVoltData[5003], 3);

    // Once the reply is complete no chunk is taken, even one that starts like a new reply.
    Feed(Chunk(100, 'F', 9));
    EXPECT_EQ(gVoltData.size(), 5004u);
    EXPECT_EQ(gRxCount, 5004);
}

TEST_F(ReceiveStateMachineTest, FirstChunkThatFailsItsCheckIsDroppedAndTheNextStartsTheReply)
{
    ArmReceiveState(rsVoltage);
    // Not a voltage reply: nothing is counted or kept, and the next chunk is checked as a first
    // one.
    Feed(Chunk(10, 'X'));
    EXPECT_EQ(gRxCount, 0);
    EXPECT_TRUE(gVoltData.empty());
    Feed(Chunk(10, 'F'));
    EXPECT_EQ(gRxCount, 10);
}

TEST_F(ReceiveStateMachineTest, OneByteFirstChunkIsAcceptedAndLaterChunksAreNotChecked)
{
    ArmReceiveState(rsVoltage);
    Feed({'F'});
    Feed(Chunk(5, 'F'));
    EXPECT_EQ(gRxCount, 6);
    EXPECT_EQ(gVoltData, (Bytes{'F', 'F', 0x55, 0x55, 0x55, 0x55}));
}

TEST_F(ReceiveStateMachineTest, BreakStateReplyIsCutToFiveBytes)
{
    ArmReceiveState(rsBreakState);
    // Seven bytes arrive and five are kept. Byte 2 is 0x05, binary 101, and channels 1 and 3 read
    // closed while channel 2 does not.
    Feed({0x71, 0x02, 0x05, 0x00, 0x78, 0xAA, 0xBB});
    EXPECT_EQ(gWaitReply, 0);
    EXPECT_EQ(gChanState, (Bytes{0x71, 0x02, 0x05, 0x00, 0x78}));
    const std::vector<bool> closed = {BreakClosed(1), BreakClosed(2), BreakClosed(3), BreakClosed(9)};
    EXPECT_EQ(closed, (std::vector<bool>{true, false, true, false}));
}

// Every accumulating state: its first-chunk test, its length and its buffer.
TEST_F(ReceiveStateMachineTest, TableOfAccumulatingStates)
{
    struct Case {
        std::uint8_t state;
        std::uint8_t testTime;
        Bytes good;  // first bytes that pass
        Bytes bad;   // first bytes that fail (empty: nothing fails)
        std::size_t expected;
        TByteBuffer* buffer;
        std::size_t offset;
    };
    // Lengths: voltage and current N + 4, travel 2N + 4, a contact channel N + 5, 3192 for a
    // record header, and N + 2 for record parts, which land after the buffer's first two bytes.
    // The second byte a contact state accepts depends on the test time: rsContactC1 takes 8 at 60
    // and 2 at 61, rsContactB1 takes 4 at 5 and 1 at 80, and rsContactA3 at 80 checks nothing.
    const std::vector<Case> cases = {
        {rsVoltage, 5, {'F'}, {'H'}, 5004, &gVoltData, 0},
        {rsCurrent, 5, {'H'}, {'F'}, 5004, &gCurrData, 0},
        {rsTravel, 5, {'J'}, {'j'}, 10004, &gTravelData, 0},
        {rsContactA1, 5, {'D', 0}, {'D', 1}, 5005, &gChanData[1], 0},
        {rsContactA1, 80, {'D', 0}, {'D', 4}, 80005, &gChanData[1], 0},
        {rsContactA3, 5, {'D', 2}, {'D', 3}, 5005, &gChanData[3], 0},
        {rsContactA3, 80, {'X', 9}, {}, 80005, &gChanData[3], 0},
        {rsContactB1, 5, {'D', 4}, {'D', 1}, 5005, &gChanData[5], 0},
        {rsContactB1, 80, {'D', 1}, {'D', 4}, 80005, &gChanData[5], 0},
        {rsContactC1, 60, {'D', 8}, {'D', 2}, 60005, &gChanData[9], 0},
        {rsContactC1, 61, {'D', 2}, {'D', 8}, 61005, &gChanData[9], 0},
        {rsContactC4, 5, {'D', 11}, {'F', 11}, 5005, &gChanData[12], 0},
        {rsBreakState, 5, {0x71, 2}, {0x71, 3}, 5, &gChanState, 0},
        {rsTouchCalib, 5, {0x11}, {0x12}, 7, &gTouchReply, 0},
        {rsContrast, 5, {0x1D}, {0x11}, 6, &gSwitchReply, 0},
        {rsSwitchSlot, 5, {0x17}, {0x16}, 27, &gSwitchReply, 0},
        {rsRecordHeader, 5, {'K'}, {'L'}, 3192, &gRecordData, 0},
        {rsRecordCurrent, 5, {'L'}, {'H'}, 5002, &gCurrData, 2},
        {rsRecordVoltage, 5, {'M'}, {'F'}, 5002, &gVoltData, 2},
        {rsRecordTravel, 5, {'N'}, {'J'}, 10002, &gTravelData, 2},
    };
    for (const Case& c : cases) {
        const std::string label = "state " + std::to_string(c.state) + " time " + std::to_string(c.testTime);
        ResetSharedState();
        gTestParam.iM3TestTime = c.testTime;
        // A failing first chunk must leave both the count and the buffer empty before the good
        // reply is tried.
        if (!c.bad.empty()) {
            ArmReceiveState(c.state);
            Bytes chunk = c.bad;
            chunk.resize(40, 0);
            Feed(chunk);
            EXPECT_EQ(gRxCount, 0) << label;
            EXPECT_TRUE(c.buffer->empty()) << label;
        }
        ArmReceiveState(c.state);
        Bytes reply(c.expected + 3, 0x61);  // three bytes too many: cut at the expected length
        std::copy(c.good.begin(), c.good.end(), reply.begin());
        // Fed in pieces of at most 2048 bytes, the largest chunk the serial port delivers.
        for (std::size_t at = 0; at < reply.size(); at += 2048)
            FileReceivedChunk(reply.data() + at, std::min<std::size_t>(2048, reply.size() - at));
        EXPECT_EQ(gWaitReply, 0) << label;
        EXPECT_EQ(gRxCount, static_cast<std::int32_t>(c.expected)) << label;
        ASSERT_EQ(c.buffer->size(), c.expected + c.offset) << label;
        // The stored bytes equal the reply up to the expected length, placed after the offset
        // bytes.
        EXPECT_TRUE(std::equal(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(c.expected),
                               c.buffer->begin() + static_cast<std::ptrdiff_t>(c.offset)))
            << label;
    }
}

TEST_F(ReceiveStateMachineTest, RecordPartLeavesTheTwoBytesBeforeItAsTheyWere)
{
    // Three bytes before arming: the record part keeps bytes 0 and 1 and writes from index 2, so
    // the size becomes 2 + 2048 and 0xEF is overwritten.
    gCurrData = {0xAB, 0xCD, 0xEF};
    ArmReceiveState(rsRecordCurrent);
    Feed(Chunk(2048, 'L'));
    EXPECT_EQ(gCurrData.size(), 2050u);
    EXPECT_EQ(gCurrData[0], 0xAB);
    EXPECT_EQ(gCurrData[1], 0xCD);
    EXPECT_EQ(gCurrData[2], 'L');
}

TEST_F(ReceiveStateMachineTest, AccumulatingStatesIgnoreChunksWhileNothingIsAwaited)
{
    ArmReceiveState(rsVoltage);
    // Arming makes gWaitReply 1; clearing it afterwards makes the state ignore even a valid reply.
    gWaitReply = 0;
    Feed(Chunk(10, 'F'));
    EXPECT_EQ(gRxCount, 0);
    EXPECT_TRUE(gVoltData.empty());
}

TEST_F(ReceiveStateMachineTest, ProgressStatesTakeEveryNoticeOfTheirOwnCodes)
{
    struct Case {
        std::uint8_t state;
        Bytes chunk;
        std::int32_t code;
        std::int32_t value;
    };
    // The value is the little-endian word at bytes 2 and 3: 0x34, 0x12 gives 0x1234 and 0xDC, 0x00
    // gives 220. Life progress takes only 'P' and 'S', low-voltage progress only 'c' and 'd';
    // other codes, and chunks too short for the value, leave both markers at -1.
    const std::vector<Case> cases = {
        {rsLifeProgress, {'P', 0, 0x34, 0x12, 0}, 'P', 0x1234},
        {rsLifeProgress, {'S', 9, 0x01, 0x00, 9, 7, 7}, 'S', 1},
        {rsLifeProgress, {'R', 0, 0x34, 0x12, 0}, -1, -1},
        {rsLifeProgress, {'b', 0, 0x34, 0x12, 0}, -1, -1},
        {rsLowVoltProgress, {'c', 0, 0xDC, 0x00, 0}, 'c', 220},
        {rsLowVoltProgress, {'d', 0, 0x10, 0x00}, 'd', 16},  // the unread fifth byte may be missing
        {rsLowVoltProgress, {'b', 0, 0x10}, -1, -1},         // too short to hold its value
        {rsLowVoltProgress, {'P', 0, 0x10, 0x00, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        ResetSharedState();
        gProgressCode = -1;
        gProgressValue = -1;
        ArmReceiveState(c.state);
        gWaitReply = 0;  // notices are taken whether or not anything is awaited
        Feed(c.chunk);
        EXPECT_EQ(gProgressCode, c.code) << int(c.state) << " " << c.chunk[0];
        EXPECT_EQ(gProgressValue, c.value) << int(c.state) << " " << c.chunk[0];
        // A notice leaves the state armed for the next one.
        EXPECT_EQ(gRxState, c.state);
    }
}

TEST_F(ReceiveStateMachineTest, OneChunkStatesEndTheWaitOnTheirCodesOnly)
{
    struct Case {
        std::uint8_t state;
        std::uint8_t waiting;
        std::uint8_t byte0;
        std::uint8_t waitAfter;
        std::uint8_t calibrationError;
        std::uint8_t testDone;
    };
    // Voltage calibration ends the wait on 0x91 (error 0) and 0x92 (error 1), test done on 'i'
    // with gTestDone set, end acknowledgement on 'i' or 0x94 without touching gTestDone. Other
    // codes leave gWaitReply and the 7 in gCalibrationError as they were, and so does a chunk in
    // these first two states while nothing is awaited.
    const std::vector<Case> cases = {
        {rsVoltageCalib, 1, 0x91, 0, 0, 0}, {rsVoltageCalib, 1, 0x92, 0, 1, 0},
        {rsVoltageCalib, 1, 0x93, 1, 7, 0}, {rsVoltageCalib, 0, 0x92, 0, 7, 0},
        {rsTestDone, 1, 'i', 0, 7, 1},      {rsTestDone, 1, 0x94, 1, 7, 0},
        {rsTestDone, 0, 'i', 0, 7, 0},      {rsEndAck, 1, 'i', 0, 7, 0},
        {rsEndAck, 1, 0x94, 0, 7, 0},       {rsEndAck, 1, 'F', 1, 7, 0},
    };
    for (const Case& c : cases) {
        ResetSharedState();
        gCalibrationError = 7;
        ArmReceiveState(c.state);
        gWaitReply = c.waiting;
        Feed({c.byte0, 0x00, 0x00});
        EXPECT_EQ(gWaitReply, c.waitAfter) << int(c.state) << " " << int(c.byte0);
        EXPECT_EQ(gCalibrationError, c.calibrationError) << int(c.state) << " " << int(c.byte0);
        EXPECT_EQ(gTestDone, c.testDone) << int(c.state) << " " << int(c.byte0);
    }
}

TEST_F(ReceiveStateMachineTest, StatesOutsideTheTableTakeNothing)
{
    // States without an entry: even chunks that open a known reply leave the wait, the count, the
    // buffers and gTestDone alone.
    for (std::uint8_t state : {15, 23, 30, 200, 255}) {
        ResetSharedState();
        ArmReceiveState(state);
        for (std::uint8_t first : Bytes{'F', 'D', 'K', 'i', 0x71, 0x91}) Feed(Chunk(64, first));
        EXPECT_EQ(gWaitReply, 1) << int(state);
        EXPECT_EQ(gRxCount, 0) << int(state);
        EXPECT_TRUE(gVoltData.empty() && gRecordData.empty() && gChanState.empty()) << int(state);
        EXPECT_EQ(gTestDone, 0) << int(state);
    }
}

// Random chunks in random states, with counts that requesters never leave: every write stays inside
// its buffer (the sanitizers watch) and no buffer outgrows the longest reply it can hold.
TEST_F(ReceiveStateMachineTest, HostileChunksNeverOverrunABuffer)
{
    std::mt19937 random(12345);
    Bytes chunk;
    for (int round = 0; round < 3000; ++round) {
        // Test times 0 to 3 keep N at most 3000, which bounds the buffer sizes checked below.
        gTestParam.iM3TestTime = static_cast<std::uint8_t>(random() % 4);
        ArmReceiveState(static_cast<std::uint8_t>(random() % 32));
        // Every seventh round the reply count is forced to a random value, often negative.
        if (round % 7 == 0) gRxCount = static_cast<std::int32_t>(random()) - 1000;
        chunk.resize(random() % 9000);
        for (auto& byte : chunk) byte = static_cast<std::uint8_t>(random());
        // One round in three opens with a byte some state accepts, so accumulation is reached
        // often.
        if (!chunk.empty() && round % 3 == 0) chunk[0] = "FHJDKLMNq\x11\x17\x1D"[random() % 12];
        Feed(chunk);
        const std::size_t n = 3000;  // the longest test time of this run
        EXPECT_LE(gVoltData.size(), n + 4);
        EXPECT_LE(gTravelData.size(), 2 * n + 4);
        EXPECT_LE(gRecordData.size(), 3192u);
        EXPECT_LE(gChanState.size(), 5u);
        EXPECT_LE(gSwitchReply.size(), 27u);
    }
    // A null buffer with a nonzero length and a zero length are fed last; the sanitizers report
    // any access through them.
    FileReceivedChunk(nullptr, 100);
    FileReceivedChunk(chunk.data(), 0);
}
