#include <gtest/gtest.h>

#include "SampleFixture.h"
#include "analysis/SampleAccess.h"
#include "analysis/TravelSpeed.h"

using fixture::Polyline;

namespace {

constexpr std::int32_t N = 5000;

// Travel scaled so that a stroke of 3000 raw is 300.0 mm: one raw step is 0.1 mm and a slope of one
// raw per sample is 1 m/s. The reference break is A1.
void StrokeSettings(std::uint8_t Operation, std::int32_t ContactIndex)
{
    fixture::NewRecord(5);
    gTestParam.iOperateMode = Operation;
    gTestParam.iM3TestEntry = 0;
    gTestParam.iResSetup = 1;
    gTestParam.iTestResDistance = 3000;
    gContactTime[1] = ContactIndex;
}

// A close: flat at 200, rising 3 raw per sample from 1000 to 2000, overshoot to 3300 at 2050, rebound to
// 3150 at 2150, settled at 3200 from 2250. A1 touches at 1800 (2600).
void CloseStroke()
{
    StrokeSettings(0, 1800);
    fixture::SetTravel(Polyline(N, {{0, 200}, {1000, 200}, {2000, 3200}, {2050, 3300}, {2150, 3150}, {2250, 3200}}));
}

// The mirror: an open from 3200 down to 200, A1 parting at 1200 (2600).
void OpenStroke()
{
    StrokeSettings(1, 1200);
    fixture::SetTravel(Polyline(N, {{0, 3200}, {1000, 3200}, {2000, 200}, {2050, 100}, {2150, 250}, {2250, 200}}));
}

struct TSpeedPoints {
    std::int32_t i1, s1, i2, s2;
};

TSpeedPoints SpeedPoints()
{
    TSpeedPoints p{};
    p.s1 = CalcSpeedContactPoint(p.i1);
    p.s2 = CalcSpeedFarPoint(p.i1, p.i2);
    return p;
}

}  // namespace

TEST(AnalyzeTravel, NeedsAStrokeOfAHundredRaw)
{
    fixture::NewRecord(5);
    gTestParam.iResSetup = 0;
    gTestParam.iTestResLength = 50;
    std::vector<std::int32_t> t(N, 1000);
    t[2500] = 1099;
    t[N - 4] = 5000;  // beyond N - 5: not part of the range
    fixture::SetTravel(t);
    EXPECT_FALSE(AnalyzeTravel());
    t[2500] = 1100;
    fixture::SetTravel(t);
    EXPECT_TRUE(AnalyzeTravel());
}

TEST(AnalyzeTravel, CloseStrokeFigures)
{
    CloseStroke();
    ASSERT_TRUE(AnalyzeTravel());
    EXPECT_EQ(gTravelAtContact, 2600);
    EXPECT_EQ(gTravelExtreme1, 3300);
    EXPECT_EQ(gTravelExtreme1Index, 2050);
    EXPECT_EQ(gTravelExtreme2, 3150);
    EXPECT_EQ(gTravelExtreme2Index, 2150);
    EXPECT_EQ(gTravelStartAvg, 200);
    EXPECT_EQ(gTravelEndAvg, 3200);
}

TEST(AnalyzeTravel, OpenStrokeFigures)
{
    OpenStroke();
    ASSERT_TRUE(AnalyzeTravel());
    EXPECT_EQ(gTravelAtContact, 2600);
    EXPECT_EQ(gTravelExtreme1, 100);
    EXPECT_EQ(gTravelExtreme1Index, 2050);
    EXPECT_EQ(gTravelExtreme2, 250);
    EXPECT_EQ(gTravelExtreme2Index, 2150);
    EXPECT_EQ(gTravelStartAvg, 3200);
    EXPECT_EQ(gTravelEndAvg, 200);
}

TEST(AnalyzeTravel, CompoundOperationsAndNoReferenceBreakLeaveTheFiguresAtZero)
{
    for (std::uint8_t op : {2, 3, 4}) {
        CloseStroke();
        gTravelAtContact = gTravelStartAvg = 77;
        gTestParam.iOperateMode = op;
        EXPECT_TRUE(AnalyzeTravel());
        EXPECT_EQ(gTravelAtContact, 0);
        EXPECT_EQ(gTravelStartAvg, 0);
        EXPECT_EQ(gTravelEndAvg, 0);
    }
    CloseStroke();
    gTestParam.iM3TestEntry = 12;  // no travel sensor
    EXPECT_FALSE(AnalyzeTravel());
    EXPECT_EQ(gTravelAtContact, 0);
}

TEST(AnalyzeTravel, ExtremesStayAtTheContactWhenNothingGoesBeyond)
{
    CloseStroke();
    fixture::SetTravel(Polyline(N, {{0, 200}, {1000, 200}, {1800, 2600}}));
    ASSERT_TRUE(AnalyzeTravel());
    EXPECT_EQ(gTravelExtreme1, 2600);
    EXPECT_EQ(gTravelExtreme1Index, 1800);
    EXPECT_EQ(gTravelExtreme2, 2600);
    EXPECT_EQ(gTravelExtreme2Index, 1800);
}

