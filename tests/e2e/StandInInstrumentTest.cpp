// The stand-in instrument itself, in-process: it follows the parameter frame it is sent, and its
// breaker behaves like one.

#include <gtest/gtest.h>

#include <vector>

#include "BreakerModel.h"
#include "CharacterCode.h"
#include "Instrument.h"
#include "RecordLayout.h"
#include "core/UDataCenter.h"
#include "link/Frames.h"

namespace {

// Contact states of one channel with bounces smoothed away: the level after each change that lasts
// at least 2 ms.
std::vector<bool> SettledStates(const std::vector<std::uint8_t>& samples)
{
    // Splits the samples into runs above or not above 96. A run is kept only if it is at least 20
    // samples long and differs from the last kept state. Example: 25 samples at 0, 5 at 200, 3 at
    // 0 and 30 at 200 give {false, true}; the two short runs are dropped. With 25 at 0, 5 at 200
    // and 30 at 0, the result is {false}.
    std::vector<bool> states;
    std::size_t i = 0;
    while (i < samples.size()) {
        const bool closed = samples[i] > 96;
        std::size_t j = i;
        while (j < samples.size() && (samples[j] > 96) == closed) ++j;
        if (j - i >= 20 && (states.empty() || states.back() != closed)) states.push_back(closed);
        i = j;
    }
    return states;
}

}  // namespace

