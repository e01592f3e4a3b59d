#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "SampleFixture.h"
#include "analysis/GraphiteChannels.h"
#include "analysis/TResultModel.h"

using fixture::Chan;
using fixture::Steps;

namespace {

constexpr std::int32_t N = 5000;

// Defaults: iMinCRes 10 (1.0 mOhm) is level 12, iMaxCRes 18 mOhm level 229.
void Settings(std::uint8_t Operation)
{
    fixture::NewRecord(5);
    gTestParam.iOperateMode = Operation;
    gTestParam.iTouchType = 2;
    gTestParam.iMinCRes = 10;
    gTestParam.iMaxCRes = 18;
    gTestParam.iTimeDisplay.fill(1);
}

}  // namespace

TEST(Graphite, WholeClose)
{
    Settings(0);
    fixture::SetContact(1, Steps(N, {{0, 255}, {1000, 150}, {1200, 12}}));  // 12 is not above the minimum
    fixture::SetContact(5, Steps(N, {{0, 229}, {1000, 228}, {1100, 5}}));   // 229 is not below the maximum
    fixture::SetContact(3, Steps(N, {{0, 255}, {1000, 0}}));                // never analysed in this mode
    gTestParam.iTimeDisplay = {1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    const TResultModel r = fixture::Compute();
    fixture::ExpectTexts(r, {{Chan("G", 1), "119.9"}, {Chan("Ts", 1), "100.0"},
                             {Chan("G", 5), "109.9"}, {Chan("Ts", 5), "100.0"},
                             // No data: G is 0 and, 0 being below the maximum, so is the touch.
                             {Chan("G", 2), "0.0"},   {Chan("Ts", 2), "0.0"},
                             // Phase A: A1 1199, A2 0 and A3 (never set) 0; phase B 1099.
                             {"EdtAx", "119.9"},      {"EdtBx", "0.0"},        {"Edt3x", "119.9"}});
    EXPECT_EQ(gContactTime[1], 1199);
    EXPECT_TRUE(r.IsEmpty(Chan("G", 3)));
    EXPECT_TRUE(r.IsEmpty(Chan("Tc", 1)));  // no bounce cells in this mode
}

TEST(Graphite, WholeOpen)
{
    Settings(1);
    fixture::SetContact(1, Steps(N, {{0, 12}, {500, 13}, {600, 150}, {800, 229}}));
    gTestParam.iTimeDisplay = {1};
    const TResultModel r = fixture::Compute();
    fixture::ExpectTexts(r, {{Chan("G", 1), "50.0"}, {Chan("Ts", 1), "79.9"}, {"EdtAx", "0.0"}, {"Edt3x", "50.0"}});
    EXPECT_EQ(gContactTime[1], 500);
}

TEST(Graphite, LevelsFromTheSettings)
{
    Settings(0);
    fixture::SetContact(1, Steps(N, {{0, 255}, {1000, 2}, {1100, 1}}));
    gTestParam.iMinCRes = 1;   // level 1: 2 is above it
    gTestParam.iMaxCRes = 21;  // level 267: every sample is below it
    TResultModel r;
    AnalyzeAnalogChannels(r);
    EXPECT_EQ(r.Text(Chan("G", 1)), "109.9");
    EXPECT_EQ(r.Text(Chan("Ts", 1)), "0.0");
    gTestParam.iMaxCRes = 20;  // level 255: the first 255 is not below it
    AnalyzeAnalogChannels(r);
    EXPECT_EQ(r.Text(Chan("Ts", 1)), "100.0");
}

TEST(Graphite, CompoundOperationsLeaveEverythingAsItWas)
{
    for (std::uint8_t op : {2, 3, 4}) {
        Settings(op);
        fixture::SetContact(1, Steps(N, {{0, 255}, {1000, 0}}));
        gContactTime[1] = 77;
        TResultModel r;
        r.SetText(Chan("G", 1), "previous");
        AnalyzeAnalogChannels(r);
        EXPECT_EQ(r.Text(Chan("G", 1)), "previous");
        EXPECT_TRUE(r.IsEmpty(Chan("Ts", 1)));
        EXPECT_EQ(gContactTime[1], 77);
    }
}