TEST(NormalizeTravelDirection, TurnsAnUpsideDownCloseOnce)
{
    CloseStroke();
    std::vector<std::int32_t> upsideDown = Polyline(N, {{0, 3400}, {1000, 3400}, {2000, 400}});
    fixture::SetTravel(upsideDown);
    NormalizeTravelDirection();
    EXPECT_EQ(TravelSample(0), 0);      // Max 3400 - 3400
    EXPECT_EQ(TravelSample(2500), 3000);
    const TByteBuffer turned = gTravelData;
    NormalizeTravelDirection();
    EXPECT_EQ(gTravelData, turned);

    gTestParam.iOperateMode = 1;  // an open falls: turned back
    NormalizeTravelDirection();
    EXPECT_EQ(TravelSample(0), 3000);
    EXPECT_EQ(TravelSample(2500), 0);
}

// Start mean 1000, Max 1500 and Min 500 equally far: no direction shows, so no operation turns the
// curve, however often it is asked.
TEST(NormalizeTravelDirection, AStartMidwayBetweenTheExtremesKeepsTheCurve)
{
    fixture::NewRecord(5);
    std::vector<std::int32_t> t(N, 1000);
    t[2000] = 1500;
    t[3000] = 500;
    fixture::SetTravel(t);
    const TByteBuffer laid = gTravelData;
    for (std::uint8_t op : {0, 1, 2, 3, 4}) {
        gTestParam.iOperateMode = op;
        for (int call = 1; call <= 2; ++call) {
            NormalizeTravelDirection();
            EXPECT_EQ(gTravelData, laid) << "operation " << int(op) << ", call " << call;
        }
    }
}

TEST(NormalizeTravelDirection, TheTailNeverWraps)
{
    fixture::NewRecord(5);
    gTestParam.iOperateMode = 0;
    // Start mean 1000, Max 1500, Min 400 farther: falling, so a close is turned about Max. A tail
    // sample above Max (past N - margin) reads 0, not a wrapped 16-bit value.
    std::vector<std::int32_t> t(N, 1000);
    t[2000] = 1500;
    t[3000] = 400;
    t[N - 2] = 1600;
    fixture::SetTravel(t);
    NormalizeTravelDirection();
    EXPECT_EQ(TravelSample(0), 500);
    EXPECT_EQ(TravelSample(2000), 0);
    EXPECT_EQ(TravelSample(3000), 1100);
    EXPECT_EQ(TravelSample(N - 2), 0);
}

TEST(TravelSearch, NearestSampleTieGoesShortOfTheTarget)
{
    fixture::NewRecord(5);
    gTestParam.iResSetup = 0;
    gTestParam.iTestResLength = 4095;  // one raw step is 1.0 mm: travel = 10 x raw
    fixture::SetTravel(Polyline(N, {{0, 0}, {100, 0}, {300, 200}}));
    gTravelExtreme1 = 200;
    gTravelExtreme1Index = 300;

    std::int32_t target = 1005;  // between 100 (1000) and 101 (1010): equally far
    EXPECT_EQ(FindCloseTravelIndex(target, 0, 400, true), 200);
    EXPECT_EQ(target, 100);
    target = 1006;
    EXPECT_EQ(FindCloseTravelIndex(target, 0, 400, true), 201);
    EXPECT_EQ(target, 101);
    target = 1006;  // backward: the same samples, met from the other end
    EXPECT_EQ(FindCloseTravelIndex(target, 400, 0, false), 201);
    target = 1006;  // an empty range keeps the start candidates
    EXPECT_EQ(FindCloseTravelIndex(target, 400, 0, true), 300);
    EXPECT_EQ(target, 200);
}

TEST(TravelSearch, OpenSearchStartsFromTheOtherEnd)
{
    fixture::NewRecord(5);
    gTestParam.iResSetup = 0;
    gTestParam.iTestResLength = 4095;
    fixture::SetTravel(Polyline(N, {{0, 200}, {100, 200}, {300, 0}}));
    gTravelExtreme1 = 0;
    gTravelExtreme1Index = 300;
    std::int32_t target = 1006;
    EXPECT_EQ(FindOpenTravelIndex(target, 0, 400, true), 199);  // 101 raw, falling
    EXPECT_EQ(target, 101);
    target = 5000;  // beyond every sample: the start value stays the nearest
    EXPECT_EQ(FindOpenTravelIndex(target, 0, 400, true), 0);
    EXPECT_EQ(target, 200);
}

struct TModeCase {
    std::uint8_t Mode;
    std::uint8_t HeFenDian;
    TSpeedPoints Expected;
};

class CloseSpeedModes : public ::testing::TestWithParam<TModeCase> {};