TEST(BreakerModel, EveryOperationMovesContactsAndTravelTogether)
{
    struct Case {
        std::uint8_t operateMode;
        std::vector<bool> states;
    };
    // Each case gives the settled contact states from start to end. Modes 0 and 1 make one change,
    // modes 2 and 3 make two, and mode 4 makes three.
    const std::vector<Case> cases = {
        {0, {false, true}},
        {1, {true, false}},
        {2, {false, true, false}},
        {3, {true, false, true}},
        {4, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        TTestSetup setup;
        setup.testTime = 10;
        setup.operateMode = c.operateMode;
        setup.closeOpenDelay = 200;
        setup.openCloseDelay = 250;
        // Only the first two of the four breaks are in use. Index 0 is A1 and index 5 is B2, both
        // in use. Index 2 belongs to a break that is not in use, so it must stay open the whole
        // time.
        setup.breakInUse = {true, true, false, false};
        const TTestCurves curves = SimulateOperation(setup, 3);
        // With testTime 10 there are 10000 samples, 1000 for each unit of testTime.
        ASSERT_EQ(curves.travel.size(), 10000u);
        EXPECT_EQ(SettledStates(curves.contacts[0]), c.states) << "operation " << int(c.operateMode);
        EXPECT_EQ(SettledStates(curves.contacts[5]), c.states) << "operation " << int(c.operateMode);  // B2
        EXPECT_EQ(SettledStates(curves.contacts[2]), std::vector<bool>{false}) << "break not in use";
        EXPECT_EQ(curves.closedAtEnd, c.states.back());
        // The contact changes while the travel is between its rest positions.
        const auto& a1 = curves.contacts[0];
        // Only the first crossing of the 96 threshold on A1 is checked, against the travel at that
        // same sample.
        for (std::size_t i = 1; i < a1.size(); ++i)
            if ((a1[i] > 96) != (a1[i - 1] > 96)) {
                EXPECT_GT(curves.travel[i], 700) << i;
                EXPECT_LT(curves.travel[i], 3000) << i;
                break;
            }
        // The coil carries current while a command lasts.
        EXPECT_GT(*std::max_element(curves.current.begin(), curves.current.end()), 10);
    }
}

TEST(BreakerModel, ContactKindsGiveTheirLevels)
{
    TTestSetup setup;
    setup.operateMode = 0;
    setup.breakInUse = {true, true, true, true};
    setup.touchType = 1;  // closing resistor on breaks 1 and 2 of each phase
    const TTestCurves resistor = SimulateOperation(setup, 1);
    // Counts the samples in the middle band between 51 and 182, above an open level and below a
    // closed one.
    const auto inRange = [](const std::vector<std::uint8_t>& s) {
        return std::count_if(s.begin(), s.end(), [](std::uint8_t v) { return v > 51 && v < 182; });
    };
    EXPECT_GT(inRange(resistor.contacts[0]), 50);   // about 8 ms of the resistor alone
    EXPECT_EQ(inRange(resistor.contacts[2]), 0);    // the main contact switches cleanly
    setup.touchType = 2;  // graphite: a resistance level, high while open
    const TTestCurves graphite = SimulateOperation(setup, 1);
    // Mode 0 starts open and ends closed, so a graphite contact goes from 255 at the first sample
    // to below the 96 threshold at the last.
    EXPECT_EQ(graphite.contacts[0].front(), 255);
    EXPECT_LT(graphite.contacts[0].back(), 96);
}

TEST(StandInInstrument, FollowsTheParameterFrameAndAnswersWithItsTestTime)
{
    ResetSharedState();
    gTestParam.iTestMode = 3;
    gTestParam.iM3TestTime = 80;
    gTestParam.iOperateMode = 4;
    gTestParam.iTouchType = 1;
    // After ResetSharedState only TimeDisplay(2) is set, and it maps to the second break alone
    // being in use.
    gTestParam.TimeDisplay(2) = 1;
    gTestParam.iCloseTime = 120;
    gTestParam.iOpenCloseDelay = 300;
    TParamFrame frame;
    BuildParamFrame(frame);
    TInstrument instrument;
    const auto now = TSimClock::now();
    // A parameter frame changes the set-up and brings no reply.
    EXPECT_TRUE(instrument.Receive(frame.data(), frame.size(), now).empty());
    const TTestSetup& setup = instrument.Setup();
    EXPECT_EQ(setup.testTime, 80);
    EXPECT_EQ(setup.operateMode, 4);
    EXPECT_EQ(setup.touchType, 1);
    EXPECT_EQ(setup.breakInUse, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(setup.closeTime, 120);
    EXPECT_EQ(setup.openCloseDelay, 300);

    const TByteBuffer start = CommandFrame(cmdStartTest);
    instrument.Receive(start.data(), start.size(), now);
    ASSERT_TRUE(instrument.NextTick().has_value());
    // The start command puts off its reply. A tick before NextTick sends nothing, and the tick at
    // NextTick sends the single reply.
    EXPECT_TRUE(instrument.Tick(now).empty());
    EXPECT_EQ(instrument.Tick(*instrument.NextTick()), (std::vector<TByteBuffer>{{'i'}}));
    // 80 units of test time × 1000 samples, plus 5 bytes, gives 80005. The travel frame has twice
    // the sample bytes, 160000, plus 4.
    EXPECT_EQ(instrument.SampleFrame(cmdGetContact, 1).size(), 80005u);
    EXPECT_EQ(instrument.SampleFrame(cmdGetContact, 1)[1], 1);
    EXPECT_EQ(instrument.SampleFrame(cmdGetTravel, 0).size(), 160004u);
    // Two frames were accepted: the parameter frame and the start command.
    EXPECT_EQ(instrument.Stats().framesAccepted, 2u);
    ResetSharedState();
}

TEST(StandInInstrument, SplitAndNoisyInputStillYieldsEveryGoodFrame)
{
    TInstrument instrument;
    const auto now = TSimClock::now();
    // The leading noise is skipped. The three bytes after it form a frame that fails its sum, so
    // it is counted in badChecksums and brings no reply.
    TByteBuffer bytes = {0x00, 0xFF, 0x70, 0x00, 0x71};  // noise and a frame with a wrong sum
    const TByteBuffer query = CommandFrame(cmdGetBreakState);
    const TByteBuffer contrast = CommandFrame(cmdGetContrast);
    bytes.insert(bytes.end(), query.begin(), query.end());
    bytes.insert(bytes.end(), contrast.begin(), contrast.end());
    std::vector<TByteBuffer> replies;
    // Feeding one byte per call checks that frames are put together across Receive calls.
    for (std::uint8_t byte : bytes)  // one byte at a time, as a slow line delivers them
        for (TByteBuffer& reply : instrument.Receive(&byte, 1, now)) replies.push_back(reply);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0][0], 0x71);
    EXPECT_EQ(replies[1][0], 0x1D);
    EXPECT_EQ(instrument.Stats().badChecksums, 1u);
}

