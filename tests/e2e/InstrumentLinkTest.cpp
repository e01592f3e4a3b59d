// Conversations with the stand-in instrument through a real pseudo-terminal pair: the serial
// component delivers the chunks, the receive state machine files them, as in the program.

#include <gtest/gtest.h>

#include <memory>

#include "InstrumentSession.h"
#include "core/RecordFields.h"
#include "core/UDataCenter.h"
#include "link/CommSettings.h"
#include "link/DelayMs.h"
#include "link/Frames.h"
#include "link/InstrumentRecord.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "link/SwitchTypeWire.h"

using namespace std::chrono_literals;

namespace {

constexpr int kWaitSteps = 12000;  // the program's own limit for a reply, in 10 ms steps

bool SumGood(std::span<const std::uint8_t> frame)
{
    std::uint8_t sum = 0;
    const std::uint8_t received = AccumulateChecksum(frame, true, sum);
    return !frame.empty() && received == sum;
}

class InstrumentLinkTest : public ::testing::Test {
protected:
    void Open(TSessionOptions options = {})
    {
        ResetSharedState();
        sim = std::make_unique<TInstrumentSession>(std::move(options));
        sim->Start();
        gCommPort = sim->DevicePath();
        gCommRate = 57600;
        SetComm1FormValues(comm);
        SetCommFromSettings(comm);
        comm.OnReceiveData = [this](TComm&, const std::uint8_t* buffer, std::uint16_t length) {
            FileReceivedChunk(buffer, length);
            ++chunksReceived;
        };
        comm.OnRequestHangup = [this](TComm&) { ++hangups; };
        comm.StartComm();
    }
    void TearDown() override
    {
        comm.StopComm();
        ResetSharedState();
    }

    bool Send(std::span<const std::uint8_t> frame) { return comm.WriteCommData(frame.data(), static_cast<std::uint16_t>(frame.size())); }

    // A requester's conversation: write, arm the reply, wait in DelayMs(10) steps until it is in.
    bool Converse(std::span<const std::uint8_t> command, std::uint8_t state, int steps = kWaitSteps)
    {
        if (!Send(command)) return false;
        ArmReceiveState(state);
        return WaitReply(steps);
    }
    bool WaitReply(int steps = kWaitSteps)
    {
        for (int i = 0; i < steps && gWaitReply == 1 && hangups == 0; ++i) DelayMs(10);
        return gWaitReply == 0;
    }
    // Pumps until done(); the step limit only keeps a broken link from hanging the test.
    template <class Done>
    bool PumpUntil(Done done)
    {
        for (int i = 0; i < kWaitSteps && !done(); ++i) DelayMs(10);
        return done();
    }

    void SetUpTest(std::uint8_t testTime, std::initializer_list<int> breaks)
    {
        gTestParam.iTestMode = 3;
        gTestParam.iM3TestTime = testTime;
        gTestParam.iOperateMode = 0;
        gTestParam.iCloseTime = 100;
        gTestParam.iOpenTime = 100;
        gTestParam.iFixedParam = 25;
        gTestParam.iTimeDisplay.fill(0);
        for (int k : breaks) gTestParam.TimeDisplay(k) = 1;
    }

    // Sends the set-up, starts the operation and waits for the end-of-test mark.
    void RunTest()
    {
        TParamFrame frame;
        BuildParamFrame(frame);
        ASSERT_TRUE(Send(frame));
        gChanState.clear();
        ASSERT_TRUE(Converse(CommandFrame(cmdGetBreakState), rsBreakState));
        ASSERT_EQ(gChanState.size(), kBreakStateReplySize);
        ASSERT_TRUE(Send(CommandFrame(cmdStartTest)));
        ArmReceiveState(rsTestDone);
        gTestDone = 0;
        ASSERT_TRUE(WaitReply());
        ASSERT_EQ(gTestDone, 1);
    }

    std::unique_ptr<TInstrumentSession> sim;
    TComm comm;
    int hangups = 0;
    int chunksReceived = 0;
};

}  // namespace

