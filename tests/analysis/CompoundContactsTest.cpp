/*
 * Checks the summary cells filled for the compound operations numbered 2, 3 and 4, which the suite
 * names call close-open, open-close and open-close-open. Each test picks the operation and its
 * breaks through Settings and draws each break as levels switched at sample indices. It then runs
 * Compute, sometimes over a model that already holds text. The test compares the displayed cells
 * and gContactTime, where 10 samples make 1.0 on screen. Cells that a case cannot produce must
 * stay empty or keep their earlier text.
 */
#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "SampleFixture.h"
#include "analysis/ResultDisplay.h"
#include "analysis/TResultModel.h"

using fixture::Chan;
using fixture::Compute;
using fixture::ExpectTexts;
using fixture::Steps;

namespace {

// Samples per curve given to Steps; a step at 1000 reads "100.0".
constexpr std::int32_t N = 5000;

// Selects the operation and the breaks that take part; the leading 0 goes to
// fixture::OperationSettings unchanged.
void Settings(std::uint8_t Operation, std::initializer_list<int> Enabled)
{
    fixture::OperationSettings(0, Operation, Enabled);
}

}  // namespace

TEST(CloseOpen, MetalShortTimeFromTheLastToCloseToTheLastToOpen)
{
    Settings(2, {1, 2, 3, 5});
    fixture::SetContact(1, Steps(N, {{1000, 200}, {3000, 20}}));
    fixture::SetContact(2, Steps(N, {{1010, 200}, {3020, 20}}));
    fixture::SetContact(3, Steps(N, {{1005, 200}, {2990, 20}}));
    fixture::SetContact(5, Steps(N, {{0, 96}}));  // never closes: 96 is not closed
    const TResultModel r = Compute();
    // Jd is each break's close-to-open span, e.g. break 3: (2990 - 1005) / 10 = 198.5; EdtJDTime
    // runs from the last close, 1010, to the last open, 3020; EdtAx is the spread of closes, 1010
    // - 1000.
    ExpectTexts(r, {{Chan("G", 1), "100.0"}, {Chan("Jd", 1), "200.0"},
                    {Chan("G", 2), "101.0"}, {Chan("Jd", 2), "201.0"},
                    {Chan("G", 3), "100.5"}, {Chan("Jd", 3), "198.5"},
                    {Chan("G", 5), "0.0"},   {Chan("Jd", 5), "0.1"},
                    {"EdtJDTime", "201.0"}, {"EdtAx", "1.0"}, {"Edt3x", "101.0"}});
    // gContactTime holds each break's close sample, and 0 for a break that never closes.
    EXPECT_EQ(gContactTime[2], 1010);
    EXPECT_EQ(gContactTime[5], 0);
    // Cells of the other compound operations stay empty.
    for (const char* name : {"EdtWLTime", "EdtFh", "EdtcH", "EdtCFTime", "EdtHZTime", "EdtZFTime"})
        EXPECT_TRUE(r.IsEmpty(name)) << name;
    EXPECT_TRUE(r.IsEmpty(Chan("Ts", 1)));  // no bounce cells for compound operations
    EXPECT_TRUE(r.IsEmpty(Chan("Tc", 1)));
}

TEST(OpenClose, DeadTimeOpenCloseTimeAndReclosing)
{
    Settings(3, {1, 2, 3});
    fixture::SetContact(1, Steps(N, {{0, 200}, {500, 20}, {3500, 200}}));
    fixture::SetContact(2, Steps(N, {{0, 200}, {520, 20}, {3480, 200}}));
    fixture::SetContact(3, Steps(N, {{0, 200}, {600, 96}, {700, 20}, {3400, 96}, {3490, 200}}));
    // EdtWLTime is the first reclose minus the last open: 3480 - 700 = 2780, shown as 278.0; EdtFh
    // uses the last reclose, 3500 - 700; EdtcH is the last reclose counted from sample 0.
    const TResultModel r = Compute();
    // A3 is the last to open (700; 96 is not open); A2 the first to reclose, A1 the last.
    ExpectTexts(r, {{Chan("G", 1), "50.0"}, {Chan("G", 2), "52.0"}, {Chan("G", 3), "70.0"},
                    {"EdtWLTime", "278.0"}, {"EdtFh", "280.0"}, {"EdtcH", "350.0"}});
    // This operation has no close-open span, per break or in the summary.
    EXPECT_TRUE(r.IsEmpty(Chan("Jd", 1)));
    EXPECT_TRUE(r.IsEmpty("EdtJDTime"));
}