TEST(StandInInstrument, NamesInItsOwnCharacterCode)
{
    // Every encoded name has 12 codes, and short names are padded with 46. Decoding gives
    // lowercase letters and leaves out the codes in the list that map to no character.
    EXPECT_EQ(sim::EncodeName("AB12-3"), (sim::TNameCodes{1, 2, 27, 28, 50, 29, 46, 46, 46, 46, 46, 46}));
    EXPECT_EQ(sim::EncodeName("z0*#& ,/()"), (sim::TNameCodes{26, 36, 41, 42, 43, 44, 45, 49, 51, 52, 46, 46}));
    EXPECT_EQ(sim::EncodeName("型号x.y_"), (sim::TNameCodes{24, 25, 46, 46, 46, 46, 46, 46, 46, 46, 46, 46}));
    EXPECT_EQ(sim::DecodeName({1, 2, 27, 28, 50, 29, 46, 37, 0, 53, 255, 36}), "ab12-30");
}

TEST(StandInInstrument, LaysOutPartZeroByItsOwnTable)
{
    std::array<std::vector<std::uint8_t>, 12> contacts;
    contacts[0] = {0, 0, 200, 200, 200};
    const TSimBytes part = sim::BuildRecordHeader("ab", {{"iM3TestTime", 7}, {"iOpenCloseDelay", 9}}, contacts);
    // The header is 3192 bytes, and its last byte is the 8-bit wrapping sum of the 3191 bytes
    // before it.
    ASSERT_EQ(part.size(), 3192u);
    EXPECT_EQ(part[0], 'K');
    EXPECT_EQ(part[3], 1);
    EXPECT_EQ(part[5], 2);
    EXPECT_EQ(part[7], 46);
    // Each named setting has a fixed offset in the table: iM3TestTime at 27 and iOpenCloseDelay at
    // 117.
    EXPECT_EQ(part[27], 7);
    EXPECT_EQ(part[117], 9);
    // A1's runs: (0, 0), (2, 200), closed by a repeat of position 2.
    EXPECT_EQ(TSimBytes(part.begin() + 119, part.begin() + 131), (TSimBytes{0, 0, 0, 0, 2, 0, 200, 0, 2, 0, 0, 0}));
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < 3191; ++i) sum = static_cast<std::uint8_t>(sum + part[i]);
    EXPECT_EQ(part[3191], sum);
    // A setting name the table does not lay out, here iTestMode, makes the build throw.
    EXPECT_THROW(sim::BuildRecordHeader("ab", {{"iTestMode", 3}}, contacts), std::invalid_argument);
}

TEST(StandInInstrument, KeepsSlotsAndCalibratesAfterItsTime)
{
    TInstrumentOptions options;
    options.calibrationTime = std::chrono::milliseconds(1500);
    options.calibrationFails = true;
    TInstrument instrument(options);
    // A new instrument starts with slots 1 to 3 and 40 used and the rest free.
    for (int slot = 1; slot <= 40; ++slot)
        EXPECT_EQ(instrument.Slot(slot).used, slot <= 3 || slot == 40) << slot;

    const auto now = TSimClock::now();
    const TByteBuffer calibrate = CommandFrame(cmdCalibrateVoltage);
    EXPECT_TRUE(instrument.Receive(calibrate.data(), calibrate.size(), now).empty());
    // The calibration reply arrives only once calibrationTime has passed, that is at 1500 ms and
    // not at 1499. After that no tick is pending.
    EXPECT_TRUE(instrument.Tick(now + std::chrono::milliseconds(1499)).empty());
    EXPECT_EQ(instrument.Tick(now + std::chrono::milliseconds(1500)), (std::vector<TSimBytes>{{0x92, 0x00, 0x92}}));
    EXPECT_FALSE(instrument.NextTick().has_value());

    const TByteBuffer read = CommandFrame(cmdReadSwitchSlot, {4});
    const TSimBytes free = instrument.Receive(read.data(), read.size(), now).at(0);
    ASSERT_EQ(free.size(), 27u);
    // The reply for free slot 4 is 27 bytes long, and bytes 2 and 3 hold the slot number.
    EXPECT_EQ(TSimBytes(free.begin(), free.begin() + 5), (TSimBytes{0x17, 0x18, 4, 0, 46}));
}
