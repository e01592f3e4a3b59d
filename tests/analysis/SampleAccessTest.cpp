#include <gtest/gtest.h>

#include "SampleFixture.h"
#include "analysis/SampleAccess.h"

using fixture::NewRecord;

class SampleAccessTest : public ::testing::Test {
protected:
    void SetUp() override { NewRecord(5); }  // N = 5000
};

TEST_F(SampleAccessTest, SamplesOfCompleteFramesEndAtNMinusOne)
{
    std::vector<std::int32_t> travel(5000, 0x1234), bytes(5000, 200);
    fixture::SetTravel(travel);
    fixture::SetVoltage(bytes);
    fixture::SetCurrent(bytes);
    fixture::SetContact(3, bytes);
    EXPECT_EQ(gTravelData.size(), 10004u);
    EXPECT_EQ(gChanData[3].size(), 5005u);

    EXPECT_EQ(TravelSample(4999), 0x1234);
    EXPECT_EQ(VoltageSample(4999), 200);
    EXPECT_EQ(AcquiredCurrentSample(4999), 200);
    EXPECT_EQ(ContactSample(4999, 3), 200);
    for (std::int32_t i : {5000, -1, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(TravelSample(i), 0) << i;
        EXPECT_EQ(VoltageSample(i), 0) << i;
        EXPECT_EQ(CurrentSample(i), 0) << i;
        EXPECT_EQ(ContactSample(i, 3), 0) << i;
    }
}

TEST_F(SampleAccessTest, ChecksumAndHeaderAreNeverReadAsSamples)
{
    fixture::SetContact(1, std::vector<std::int32_t>(10, 150));
    fixture::SetContact(12, std::vector<std::int32_t>(10, 150));
    // The frame's sum byte would read as sample 10.
    EXPECT_EQ(ContactSample(10, 1), 0);
    EXPECT_EQ(ContactSample(0, 0), 0);
    EXPECT_EQ(ContactSample(0, 13), 0);
    EXPECT_EQ(ContactSample(0, 12), 150);

    gTravelData = {'J', 0, 0, 0x10, 0x20, 0x30};  // one sample and a sum byte: the sample is valid
    EXPECT_EQ(TravelSample(0), 0x2010);
    gTravelData.pop_back();  // a short frame: the high byte would be the last byte
    EXPECT_EQ(TravelSample(0), 0);
}

TEST_F(SampleAccessTest, EmptyBuffersReadZero)
{
    for (std::int32_t i : {0, 1, 4999}) {
        EXPECT_EQ(TravelSample(i), 0);
        EXPECT_EQ(VoltageSample(i), 0);
        EXPECT_EQ(CurrentSample(i), 0);
        EXPECT_EQ(ContactSample(i, 1), 0);
    }
}

TEST_F(SampleAccessTest, CurrentIsSmoothedFromTheAcquiredFrameWhichStaysAsAcquired)
{
    // Sums 0+0+0+0+0+3 = 3 -> 0.5 -> 0 (half to even), 9 -> 1.5 -> 2.
    std::vector<std::int32_t> s(5000, 0);
    s[5] = 3;
    s[105] = 6;
    s[106] = 3;
    s[4999] = 60;
    fixture::SetCurrent(s);
    const TByteBuffer acquired = gCurrData;

    EXPECT_EQ(CurrentSample(0), 0);
    EXPECT_EQ(CurrentSample(101), 2);  // 6 + 3 = 9 -> 1.5 -> 2
    EXPECT_EQ(CurrentSample(100), 1);  // 6 -> 1
    // N - margin = 4995 is the last smoothed sample; it takes sample N (beyond the data) as 0.
    EXPECT_EQ(CurrentSample(4995), 10);
    EXPECT_EQ(CurrentSample(4996), 0);   // acquired value beyond the smoothed range
    EXPECT_EQ(CurrentSample(4999), 60);
    EXPECT_EQ(AcquiredCurrentSample(105), 6);
    EXPECT_EQ(gCurrData, acquired);
}

TEST_F(SampleAccessTest, SetTravelSampleWritesInsideTheSamplesOnly)
{
    fixture::SetTravel({100, 200, 300});
    const std::uint8_t sum = gTravelData.back();
    SetTravelSample(1000, 200, 1);
    EXPECT_EQ(TravelSample(1), 800);
    SetTravelSample(1000, 0, 3);   // beyond: would hit the sum byte
    SetTravelSample(1000, 0, -1);
    EXPECT_EQ(gTravelData.back(), sum);
    EXPECT_EQ(gTravelData.size(), 10u);
    SetTravelSample(100, 300, 2);  // below zero: stored as 0, not wrapped to 65336
    EXPECT_EQ(TravelSample(2), 0);
}

TEST_F(SampleAccessTest, ResetSampleArraysEmptiesTheFifteenCurvesOnly)
{
    fixture::SetVoltage({1});
    fixture::SetCurrent({1});
    fixture::SetTravel({1});
    for (int k = 1; k <= 12; ++k) fixture::SetContact(k, {1});
    gRecordData = {1, 2, 3};
    ResetSampleArrays();
    EXPECT_TRUE(gVoltData.empty() && gCurrData.empty() && gTravelData.empty());
    for (int k = 1; k <= 12; ++k) EXPECT_TRUE(gChanData[k].empty());
    EXPECT_EQ(gRecordData.size(), 3u);
}

TEST(Conversions, VoltageCurrentContact)
{
    NewRecord(5);
    EXPECT_EQ(RawToVoltage(0), 0);
    EXPECT_EQ(RawToVoltage(1), 4);
    EXPECT_EQ(RawToVoltage(255), 263);
    EXPECT_EQ(RawToVoltage(128), 134);  // 130.5 + 3 = 133.5...: 128*260/255 = 130.51 -> 133.51 -> 134
    EXPECT_EQ(RawToCurrent(0), 0);
    EXPECT_EQ(RawToCurrent(1), 78);
    EXPECT_EQ(RawToCurrent(255), 20000);
    EXPECT_FALSE(IsContactClosed(96));
    EXPECT_TRUE(IsContactClosed(97));
}

TEST(Conversions, TravelByNominalLength)
{
    NewRecord(5);
    gTestParam.iResSetup = 0;
    gTestParam.iTestResLength = 50;
    EXPECT_EQ(RawToTravel(4095), 500);
    EXPECT_EQ(RawToTravel(-4095), 500);
    EXPECT_EQ(RawToTravel(0), 0);
    EXPECT_EQ(RawToTravel(41), 5);  // 5.006
    EXPECT_EQ(RawToTravel(40), 5);  // 4.884
}

TEST(Conversions, TravelByMeasuredStroke)
{
    NewRecord(5);
    gTestParam.iResSetup = 1;
    gTestParam.iTestResDistance = 1200;  // 120.0 mm
    // Start mean 100, end mean (samples N-18..N-14) 3100: a stroke of 3000 raw is 1200 tenths.
    fixture::SetTravel(fixture::Steps(5000, {{0, 100}, {1000, 3100}}));
    EXPECT_EQ(RawToTravel(3000), 1200);
    EXPECT_EQ(RawToTravel(-1500), 600);
    EXPECT_EQ(RawToTravel(1), 0);   // 0.4
    EXPECT_EQ(RawToTravel(5), 2);   // 2.0
    const TTravelScale scale;
    for (std::int32_t d : {0, 1, 7, 333, 1500, 3000, 65535}) EXPECT_EQ(scale(d), RawToTravel(d)) << d;

    // Equal start and end means: no stroke, every travel is 0.
    fixture::SetTravel(fixture::Steps(5000, {{0, 100}, {1000, 3100}, {4980, 100}}));
    EXPECT_EQ(RawToTravel(3000), 0);
    EXPECT_EQ(RawToTravel(65535), 0);
}

TEST(Conversions, TravelByMeasuredStrokeTakesTheStrokeFromTheSingleMeansExactly)
{
    // Start mean 1001 / 5 = 200.2, end mean 15017 / 5 = 3003.4: a stroke of 2803.2 raw is 30.0 mm, so a
    // delta of 2920 raw is exactly 312.5 tenths and 584 raw exactly 62.5; the single-precision steps
    // decide the half. The means are held as singles (200.19999695, 3003.39990234); their difference
    // 2803.19990540 is exact, s = 205.36262512, f = 1.46083057; 2920 raw scales to 213.91941833, and
    // 213.91941833 x f = 312.50003052 rounds to 313 (42.78388214 x f = 62.50000381 to 63). Rounding the
    // difference to a single first (2803.2000) would make f smaller and give 312 and 62.
    NewRecord(1);  // N = 1000, the end mean is taken over samples 982..986
    gTestParam.iResSetup = 1;
    gTestParam.iTestResDistance = 300;
    fixture::SetTravel(fixture::Steps(1000, {{0, 201}, {1, 200}, {500, 3005}, {983, 3003}}));
    EXPECT_EQ(RawToTravel(2920), 313);
    EXPECT_EQ(RawToTravel(584), 63);
    EXPECT_EQ(RawToTravel(2803), 300);  // 29.99957 mm
}

TEST(Conversions, Resistance)
{
    NewRecord(5);
    gTestParam.iTouchVoltageType = 0;
    EXPECT_EQ(ResistanceToRaw(0), 0);
    EXPECT_EQ(ResistanceToRaw(250), 127);
    EXPECT_EQ(ResistanceToRaw(100), 182);
    EXPECT_EQ(ResistanceToRaw(1000), 51);
    EXPECT_EQ(ResistanceToRaw(-250), 0);  // zero divisor
    EXPECT_EQ(RawToResistance(127), 251);
    EXPECT_EQ(RawToResistance(0), 0);
    gTestParam.iTouchVoltageType = 1;
    EXPECT_EQ(ResistanceToRaw(100), 212);
    EXPECT_EQ(ResistanceToRaw(1000), 85);
    EXPECT_EQ(RawToResistance(212), 101);
}

TEST(Conversions, SlopeInterpolationMarkers)
{
    NewRecord(5);
    EXPECT_EQ(Slope(5, 5, 1.0, 2.0), 0.0);
    EXPECT_DOUBLE_EQ(Slope(10, 0, 0.0, 5.0), 0.5);
    EXPECT_DOUBLE_EQ(Slope(0, 10, 0.0, 5.0), -0.5);

    std::vector<std::int32_t> t(5000, 0);
    t[20] = 100;
    t[25] = 9999;  // between the tenth samples: never enters
    t[30] = 300;
    fixture::SetTravel(t);
    EXPECT_DOUBLE_EQ(InterpolatedTravel(25), 200.0);
    EXPECT_DOUBLE_EQ(InterpolatedTravel(21), 120.0);
    EXPECT_DOUBLE_EQ(InterpolatedTravel(30), 300.0);

    std::int32_t at = 0;
    EXPECT_DOUBLE_EQ(MarkerLeftEnd(at, 500, true, 1000.0), 990.0);
    EXPECT_EQ(at, 490);
    EXPECT_DOUBLE_EQ(MarkerRightEnd(at, 500, true, 1000.0), 1010.0);
    EXPECT_EQ(at, 510);
    EXPECT_DOUBLE_EQ(MarkerLeftEnd(at, 500, false, 1000.0), 1010.0);
    EXPECT_DOUBLE_EQ(MarkerRightEnd(at, 500, false, 1000.0), 990.0);
}

TEST(SpeedCurve, WindowAheadThenBehindNearTheEnd)
{
    NewRecord(5);
    gTestParam.iOperateMode = 1;
    // Falls by 1 raw per sample, by 2 from sample 4900 on.
    std::vector<std::int32_t> t(5000);
    for (std::int32_t i = 0; i < 5000; ++i) t[i] = 20000 - i - (i > 4900 ? i - 4900 : 0);
    fixture::SetTravel(t);
    const std::int32_t sign = SpeedCurveSign();
    EXPECT_EQ(sign, -1);
    EXPECT_EQ(SpeedWindowDelta(0, sign), 100);
    EXPECT_EQ(SpeedCurveValue(4889, sign), 189);  // 4989 = N - 11: still the window ahead
    EXPECT_EQ(SpeedCurveValue(4890, sign), 100);  // the window behind: 4790..4890
    gTestParam.iOperateMode = 2;
    EXPECT_EQ(SpeedCurveSign(), 1);
}

TEST(SpeedCurve, TravelReferenceBreak)
{
    NewRecord(5);
    gTestParam.iM3TestEntry = 0;
    EXPECT_EQ(TravelReferenceBreak(), 1);
    gTestParam.iM3TestEntry = 11;
    EXPECT_EQ(TravelReferenceBreak(), 12);
    gTestParam.iM3TestEntry = 12;
    EXPECT_EQ(TravelReferenceBreak(), 0);
}
