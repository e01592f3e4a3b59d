// The cursor read-out: values at the pointer, the resistor channels and the span between two cursors.
#include <gtest/gtest.h>

#include <cmath>

#include "SampleFixture.h"
#include "analysis/CursorValues.h"

using fixture::Polyline;
using fixture::Steps;

namespace {

constexpr std::int32_t N = 30000;  // 3.0 s; the end margin is 14, so the last sample read is 29986
constexpr std::int32_t M = 29986;

// Travel scaled so that one raw step is 1.0 mm (iTestResLength 4095 mm over 4095 raw): flat at 100,
// rising 0.1 raw per sample from 10 000 to 12 000, flat at 300, then rising 0.2 raw per sample over
// the last 1 000 samples. Coil voltage 200 raw from 500 ms and 255 raw from the last sample read;
// coil current 51 raw, 102 raw from the last sample read.
void Record(std::uint8_t operation = 0)
{
    fixture::NewRecord(30);
    gTestParam.iOperateMode = operation;
    gTestParam.iResSetup = 0;
    gTestParam.iTestResLength = 4095;
    fixture::SetTravel(Polyline(N, {{0, 100}, {10000, 100}, {12000, 300}, {29000, 300}, {30000, 500}}));
    fixture::SetVoltage(Steps(N, {{5000, 200}, {M, 255}}));
    fixture::SetCurrent(Steps(N, {{0, 51}, {M, 102}}));
}

}  // namespace

TEST(PointerValues, ReadsEveryCurveAtThePointer)
{
    Record();
    const TPointerValues v = PointerValues(1100.04);  // sample 11000: travel 200 raw, 210 raw at 11100
    EXPECT_EQ(v.time, "1100.0");
    EXPECT_EQ(v.travel, "100.0");   // 200 - 100 raw
    EXPECT_EQ(v.speed, "1.00");     // 10 mm in 10 ms
    EXPECT_EQ(v.voltage, "207");    // Round(200 x 260 / 255 + 3)
    EXPECT_EQ(v.current, "4.00");   // 51 x 20 A / 255
    EXPECT_FALSE(v.hasResistances);  // metal contacts
}

TEST(PointerValues, SpeedCarriesTheSignOfTheOperation)
{
    const struct {
        std::uint8_t operation;
        const char* speed;
    } cases[] = {{0, "1.00"}, {1, "-1.00"}, {2, "1.00"}, {3, "-1.00"}, {4, "-1.00"}};
    for (const auto& c : cases) {
        Record(c.operation);
        EXPECT_EQ(PointerValues(1100.0).speed, c.speed) << int(c.operation);
    }
}

TEST(PointerValues, BeyondTheRecordReadsTheLastSampleButShowsThePointersTime)
{
    Record();
    const TPointerValues v = PointerValues(3250.0);
    EXPECT_EQ(PointerSample(3250.0), M);
    EXPECT_EQ(v.time, "3250.0");
    EXPECT_EQ(v.travel, "397.0");  // travel at 29 986: 300 + 200 x 986 / 1000 = 497 raw
    EXPECT_EQ(v.voltage, "263");
    EXPECT_EQ(v.current, "8.00");
}

// Within the last 100 samples the window ahead would run past the data: the 100 samples before the
// pointer give the speed (497 - 477 raw at the last sample, 480 - 460 raw at 29 900).
TEST(PointerValues, SpeedNearTheEndLooksBack)
{
    Record();
    EXPECT_EQ(PointerValues(3250.0).speed, "2.00");
    EXPECT_EQ(PointerValues(2990.0).speed, "2.00");
}

TEST(PointerValues, ClosingResistorChannelsShowOhmsWithinTheLimits)
{
    Record();
    gTestParam.iTouchType = 1;
    gTestParam.iTouchVoltageType = 0;  // 25 V: raw = 63750 div (ohm + 250)
    gTestParam.iMinRes = 50;           // highest raw 63750 div 300 = 212
    gTestParam.iMaxRes = 50;           // 5000 ohm: lowest raw 63750 div 5250 = 12
    const std::int32_t raw[6] = {127, 212, 213, 12, 11, 127};  // A1, A2, B1, B2, C1, C2
    for (std::size_t r = 0; r < 6; ++r) {
        const int k = kReadOutResistorChannels[r];
        fixture::SetContact(k, Steps(N, {{0, raw[r]}}));
        gTestParam.TimeDisplay(k) = 1;
    }
    gTestParam.TimeDisplay(10) = 0;  // C2 not tested
    const TPointerValues v = PointerValues(100.0);
    ASSERT_TRUE(v.hasResistances);
    // 63750 div 127 - 250 = 251; 300 - 250 = 50; 5312 - 250 = 5062.
    const std::array<std::string, 6> expected = {"251", "50", "", "5062", "", ""};
    EXPECT_EQ(v.resistances, expected);
}

TEST(PointerValues, GraphiteChannelsShowMilliohmsAndOtherTypesNothing)
{
    Record();
    gTestParam.iTouchType = 2;
    const std::int32_t raw[6] = {255, 100, 0, 1, 128, 254};
    for (std::size_t r = 0; r < 6; ++r) {
        fixture::SetContact(kReadOutResistorChannels[r], Steps(N, {{0, raw[r]}}));
        gTestParam.TimeDisplay(kReadOutResistorChannels[r]) = 1;
    }
    // raw x 200 div 255, in tenths: 200, 78, 0, 0, 100, 199.
    EXPECT_EQ(PointerValues(100.0).resistances,
              (std::array<std::string, 6>{"20.0", "7.8", "0.0", "0.0", "10.0", "19.9"}));

    gTestParam.iTouchType = 3;
    const TPointerValues other = PointerValues(100.0);
    EXPECT_TRUE(other.hasResistances);
    EXPECT_EQ(other.resistances, (std::array<std::string, 6>{}));
}

TEST(CursorSample, AcceptsTimesWithinTheRecordOnly)
{
    Record();
    const struct {
        double t;
        std::optional<std::int32_t> sample;
    } cases[] = {
        {0.0, 0},        {12.25, 122},  // halves to even
        {12.75, 128},    {-0.1, std::nullopt},
        {3000.0, M},     {2999.0, M},   // beyond the last sample read: that sample
        {3000.05, std::nullopt},        {std::nan(""), std::nullopt},
        {INFINITY, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CursorSample(c.t), c.sample) << c.t;
}

TEST(CursorSpan, TimeTravelAndAverageSpeedBetweenTheCursors)
{
    Record();
    EXPECT_EQ(CursorTravel(11000), 1000);  // 100.0 mm from the first sample

    const TCursorSpan span = CursorSpan(1500, 250, 1000, 50);
    EXPECT_EQ(span.time, "50.0");
    EXPECT_EQ(span.travel, "20.0");
    EXPECT_EQ(span.averageSpeed, "0.400");  // 200 tenths of a mm in 500 tenths of a ms
    EXPECT_EQ(CursorSpan(0, 0, 3, 1).averageSpeed, "0.333");
    EXPECT_EQ(CursorSpan(3, 2, 0, 0).averageSpeed, "0.667");

    const TCursorSpan same = CursorSpan(700, 40, 700, 40);
    EXPECT_EQ(same.time, "0.0");
    EXPECT_EQ(same.travel, "0.0");
    EXPECT_FALSE(same.averageSpeed);
}
