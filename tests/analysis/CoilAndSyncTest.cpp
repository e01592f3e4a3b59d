#include <gtest/gtest.h>

#include "SampleFixture.h"
#include "analysis/CoilAndSync.h"

using fixture::Steps;

namespace {
constexpr std::int32_t N = 5000;
}

class CoilVoltageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::NewRecord(5);
        gTestParam.iTrigVoltage = 255;  // above raw 200 (207 V)
    }
};

TEST_F(CoilVoltageTest, MeanOfTheTenMiddleSamplesTruncated)
{
    fixture::SetVoltage(Steps(N, {{0, 200}}));
    // Never above the trigger: measured from sample 10. 2000 x 260 / 2550 = 203.9 -> 203, + 3.
    EXPECT_EQ(CalcCoilVoltage(), 206);

    // Crossing at 1000 (raw 249 is 257 V): samples 1010..1021 count, the highest and lowest dropped.
    std::vector<std::int32_t> v = Steps(N, {{0, 10}, {1000, 249}, {1010, 150}, {1022, 10}});
    v[1012] = 250;
    v[1015] = 140;
    fixture::SetVoltage(v);
    EXPECT_EQ(CalcCoilVoltage(), 1500 * 260 / 2550 + 3);
}

TEST_F(CoilVoltageTest, UnevenOrZeroSamplesGiveNoVoltage)
{
    std::vector<std::int32_t> v = Steps(N, {{0, 200}});
    v[15] = 0;  // one zero among the twelve
    fixture::SetVoltage(v);
    EXPECT_EQ(CalcCoilVoltage(), 0);
    v[15] = 99;  // 200 > 2 x 99
    fixture::SetVoltage(v);
    EXPECT_EQ(CalcCoilVoltage(), 0);
    v[15] = 100;
    fixture::SetVoltage(v);
    EXPECT_GT(CalcCoilVoltage(), 0);
    fixture::SetVoltage(Steps(N, {}));
    EXPECT_EQ(CalcCoilVoltage(), 0);
    gVoltData.clear();
    EXPECT_EQ(CalcCoilVoltage(), 0);
}

class CoilCurrentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::NewRecord(5);
        gTestParam.iTrigCurrent = 10;  // 1 A
    }
    // Raw 100 (7.84 A) until 2000 with a spike of 200 at Spike. Smoothed over six samples, the peak
    // (117) first stands five samples before the spike.
    static void Pulse(std::int32_t Spike)
    {
        std::vector<std::int32_t> c = Steps(N, {{0, 100}, {2000, 0}});
        c[static_cast<std::size_t>(Spike)] = 200;
        fixture::SetCurrent(c);
    }
};

TEST_F(CoilCurrentTest, PeakInTheFirstTwoMillisecondsIsTheResult)
{
    Pulse(25);  // peak at 20
    std::int32_t span = -1;
    EXPECT_EQ(CalcCoilCurrent(span), 9176);  // RawToCurrent(117)
    // Above 1 A from 0; the smoothed current first reads below it at 2000.
    EXPECT_EQ(span, 2000);
}

TEST_F(CoilCurrentTest, PeakWellInsideThePulseGivesTheTrimmedMeanAfterIt)
{
    Pulse(26);  // peak at 21; samples 22..33: five of 117, seven of 100
    std::int32_t span = 0;
    EXPECT_EQ(CalcCoilCurrent(span), 8376);  // Round((1285 - 117 - 100) x 20000 / 2550)
}

TEST_F(CoilCurrentTest, PeakCloseBeforeTheDropIsTheResult)
{
    Pulse(1955);  // peak at 1950, the drop at 2000: 50 samples
    std::int32_t span = 0;
    EXPECT_EQ(CalcCoilCurrent(span), 9176);
    Pulse(1954);  // 51 samples before the drop
    EXPECT_EQ(CalcCoilCurrent(span), 8376);
}

TEST_F(CoilCurrentTest, ACurrentThatNeverFallsBackOrNeverRisesHasNoSpan)
{
    std::vector<std::int32_t> c = Steps(N, {{0, 100}});
    c[1005] = 200;
    fixture::SetCurrent(c);
    std::int32_t span = -1;
    EXPECT_EQ(CalcCoilCurrent(span), 9176);  // the peak, as the current never drops
    EXPECT_EQ(span, 0);

    fixture::SetCurrent(Steps(N, {{0, 10}}));  // 0.78 A, below the trigger
    EXPECT_EQ(CalcCoilCurrent(span), 784);
    EXPECT_EQ(span, 0);
    gCurrData.clear();
    EXPECT_EQ(CalcCoilCurrent(span), 0);
    EXPECT_EQ(span, 0);
}

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override { fixture::NewRecord(5); }
    static void Times(std::initializer_list<std::int32_t> t)
    {
        int k = 1;
        for (std::int32_t v : t) gContactTime[k++] = v;
    }
};

TEST_F(SyncTest, SpreadWithinAndBetweenPhasesOfAClose)
{
    gTestParam.iOperateMode = 0;
    gTestParam.iTimeDisplay = {1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0};
    Times({500, 520, 999, 999, 510, 530, 505, 999, 540, 999, 999, 999});
    CalcSyncTimes();
    EXPECT_EQ(gSyncTime[0], 20);
    EXPECT_EQ(gSyncTime[1], 25);
    EXPECT_EQ(gSyncTime[2], 0);
    EXPECT_EQ(gSyncTime[3], 540 - 520);  // phase times are the last closings: 520, 530, 540
}

TEST_F(SyncTest, OneBreakPerPhaseAndOnePhaseOnly)
{
    gTestParam.iOperateMode = 0;
    gTestParam.iTimeDisplay = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    Times({500, 0, 0, 0, 530, 0, 0, 0, 515});
    CalcSyncTimes();
    EXPECT_EQ(gSyncTime[0] | gSyncTime[1] | gSyncTime[2], 0);
    EXPECT_EQ(gSyncTime[3], 30);

    gTestParam.iTimeDisplay = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Times({500, 520});
    CalcSyncTimes();
    EXPECT_EQ(gSyncTime[3], 520);  // phases B and C count as 0
}

TEST_F(SyncTest, OpeningPhaseTimeFallsBackToTheLastWhenTheFirstIsZero)
{
    gTestParam.iTimeDisplay = {1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    Times({0, 50, 60, 0, 40});
    for (std::uint8_t op : {1, 3, 4}) {
        gTestParam.iOperateMode = op;
        CalcSyncTimes();
        EXPECT_EQ(gSyncTime[0], 60);
        EXPECT_EQ(gSyncTime[3], 60 - 0) << "phase A 60, phase B 40, phase C 0";
    }
    gTestParam.iOperateMode = 7;  // no phase time for an unknown operation
    CalcSyncTimes();
    EXPECT_EQ(gSyncTime[0], 60);
    EXPECT_EQ(gSyncTime[3], 0);
}

TEST_F(SyncTest, MainContactsOfClosingResistorsNeverTakePart)
{
    gTestParam.iOperateMode = 0;
    gTestParam.iTimeDisplay.fill(1);
    Times({500, 510, 900, 900, 500, 500, 900, 900, 500, 500, 900, 900});
    gTestParam.iTouchType = 1;
    CalcSyncTimes();
    EXPECT_EQ(gSyncTime[0], 10);
    EXPECT_EQ(gSyncTime[3], 10);
    gTestParam.iTouchType = 0;
    CalcSyncTimes();
    EXPECT_EQ(gSyncTime[0], 400);
}