// Every channel the test run fetches, with the channel bytes it asks for: all breaks of a 0.5 s test,
// only A1, B1, C1 (asked as 0, 1, 2) of a 12.0 s test.
TEST_F(InstrumentLinkTest, FetchesEveryChannelOfATestAndTheSumsHold)
{
    struct Case {
        std::uint8_t testTime;
        std::vector<std::pair<int, std::uint8_t>> breaks;  // break number, channel byte kk
    };
    std::vector<std::pair<int, std::uint8_t>> all;
    for (int k = 1; k <= 12; ++k) all.emplace_back(k, static_cast<std::uint8_t>(k - 1));
    const std::vector<Case> cases = {{5, all}, {120, {{1, 0}, {5, 1}, {9, 2}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("test time " + std::to_string(c.testTime));
        TSessionOptions options;
        options.instrument.operationTimeScale = 0.1;
        Open(options);
        SetUpTest(c.testTime, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        ASSERT_NO_FATAL_FAILURE(RunTest());
        const std::size_t n = c.testTime * 1000u;
        const TInstrument instrument = sim->Snapshot();

        struct Fetch {
            TByteBuffer command;
            std::uint8_t state;
            TByteBuffer* buffer;
            TByteBuffer expected;
        };
        std::vector<Fetch> fetches = {
            {CommandFrame(cmdGetVoltage), rsVoltage, &gVoltData, instrument.SampleFrame(cmdGetVoltage, 0)},
            {CommandFrame(cmdGetCurrent), rsCurrent, &gCurrData, instrument.SampleFrame(cmdGetCurrent, 0)},
            {CommandFrame(cmdGetTravel), rsTravel, &gTravelData, instrument.SampleFrame(cmdGetTravel, 0)},
        };
        for (auto [k, kk] : c.breaks)
            fetches.push_back({CommandFrame(cmdGetContact, {kk}), static_cast<std::uint8_t>(rsContactA1 + k - 1),
                               &gChanData[static_cast<std::size_t>(k)], instrument.SampleFrame(cmdGetContact, kk)});
        for (const Fetch& f : fetches) {
            ASSERT_TRUE(Converse(f.command, f.state)) << "state " << int(f.state) << " got " << gRxCount;
            EXPECT_TRUE(SumGood(*f.buffer)) << "state " << int(f.state);
            EXPECT_TRUE(*f.buffer == f.expected) << "state " << int(f.state);
        }
        EXPECT_EQ(gVoltData.size(), n + 4);
        EXPECT_EQ(gTravelData.size(), 2 * n + 4);
        EXPECT_EQ(gChanData[1].size(), n + 5);
        if (c.testTime > 60) {
            EXPECT_TRUE(gChanData[2].empty());
        }
        // The breaker closed: a fresh query shows every break closed.
        ASSERT_TRUE(Converse(CommandFrame(cmdGetBreakState), rsBreakState));
        for (int k = 1; k <= 12; ++k) EXPECT_TRUE(BreakClosed(k)) << k;
        EXPECT_EQ(sim->Stats().badChecksums, 0u);
        comm.StopComm();
    }
}

// Each record the instrument keeps arrives whole: the parameters it lays out in part 0 (by its own
// table) land in the fields of the same names, the contact runs expand to its channels, and the sample
// parts stand where a live frame has them.
TEST_F(InstrumentLinkTest, FilesStoredRecordsThroughTheirFourParts)
{
    Open();
    for (int record = 1; record <= 7; ++record) {
        SCOPED_TRACE("record " + std::to_string(record));
        const TInstrument instrument = sim->Snapshot();
        const sim::TStoredRecord& stored = instrument.Record(record);
        gCurrData.clear();
        gVoltData.clear();
        gTravelData.clear();
        std::string name = "unset";
        for (std::uint8_t part = 0; part <= 3; ++part) {
            const TByteBuffer command = CommandFrame(cmdReadRecordPart, {static_cast<std::uint8_t>(record), part});
            ASSERT_TRUE(Converse(command, static_cast<std::uint8_t>(rsRecordHeader + part))) << "part " << int(part);
            if (part == 0) {
                EXPECT_TRUE(SumGood(gRecordData));
                DecodeInstrumentRecord(name);
            }
        }
        EXPECT_EQ(name, stored.name);
        for (const sim::TParameterSlot& slot : sim::RecordParameterSlots()) {
            const auto field = std::find_if(RecordFields().begin(), RecordFields().end(),
                                            [&](const TRecordField& f) { return std::string(f.name) == slot.field; });
            ASSERT_NE(field, RecordFields().end()) << slot.field;
            EXPECT_EQ(FieldNumber(gTestParam, *field), stored.Value(slot.field)) << slot.field;
        }
        const std::size_t n = stored.Value("iM3TestTime") * 1000u;
        for (std::size_t k = 1; k <= 12; ++k) {
            const TByteBuffer& channel = gChanData[k];
            ASSERT_EQ(channel.size(), n + 5) << k;
            // N samples, and the last run holding on into the buffer's extra last index.
            EXPECT_TRUE(std::equal(channel.begin() + 4, channel.end() - 1, stored.curves.contacts[k - 1].begin())) << k;
            EXPECT_EQ(channel.back(), stored.curves.contacts[k - 1].back()) << k;
        }
        for (TByteBuffer* part : {&gCurrData, &gVoltData, &gTravelData}) {
            ASSERT_GT(part->size(), 2u);
            EXPECT_TRUE(SumGood(std::span(*part).subspan(2)));
        }
        EXPECT_EQ(gCurrData.size(), n + 4);
        EXPECT_EQ(gTravelData.size(), 2 * n + 4);
        EXPECT_EQ(gVoltData[3], stored.curves.voltage[0]);  // samples stand where a live frame has them
        EXPECT_EQ(gTravelData[3] | (gTravelData[4] << 8), stored.curves.travel[0]);
    }
}

TEST_F(InstrumentLinkTest, ShortConversationsOfTheDialogs)
{
    TSessionOptions options;
    options.instrument.calibrationTime = 0ms;
    Open(options);
    ASSERT_TRUE(Converse(CommandFrame(cmdGetTouchCalib), rsTouchCalib));
    EXPECT_EQ(gTouchReply.size(), 7u);
    ASSERT_TRUE(Send(CommandFrame(cmdSetContrast, {60, 20, 90})));
    ASSERT_TRUE(Converse(CommandFrame(cmdGetContrast), rsContrast));
    EXPECT_EQ(gSwitchReply, (TByteBuffer{0x1D, 0x03, 60, 20, 90, static_cast<std::uint8_t>(0x1D + 3 + 60 + 20 + 90)}));

    gCalibrationError = 1;
    ASSERT_TRUE(Converse(CommandFrame(cmdCalibrateVoltage), rsVoltageCalib));
    EXPECT_EQ(gCalibrationError, 0);

    // A switch type stored in a free slot reads back with its name and parameters.
    TSwitchType type;
    type.strSpeedFile = "ZN28-12";
    type.iChaoCheng = 41;
    type.iClosePreS = 300;
    type.iOpenEndPer = 85;
    ASSERT_TRUE(Send(BuildSwitchSlotFrame(10, type)));
    ASSERT_TRUE(Converse(CommandFrame(cmdReadSwitchSlot, {9}), rsSwitchSlot));
    std::string name;
    ASSERT_TRUE(DecodeSwitchName(name));
    EXPECT_EQ(name, "zn28-12");
    TSwitchType back;
    DecodeSwitchParams(back);
    EXPECT_EQ(back.iChaoCheng, 41);
    EXPECT_EQ(back.iClosePreS, 300);
    EXPECT_EQ(back.iOpenEndPer, 85);

    ASSERT_TRUE(Send(BuildDeleteSlotFrame(10)));
    ASSERT_TRUE(Converse(CommandFrame(cmdReadSwitchSlot, {9}), rsSwitchSlot));
    EXPECT_FALSE(DecodeSwitchName(name));

    ASSERT_TRUE(Converse(CommandFrame(cmdEndTest), rsEndAck));
    EXPECT_EQ(sim->Stats().badChecksums, 0u);
    EXPECT_EQ(sim->Stats().bytesSkipped, 0u);
}

// Endurance and low-voltage runs: every notice is taken, in order, until the run's last one, and a
// stop is answered with the run's stop code. Each notice is held until the one before it has been
// taken, so no two can share a chunk however slowly the machine runs (notices that do share one are
// the instrument's and the line's business).
TEST_F(InstrumentLinkTest, ProgressNoticesOfARunAreTakenUntilItsEnd)
{
    using TNotice = std::pair<std::int32_t, std::int32_t>;  // code, value
    struct Case {
        const char* what;
        std::uint8_t testMode;
        std::uint8_t state;
        bool stopAtOnce;  // the stop command right after the start, before the first notice falls due
        std::vector<TNotice> notices;
    };
    const std::vector<Case> cases = {
        {"life run to its end", 2, rsLifeProgress, false, {{'P', 1}, {'P', 2}, {'P', 3}, {'Q', 4}}},
        // From 60 V in 5 V steps; the breaker answers at 71 V.
        {"low-voltage run to its end", 1, rsLowVoltProgress, false, {{'c', 60}, {'c', 65}, {'c', 70}, {'d', 75}}},
        {"life run stopped", 2, rsLifeProgress, true, {{'S', 0}}},
        {"low-voltage run stopped", 1, rsLowVoltProgress, true, {{'b', 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSessionOptions options;
        options.instrument.progressInterval = c.stopAtOnce ? 60s : 20ms;
        for (std::uint8_t code : {'P', 'Q', 'S', 'b', 'c', 'd'}) options.holds.push_back({code, 0});
        Open(options);
        std::vector<TNotice> taken;
        comm.OnReceiveData = [&](TComm&, const std::uint8_t* buffer, std::uint16_t length) {
            FileReceivedChunk(buffer, length);
            taken.emplace_back(gProgressCode, gProgressValue);
        };
        gTestParam.iTestMode = c.testMode;
        gTestParam.iM1AutoMode = 1;
        gTestParam.iM2TestNum = 4;
        gTestParam.iIniVoltage = 60;
        gTestParam.iM1VoltageOffSet = 5;
        gTestParam.iSVoltage = 1;
        gTestParam.iM3TestTime = 5;
        TParamFrame frame;
        BuildParamFrame(frame);
        ASSERT_TRUE(Send(frame));
        ASSERT_TRUE(Send(CommandFrame(cmdStartTest)));
        if (c.stopAtOnce) {
            ASSERT_TRUE(Send(CommandFrame(c.testMode == 2 ? cmdStopLifeRun : cmdStopLowVoltRun)));
        }
        ArmReceiveState(c.state);
        for (std::size_t i = 0; i < c.notices.size(); ++i) {
            sim->Release();
            ASSERT_TRUE(PumpUntil([&] { return taken.size() > i; })) << "notice " << i;
        }
        EXPECT_EQ(taken, c.notices);
        comm.StopComm();
    }
}

// The line going down in the middle of a travel transfer: the bytes before it are filed, the wait
// stays open for the requester to give up, the component reports the hang-up and stops cleanly. The
// instrument hangs up only once those bytes are filed: a hang-up discards what nobody has read yet.
TEST_F(InstrumentLinkTest, HangUpMidTransferEndsCleanly)
{
    TSessionOptions options;
    options.holds.push_back({'J', 3000});
    options.faults.push_back({TFault::TKind::HangUp, 'J', 3000, 0, 0ms});
    Open(options);
    SetUpTest(5, {1});
    ASSERT_TRUE(Send(CommandFrame(cmdGetTravel)));
    ArmReceiveState(rsTravel);
    ASSERT_TRUE(PumpUntil([] { return gRxCount == 3000; }));
    sim->Release();
    EXPECT_FALSE(WaitReply());
    EXPECT_EQ(hangups, 1);
    EXPECT_EQ(gWaitReply, 1);
    EXPECT_EQ(gTravelData.size(), 3000u);
    EXPECT_TRUE(sim->HungUp());
    comm.StopComm();
    EXPECT_FALSE(comm.IsOpen());
}

TEST_F(InstrumentLinkTest, MisbehavingInstrument)
{
    TSessionOptions options;
    options.faults = {
        {TFault::TKind::CorruptChecksum, 'F', 0, 0, 0ms},
        {TFault::TKind::Garbage, 'H', 0, 40, 0ms},     // a chunk of noise, then the reply
        {TFault::TKind::Delay, 'J', 5000, 0, 300ms},   // a pause inside the reply
        {TFault::TKind::Cut, 'D', 0, 1000, 0ms},        // a reply that stops short
    };
    options.holds.push_back({'H', 0});  // the reply waits until the noise has been dropped
    Open(options);
    SetUpTest(5, {1});
    ASSERT_NO_FATAL_FAILURE(RunTest());

    ASSERT_TRUE(Converse(CommandFrame(cmdGetVoltage), rsVoltage));
    EXPECT_FALSE(SumGood(gVoltData));

    ASSERT_TRUE(Send(CommandFrame(cmdGetCurrent)));
    ArmReceiveState(rsCurrent);
    const int before = chunksReceived;
    ASSERT_TRUE(PumpUntil([&] { return chunksReceived > before; }));
    EXPECT_EQ(gRxCount, 0);
    sim->Release();
    ASSERT_TRUE(WaitReply());
    EXPECT_TRUE(SumGood(gCurrData));
    EXPECT_EQ(gCurrData[0], 'H');

    ASSERT_TRUE(Converse(CommandFrame(cmdGetTravel), rsTravel));
    EXPECT_TRUE(SumGood(gTravelData));

    ASSERT_TRUE(Send(CommandFrame(cmdGetContact, {0})));
    ArmReceiveState(rsContactA1);
    ASSERT_TRUE(PumpUntil([] { return gRxCount == 1000; }));
    EXPECT_EQ(gChanData[1].size(), 1000u);
    EXPECT_EQ(gWaitReply, 1);

    // The next requester starts afresh.
    ASSERT_TRUE(Converse(CommandFrame(cmdGetBreakState), rsBreakState));
    EXPECT_EQ(gChanState.size(), 5u);
}

TEST_F(InstrumentLinkTest, InstrumentDropsFramesWithAWrongSum)
{
    Open();
    TByteBuffer bad = CommandFrame(cmdGetBreakState);
    bad.back() ^= 1;
    ASSERT_TRUE(Send(bad));
    ASSERT_TRUE(Send(CommandFrame(cmdGetContrast)));
    ArmReceiveState(rsBreakState);
    // Only the good frame is answered: its reply is the first chunk, and not the awaited one.
    ASSERT_TRUE(PumpUntil([&] { return chunksReceived == 1; }));
    EXPECT_EQ(gWaitReply, 1);
    EXPECT_TRUE(gChanState.empty());
    EXPECT_GE(sim->Stats().badChecksums, 1u);
    EXPECT_EQ(sim->Stats().lastCommand, cmdGetContrast);
}
