#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "SampleFixture.h"
#include "analysis/ResistorChannels.h"
#include "analysis/ResultDisplay.h"
#include "analysis/TResultModel.h"

using fixture::Chan;
using fixture::Compute;
using fixture::ExpectTexts;
using fixture::Steps;

namespace {

constexpr std::int32_t N = 5000;
// Levels with iMinRes 100 ohm and iMaxRes 10 (1000 ohm) at 25 V: bypassed at 182 and above, branch
// open below 51, the resistor alone in between. Raw 127 is 251 ohm.
constexpr std::int32_t kBypassed = 220, kAlone = 127, kOpen = 20;

void Settings(std::uint8_t Operation, std::initializer_list<int> Enabled)
{
    fixture::OperationSettings(1, Operation, Enabled);
    gTestParam.iTouchVoltageType = 0;
    gTestParam.iMinRes = 100;
    gTestParam.iMaxRes = 10;
}

}  // namespace

TEST(ResistorClose, PreInsertionCutOutAndResistance)
{
    // Pair A1/A3 with its main contact; pair B1/B3 whose main contact is disabled is measured on the
    // resistor channel alone, although another main contact (A3) is enabled.
    Settings(0, {1, 3, 5});
    const auto resistor = Steps(N, {{0, kOpen}, {1000, kAlone}, {1100, kBypassed}});
    fixture::SetContact(1, resistor);
    fixture::SetContact(3, Steps(N, {{1100, 200}}));
    fixture::SetContact(5, resistor);
    fixture::SetContact(7, Steps(N, {{1300, 200}}));
    const TResultModel r = Compute();
    ExpectTexts(r, {{Chan("G", 1), "100.0"}, {Chan("Ts", 1), "10.0"}, {Chan("Tx", 1), "0.1"},
                    {Chan("Tc", 1), "251"},  {Chan("G", 3), "110.0"},
                    {Chan("G", 5), "110.0"}, {Chan("Ts", 5), "10.0"}, {Chan("Tc", 5), "251"}});
    EXPECT_TRUE(r.IsEmpty(Chan("Tx", 5)));
    EXPECT_TRUE(r.IsEmpty(Chan("G", 7)));
    EXPECT_EQ(gContactTime[1], 1100);
    EXPECT_EQ(gContactTime[5], 1100);
}

TEST(ResistorClose, WithoutAnyMainContactTheTimeIsTheBypass)
{
    Settings(0, {1});
    fixture::SetContact(1, Steps(N, {{0, kOpen}, {1000, kAlone}, {1100, kBypassed}}));
    fixture::SetContact(2, Steps(N, {{0, kOpen}}));  // disabled
    ExpectTexts(Compute(), {{Chan("G", 1), "110.0"}, {Chan("Ts", 1), "10.0"}});

    // A resistor that never conducts alone: inserted at 0, its window 50..450 holds nothing in range.
    fixture::SetContact(1, Steps(N, {{0, kOpen}, {1000, kBypassed}}));
    ExpectTexts(Compute(), {{Chan("G", 1), "100.0"}, {Chan("Ts", 1), "100.0"}, {Chan("Tc", 1), "0"}});
}

TEST(ResistorClose, AverageInWindowRoundsHalfToEven)
{
    Settings(0, {1});
    std::vector<std::int32_t> c(N, kOpen);
    c[100] = 100;
    c[200] = 101;
    c[600] = 150;  // outside the window of 50..450
    fixture::SetContact(1, c);
    EXPECT_EQ(AverageInWindow(0, 1, 51, 182), 100);
    c[100] = 102;
    fixture::SetContact(1, c);
    EXPECT_EQ(AverageInWindow(0, 1, 51, 182), 102);
    // The levels themselves are not in range.
    c[100] = 51;
    c[200] = 182;
    fixture::SetContact(1, c);
    EXPECT_EQ(AverageInWindow(0, 1, 51, 182), 0);
    EXPECT_EQ(AverageInWindow(N, 1, 51, 182), 0);  // beyond the data
}

TEST(ResistorSearches, BoundsAndNotFound)
{
    Settings(0, {1});
    fixture::SetContact(1, Steps(N, {{0, 51}, {1000, 52}, {2000, 182}, {3000, 20}}));
    EXPECT_EQ(FindFirstInRange(1, 51, 182), 1000);
    EXPECT_EQ(FindLastInRange(1, 51, 182), 1999);
    EXPECT_EQ(FindFirstInRangeFrom(2500, 1, 51, 182), 0);
    EXPECT_EQ(FindFirstAtLeast(0, 1, 182), 2000);
    EXPECT_EQ(FindLastAtLeast(1, 182), 2999);
    EXPECT_EQ(FindFirstAbove(1, 182), 0);
    EXPECT_EQ(FindLastAbove(1, 181), 2999);
    EXPECT_EQ(FindFirstBelow(0, 1, 51), 3000);
    EXPECT_EQ(FindFirstBelow(N, 1, 51), 0);  // a start beyond the scan
}