TEST(OpenClose, ABreakThatNeverOpensOrNeverRecloses)
{
    Settings(3, {1, 2, 5});
    fixture::SetContact(1, Steps(N, {{0, 200}, {500, 20}, {3500, 200}}));
    fixture::SetContact(2, Steps(N, {{0, 200}, {520, 20}, {3480, 200}}));
    fixture::SetContact(5, Steps(N, {{0, 200}}));  // never opens
    // Preset so that the check below shows the analysis writes 0 over it.
    gContactTime[5] = 1234;
    // Earlier text in the model shows that a break that never opens leaves its G cell as it was.
    TResultModel before;
    before.SetText(Chan("G", 5), "previous");
    const TResultModel r = Compute(before);
    EXPECT_EQ(r.Text(Chan("G", 5)), "previous");
    EXPECT_EQ(gContactTime[5], 0);
    // Its reclosing reads 0: the dead time comes out negative, as users know it.
    ExpectTexts(r, {{"EdtWLTime", "-52.0"}, {"EdtFh", "298.0"}, {"EdtcH", "350.0"}});

    fixture::SetContact(5, Steps(N, {{0, 200}, {510, 20}}));  // opens, never recloses
    // The missing reclose of break 5 still reads 0 against the last open at 520, so the dead time
    // stays -52.0.
    ExpectTexts(Compute(), {{Chan("G", 5), "51.0"}, {"EdtWLTime", "-52.0"}});
}

// Operation 4 with breaks 1 and 2, each opening, reclosing and opening again; each parameter pairs
// an iHFSetup value with the EdtZFTime text expected for it.
class OpenCloseOpen : public ::testing::TestWithParam<std::pair<std::uint8_t, const char*>> {
protected:
    void SetUp() override
    {
        Settings(4, {1, 2});
        fixture::SetContact(1, Steps(N, {{0, 200}, {500, 20}, {3500, 200}, {4000, 20}}));
        fixture::SetContact(2, Steps(N, {{0, 200}, {520, 20}, {3480, 200}, {4050, 20}}));
        // Coil current of the second open command from 3100 to 3700 (raw 64, 5 A).
        fixture::SetCurrent(Steps(N, {{3100, 64}, {3700, 0}}));
    }
};

TEST_P(OpenCloseOpen, SummaryBySecondOpenCommand)
{
    // iHFSetup chooses where EdtZFTime starts; every variant ends at the last second open, 4049.
    gTestParam.iHFSetup = GetParam().first;
    TResultModel before;
    // This text survives only when iHFSetup names no known choice, as with 3.
    before.SetText("EdtZFTime", "previous");
    const TResultModel r = Compute(before);
    ExpectTexts(r, {{Chan("G", 1), "50.0"},  {Chan("Jd", 1), "49.9"},  // 3999 - 3500
                    {Chan("G", 2), "52.0"},  {Chan("Jd", 2), "56.9"},  // 4049 - 3480
                    {"EdtWLTime", "296.0"}, {"EdtFh", "298.0"},      {"EdtcH", "350.0"},
                    {"EdtCFTime", "52.0"},  {"EdtJDTime", "54.9"},     // 4049 - 3500
                    {"EdtHZTime", "50.0"},                              // 3500 - 300 ms
                    {"EdtZFTime", GetParam().second}});
}

// One instance per iHFSetup value, named HFSetup0 to HFSetup3; e.g. setup 2: 4049 - 3400 = 649,
// shown as 64.9.
INSTANTIATE_TEST_SUITE_P(
    HFSetup, OpenCloseOpen,
    ::testing::Values(std::pair<std::uint8_t, const char*>{0, "54.9"},      // reclosed at 3500
                      std::pair<std::uint8_t, const char*>{1, "104.9"},     // current below 1 A at 3000
                      std::pair<std::uint8_t, const char*>{2, "64.9"},      // 340 ms
                      std::pair<std::uint8_t, const char*>{3, "previous"}), // unknown: not written
    [](const auto& info) { return "HFSetup" + std::to_string(info.param.first); });

// With no break enabled every time reads 0, so cells that subtract a fixed delay go negative: 0 -
// 3000 samples gives -300.0, and with iHFSetup 2, 0 - 3400 gives -340.0.
TEST(OpenCloseOpenWithoutBreaks, SummaryFromZeros)
{
    Settings(4, {});
    gTestParam.iHFSetup = 2;
    const TResultModel r = Compute();
    ExpectTexts(r, {{"EdtWLTime", "0.0"}, {"EdtFh", "0.0"}, {"EdtcH", "0.0"}, {"EdtCFTime", "0.0"},
                    {"EdtJDTime", "0.0"}, {"EdtHZTime", "-300.0"}, {"EdtZFTime", "-340.0"}});
    gTestParam.iOperateMode = 9;  // above 4 counts as open-close-open
    EXPECT_EQ(Compute().Text("EdtHZTime"), "-300.0");
}
