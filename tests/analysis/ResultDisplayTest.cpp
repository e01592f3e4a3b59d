#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "SampleFixture.h"
#include "analysis/ResultDisplay.h"
#include "analysis/SampleAccess.h"
#include "analysis/TResultModel.h"

using fixture::Polyline;
using fixture::Chan;
using fixture::ExpectTexts;
using fixture::Steps;

namespace {

constexpr std::int32_t N = 5000;

// Settings every whole-test case shares: all results shown, travel scaled so one raw step is 0.1 mm.
void CommonSettings(std::uint8_t Operation)
{
    fixture::NewRecord(5);
    TTestParam& p = gTestParam;
    p.iOperateMode = Operation;
    p.iTouchType = 0;
    p.iTrigVoltage = 100;
    p.iTrigCurrent = 10;
    p.iM3TestEntry = 0;
    p.iResSetup = 1;
    p.iTestResDistance = 3000;
    p.iCloseVMode = p.iOpenVMode = 0;
    p.iMaxSpeedMode = 1;
    fixture::ShowEverySummary();
    p.iTimeDisplay = {1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Coil: raw 215 (222 V) from 500 to 3000; raw 67 (5255 mA) from 500 to 1500.
    fixture::SetVoltage(Steps(N, {{500, 215}, {3000, 0}}));
    fixture::SetCurrent(Steps(N, {{500, 67}, {1500, 0}}));
}

// A close: A1 touches at 1000, leaves at 1010 and is back at 1030; A2 closes at 1020, B1 at 1010, C1
// at 1040; A3 is disabled but closes at 1500. Travel rises 3 raw per sample (3 m/s) from 200 at 200 to
// 3200 at 1200, overshoots to 3300 and rebounds to 3150 before it settles.
void WholeClose()
{
    CommonSettings(0);
    fixture::SetContact(1, Steps(N, {{1000, 200}, {1010, 20}, {1030, 200}}));
    fixture::SetContact(2, Steps(N, {{1020, 200}}));
    fixture::SetContact(3, Steps(N, {{1500, 200}}));
    fixture::SetContact(5, Steps(N, {{1010, 200}}));
    fixture::SetContact(9, Steps(N, {{1040, 200}}));
    fixture::SetTravel(Polyline(N, {{0, 200}, {200, 200}, {1200, 3200}, {1250, 3300}, {1350, 3150}, {1450, 3200}}));
}

// The mirror of WholeClose as an open: the contacts part 60 mm into the stroke, A1 at 400 (with a
// bounce back from 410 to 430), A2 at 420, B1 at 410, C1 at 440.
void WholeOpen()
{
    CommonSettings(1);
    fixture::SetContact(1, Steps(N, {{0, 200}, {400, 20}, {410, 200}, {430, 20}}));
    fixture::SetContact(2, Steps(N, {{0, 200}, {420, 20}}));
    fixture::SetContact(3, Steps(N, {{0, 200}, {1500, 20}}));
    fixture::SetContact(5, Steps(N, {{0, 200}, {410, 20}}));
    fixture::SetContact(9, Steps(N, {{0, 200}, {440, 20}}));
    fixture::SetTravel(Polyline(N, {{0, 3200}, {200, 3200}, {1200, 200}, {1250, 100}, {1350, 250}, {1450, 200}}));
}

const std::map<std::string, std::string> kCoilAndTravel = {
    {"EdtVoltage", "222"},        {"EdtTrigCurrent", "5.26"},   {"EdtTrigR", "42"},
    {"EdtFk", "100.3"},           {"EdtAlldistance", "300.0"},  {"EdtOpenDistance", "240.0"},
    {"EdtOverDistance", "60.0"},  {"EdtExcessDistance", "10.0"}, {"EdtReboundDistance", "5.0"},
    {"EdtSpeed", "3.00"},         {"EdtMaxSpeed", "3.00"},
};

}  // namespace

TEST(CalculateAndShow, WholeCloseOfMetalContacts)
{
    WholeClose();
    TResultModel results;
    CalculateAndShow(results);

    ExpectTexts(results, kCoilAndTravel);
    ExpectTexts(results, {{Chan("G", 1), "100.0"}, {Chan("Ts", 1), "3.0"}, {Chan("Tc", 1), "1"},
                          {Chan("G", 2), "102.0"}, {Chan("Ts", 2), "0.0"}, {Chan("Tc", 2), "0"},
                          {Chan("G", 5), "101.0"}, {Chan("G", 9), "104.0"},
                          {"EdtAx", "2.0"}, {"EdtBx", "0.0"}, {"EdtCx", "0.0"}, {"Edt3x", "3.0"}});
    // A disabled break gets its instant but no cells; nothing compound is written.
    EXPECT_EQ(gContactTime[3], 1500);
    for (const char* column : {"G", "Ts", "Tc", "Tx", "Jd"}) EXPECT_TRUE(results.IsEmpty(Chan(column, 3)));
    for (const char* name : {"EdtJDTime", "EdtWLTime", "EdtFh", "EdtcH", "EdtCFTime", "EdtHZTime", "EdtZFTime"})
        EXPECT_TRUE(results.IsEmpty(name)) << name;
    EXPECT_EQ(gTravelAtContact, 2600);
}

TEST(CalculateAndShow, WholeOpenOfMetalContacts)
{
    WholeOpen();
    TResultModel results;
    CalculateAndShow(results);
    ExpectTexts(results, kCoilAndTravel);
    // Phases open with their first break: A at 400, B at 410, C at 440.
    ExpectTexts(results, {{Chan("G", 1), "40.0"}, {Chan("Ts", 1), "3.0"}, {Chan("Tc", 1), "1"},
                          {Chan("G", 2), "42.0"}, {Chan("G", 5), "41.0"}, {Chan("G", 9), "44.0"},
                          {"EdtAx", "2.0"}, {"Edt3x", "4.0"}});
}

TEST(CalculateAndShow, RecomputingGivesTheSameResultsAndKeepsTheAcquiredSamples)
{
    WholeClose();
    const TByteBuffer current = gCurrData;
    TResultModel first, second;
    CalculateAndShow(first);
    CalculateAndShow(second);
    EXPECT_EQ(first.Texts(), second.Texts());
    EXPECT_EQ(gCurrData, current);
}

// A close whose sensor drops out once before the motion, reading 0 for one sample: the start (1000)
// lies exactly midway between that 0 and the overtravel peak (2000). Travel rises 3 raw per sample from
// 1000 at 800 to 1900 at 1100 (1600 when A1 touches at 1000), peaks at 2000 at 1150, rebounds to 1850
// at 1200 and settles at 1900 from 1250. The stroke of 900 raw is 90.0 mm: one raw is 0.1 mm.
TEST(CalculateAndShow, RecomputingATravelWhoseStartLiesMidwayGivesTheSameResults)
{
    WholeClose();
    gTestParam.iTestResDistance = 900;
    gTestParam.iCloseVMode = 4;  // from 10 % to 90 % of the stroke
    std::vector<std::int32_t> travel =
        Polyline(N, {{0, 1000}, {800, 1000}, {1100, 1900}, {1150, 2000}, {1200, 1850}, {1250, 1900}});
    travel[300] = 0;
    fixture::SetTravel(travel);
    const TByteBuffer laid = gTravelData;

    // Open distance 1600 - 1000, overtravel 2000 - 1900, rebound 1900 - 1850. The speed runs from 1090
    // (10 %, at 830) to 1810 (90 %, at 1070): 720 raw in 240 samples. The dropout's jump of 1000 raw
    // within one 10 ms window is the largest change: 10.00 m/s.
    const std::map<std::string, std::string> expected = {
        {"EdtAlldistance", "90.0"},     {"EdtOpenDistance", "60.0"}, {"EdtOverDistance", "30.0"},
        {"EdtExcessDistance", "10.0"},  {"EdtReboundDistance", "5.0"}, {"EdtSpeed", "3.00"},
        {"EdtMaxSpeed", "10.00"},
    };
    for (int computation = 1; computation <= 3; ++computation) {
        SCOPED_TRACE(computation);
        TResultModel results;
        CalculateAndShow(results);
        ExpectTexts(results, expected);
        EXPECT_EQ(gTravelData, laid);
    }
}

TEST(CalculateAndShow, AnUpsideDownTravelSensorGivesTheSameResults)
{
    WholeClose();
    TResultModel upright;
    CalculateAndShow(upright);

    WholeClose();
    fixture::SetTravel(Polyline(N, {{0, 3400}, {200, 3400}, {1200, 400}, {1250, 300}, {1350, 450}, {1450, 400}}));
    TResultModel turned;
    CalculateAndShow(turned);
    EXPECT_EQ(turned.Texts(), upright.Texts());
}

TEST(CalculateAndShow, CellsItDoesNotWriteKeepTheirText)
{
    WholeClose();
    TResultModel results;
    results.SetText(Chan("Jd", 1), "kept");
    results.SetText("EdtTrigR", "kept");
    gTestParam.iSwitchTimeDisplay = 0;
    gTestParam.iMaxSpeedDisplay = 0;
    fixture::SetVoltage(Steps(N, {}));  // no coil voltage: no resistance is computed
    CalculateAndShow(results);
    EXPECT_EQ(results.Text(Chan("Jd", 1)), "kept");
    EXPECT_EQ(results.Text("EdtTrigR"), "kept");
    EXPECT_TRUE(results.IsEmpty("EdtVoltage"));
    EXPECT_EQ(results.Text("EdtTrigCurrent"), "5.26");
    EXPECT_TRUE(results.IsEmpty("EdtFk"));
    EXPECT_TRUE(results.IsEmpty("EdtMaxSpeed"));
}

TEST(CalculateAndShow, NoTravelResultsForAFlatCurveOrWithoutATravelSensor)
{
    const auto travelNames = {"EdtAlldistance", "EdtOpenDistance", "EdtOverDistance", "EdtExcessDistance",
                              "EdtReboundDistance", "EdtSpeed", "EdtMaxSpeed"};
    WholeClose();
    fixture::SetTravel(Polyline(N, {{0, 200}, {1000, 299}}));
    TResultModel flat;
    CalculateAndShow(flat);
    for (const char* name : travelNames) EXPECT_TRUE(flat.IsEmpty(name)) << name;

    WholeClose();
    gTestParam.iM3TestEntry = 12;
    TResultModel noSensor;
    CalculateAndShow(noSensor);
    for (const char* name : travelNames) EXPECT_TRUE(noSensor.IsEmpty(name)) << name;
    EXPECT_EQ(noSensor.Text(Chan("G", 1)), "100.0");
}

TEST(CalculateAndShow, TotalTravelByNominalLength)
{
    WholeClose();
    gTestParam.iResSetup = 0;
    gTestParam.iTestResLength = 4095;  // one raw step is 1.0 mm
    TResultModel results;
    CalculateAndShow(results);
    EXPECT_EQ(results.Text("EdtAlldistance"), "3000.0");
    EXPECT_EQ(results.Text("EdtOpenDistance"), "2400.0");
    EXPECT_EQ(results.Text("EdtOverDistance"), "600.0");
}

TEST(CalculateAndShow, MaximumSpeedOfAOneSampleWindowIsInMetresPerSecond)
{
    WholeClose();
    gTestParam.iMaxSpeedMode = 0;
    TResultModel results;
    CalculateAndShow(results);
    EXPECT_EQ(results.Text("EdtMaxSpeed"), "3.00");  // 3 raw (0.3 mm) in 0.1 ms
}

TEST(CalculateAndShow, MaximumSpeedIsNeverShownBelowTheAverage)
{
    // A short steep part (10 raw per sample for 20 samples) inside a 1 m/s stroke; the average over the
    // 10 samples before the contact is 10 m/s while the 10 ms window sees 2.80 m/s.
    WholeClose();
    fixture::SetTravel(Polyline(N, {{0, 200}, {1000, 200}, {1700, 900}, {1720, 1100}, {3820, 3200}}));
    fixture::SetContact(1, Steps(N, {{1715, 200}}));
    gTestParam.iCloseVMode = 2;
    gTestParam.iClosePreS = 1;  // 1 mm before the contact
    TResultModel results;
    CalculateAndShow(results);
    EXPECT_EQ(results.Text("EdtSpeed"), "10.00");
    EXPECT_EQ(results.Text("EdtMaxSpeed"), "10.01");
}

TEST(CalculateAndShow, NoContactInstantOfAnEarlierTestSurvives)
{
    WholeClose();
    gTestParam.iTouchType = 2;  // graphite: breaks 3, 4, 7, 8, 11 and 12 get no instant of their own
    gContactTime.fill(777);
    TResultModel results;
    CalculateAndShow(results);
    for (int k : {3, 4, 7, 8, 11, 12}) EXPECT_EQ(gContactTime[k], 0) << k;
}