TEST_P(CloseSpeedModes, IntervalAndAverage)
{
    CloseStroke();
    const TModeCase c = GetParam();
    gTestParam.iCloseVMode = c.Mode;
    gTestParam.iHeFenDian = c.HeFenDian;
    gTestParam.iChaoCheng = 10;      // 10 mm
    gTestParam.iClosePreS = 20;      // 20 mm
    gTestParam.iCloseStartPer = 20;  // 20 %
    ASSERT_TRUE(AnalyzeTravel());
    const TSpeedPoints p = SpeedPoints();
    EXPECT_EQ(p.i1, c.Expected.i1);
    EXPECT_EQ(p.s1, c.Expected.s1);
    EXPECT_EQ(p.i2, c.Expected.i2);
    EXPECT_EQ(p.s2, c.Expected.s2);
    EXPECT_FLOAT_EQ(AverageSpeed(), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CloseSpeedModes,
    ::testing::Values(TModeCase{0, 0, {1800, 2600, 1700, 2300}},   // 10 ms before the contact
                      TModeCase{1, 0, {1750, 2450, 1850, 2750}},   // 5 ms on each side
                      TModeCase{2, 0, {1800, 2600, 1733, 2399}},   // 20 mm before (2400: 2399 is nearer)
                      TModeCase{3, 0, {1800, 2600, 1200, 800}},    // from 20 % of the stroke
                      TModeCase{4, 0, {1100, 500, 1900, 2900}},    // 10 % to 90 %
                      TModeCase{0, 1, {1833, 2699, 1733, 2399}}),  // contact point 10 mm short of the end
    [](const auto& info) { return "Mode" + std::to_string(info.param.Mode) + "HeFen" + std::to_string(info.param.HeFenDian); });

TEST(OpenSpeedModes, IntervalsAfterTheContact)
{
    OpenStroke();
    gTestParam.iOpenLastS = 20;
    gTestParam.iOpenEndPer = 80;
    ASSERT_TRUE(AnalyzeTravel());
    const struct {
        std::uint8_t Mode;
        TSpeedPoints Expected;
    } cases[] = {
        {0, {1200, 2600, 1300, 2300}},  // 10 ms after
        {1, {1150, 2750, 1250, 2450}},  // 5 ms on each side
        {2, {1200, 2600, 1267, 2399}},  // 20 mm after (2400 lies between 2402 and 2399)
        {3, {1200, 2600, 1800, 800}},   // up to 80 % of the stroke
        {4, {1100, 2900, 1900, 500}},   // 10 % to 90 %
    };
    for (const auto& c : cases) {
        gTestParam.iOpenVMode = c.Mode;
        const TSpeedPoints p = SpeedPoints();
        EXPECT_EQ(p.i1, c.Expected.i1) << int(c.Mode);
        EXPECT_EQ(p.s1, c.Expected.s1) << int(c.Mode);
        EXPECT_EQ(p.i2, c.Expected.i2) << int(c.Mode);
        EXPECT_EQ(p.s2, c.Expected.s2) << int(c.Mode);
        EXPECT_FLOAT_EQ(AverageSpeed(), 3.0f) << int(c.Mode);
    }
}

TEST(SpeedPoints, NoneForCompoundOperationsUnknownModesOrWithoutReference)
{
    CloseStroke();
    ASSERT_TRUE(AnalyzeTravel());
    gTestParam.iCloseVMode = 5;
    EXPECT_EQ(SpeedPoints().i1, 0);
    EXPECT_EQ(AverageSpeed(), 0.0f);
    gTestParam.iCloseVMode = 0;
    gTestParam.iM3TestEntry = 12;
    const TSpeedPoints p = SpeedPoints();
    EXPECT_EQ(p.i1 | p.s1 | p.i2 | p.s2, 0);
    gTestParam.iM3TestEntry = 0;
    gTestParam.iOperateMode = 3;
    EXPECT_EQ(SpeedPoints().s1, 0);
}

TEST(SpeedPoints, FarPointBeforeTheRecordReadsZero)
{
    CloseStroke();
    gContactTime[1] = 50;
    gTestParam.iCloseVMode = 0;
    const TSpeedPoints p = SpeedPoints();
    EXPECT_EQ(p.i2, -50);
    EXPECT_EQ(p.s2, 0);
}

TEST(MaxSpeed, LargestChangeOverTheWindow)
{
    CloseStroke();
    gTestParam.iMaxSpeedMode = 1;
    EXPECT_EQ(MaxSpeedWindow(), 100);
    EXPECT_EQ(CalcMaxSpeed(), 300);  // 300 raw in 100 samples: 30.0 mm in 10 ms
    gTestParam.iMaxSpeedMode = 0;
    EXPECT_EQ(MaxSpeedWindow(), 1);
    EXPECT_EQ(CalcMaxSpeed(), 3);
}