TEST(ResistorOpen, MainContactOpeningAndCutOut)
{
    Settings(1, {1, 3, 5, 9});
    const auto resistor = Steps(N, {{0, kBypassed}, {500, kAlone}, {600, kOpen}});
    fixture::SetContact(1, resistor);
    fixture::SetContact(3, Steps(N, {{0, 200}, {500, 20}}));
    fixture::SetContact(5, resistor);                                    // B3 disabled
    fixture::SetContact(9, Steps(N, {{0, kBypassed}, {600, kOpen}}));   // never conducts alone
    const TResultModel r = Compute();
    ExpectTexts(r, {{Chan("G", 1), "60.0"}, {Chan("G", 3), "50.0"}, {Chan("Tx", 1), "10.0"},
                    {Chan("G", 5), "50.0"}, {Chan("Tx", 5), "10.0"},
                    {Chan("G", 9), "0.0"},  {Chan("Tx", 9), "60.0"}});
    EXPECT_EQ(gContactTime[1], 500);
    EXPECT_EQ(gContactTime[9], 0);
    EXPECT_TRUE(r.IsEmpty(Chan("Ts", 1)));
    EXPECT_TRUE(r.IsEmpty(Chan("Tc", 1)));
}

TEST(ResistorCloseOpen, MainContactAtNinetySixCountsAsClosed)
{
    Settings(2, {1, 3, 5});
    const auto resistor = Steps(N, {{0, kOpen}, {1000, kAlone}, {1100, kBypassed}, {2900, kAlone}, {3000, kOpen}});
    fixture::SetContact(1, resistor);
    fixture::SetContact(3, Steps(N, {{1100, 96}, {1120, 200}, {3000, 20}}));
    fixture::SetContact(5, resistor);  // B3 disabled: measured on the resistor channel
    const TResultModel r = Compute();
    ExpectTexts(r, {{Chan("G", 3), "110.0"}, {Chan("Jd", 3), "189.9"},
                    {Chan("G", 1), "100.0"}, {Chan("Jd", 1), "199.9"}, {Chan("Tc", 1), "251"},
                    {Chan("G", 5), "110.0"}, {Chan("Jd", 5), "179.9"}, {Chan("Tc", 5), "251"},
                    {"EdtJDTime", "189.9"}});
    EXPECT_EQ(gContactTime[1], 1100);  // from the main contact of the pair
    EXPECT_EQ(gContactTime[5], 1100);
}

TEST(ResistorOpenClose, EveryChannelOnTheTwoLevels)
{
    Settings(3, {1, 3, 9});
    fixture::SetContact(1, Steps(N, {{0, kBypassed}, {500, kAlone}, {600, kOpen}, {3000, kAlone}, {3100, kBypassed}}));
    fixture::SetContact(3, Steps(N, {{0, 200}, {500, 20}, {3100, 200}}));
    fixture::SetContact(9, Steps(N, {{0, kBypassed}}));  // never opens: written as 0.0
    TResultModel before;
    before.SetText(Chan("G", 9), "previous");
    const TResultModel r = Compute(before);
    ExpectTexts(r, {{Chan("G", 1), "60.0"}, {Chan("G", 3), "50.0"}, {Chan("G", 9), "0.0"},
                    {"EdtWLTime", "-60.0"}, {"EdtFh", "250.0"}, {"EdtcH", "310.0"}});
}

TEST(ResistorOpenCloseOpen, SecondOpenCommandWhenTheLevelRisesAboveTheBypass)
{
    Settings(4, {1});
    gTestParam.iHFSetup = 0;
    // Back at exactly the bypass level at 3100 (reclosed for the search) but above it only from 3200.
    fixture::SetContact(1, Steps(N, {{0, kBypassed}, {500, kOpen}, {3100, 182}, {3200, kBypassed}, {4000, kOpen}}));
    ExpectTexts(Compute(), {{Chan("G", 1), "50.0"}, {Chan("Jd", 1), "89.9"}, {"EdtCFTime", "50.0"},
                            {"EdtHZTime", "10.0"}, {"EdtJDTime", "89.9"}, {"EdtZFTime", "79.9"}});
}
