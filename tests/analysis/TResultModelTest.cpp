/*
 * Checks that TResultModel builds channel cell names as "gChanEdt" plus column plus channel
 * number, that every name a computed result writes is in the listed set for each contact type 0–2
 * and operation 0–4, and that ClearResults drops results but keeps other fields.
 */
#include <gtest/gtest.h>

#include <set>

#include "ResultFixture.h"
#include "analysis/TResultModel.h"

namespace {

// The listed names are the summary names plus every channel edit for channels 1 to 12, gathered in
// a set so that any repeat counts once.
std::set<std::string> ListedNames()
{
    std::set<std::string> names(TResultModel::SummaryNames().begin(), TResultModel::SummaryNames().end());
    for (int k = 1; k <= 12; ++k)
        for (const std::string& column : TResultModel::ChanColumns()) names.insert(TResultModel::ChanEdit(column, k));
    return names;
}

}  // namespace

TEST(TResultModel, CellNames)
{
    EXPECT_EQ(TResultModel::ChanEdit("Ts", 3), "gChanEdtTs3");
    EXPECT_EQ(TResultModel::ChanEdit("Jd", 12), "gChanEdtJd12");
    // 82 distinct names means no repeats: 22 summary names and 60 channel edits, which is 5
    // columns times 12 channels.
    EXPECT_EQ(ListedNames().size(), 22u + 60u);
}

// The window maps the listed names to its edits: every name a computation writes must be among them.
TEST(TResultModel, EveryNameTheAnalysisWritesIsListed)
{
    const std::set<std::string> listed = ListedNames();
    for (std::uint8_t touch : {0, 1, 2}) {
        for (std::uint8_t op : {0, 1, 2, 3, 4}) {
            fixture::OperationSettings(touch, op, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
            fixture::ShowEverySummary();
            fixture::SetVoltage(fixture::Steps(5000, {{100, 200}}));
            fixture::SetCurrent(fixture::Steps(5000, {{100, 60}, {900, 0}}));
            fixture::SetTravel(fixture::Polyline(5000, {{0, 200}, {500, 200}, {1500, 3200}}));
            for (int k = 1; k <= 12; ++k) fixture::SetContact(k, fixture::Steps(5000, {{1000, 200}}));
            const TResultModel r = fixture::Compute();
            // An empty result would pass the loop below without checking anything.
            EXPECT_FALSE(r.Texts().empty());
            for (const auto& [name, text] : r.Texts())
                EXPECT_TRUE(listed.count(name)) << name << " (contact type " << int(touch) << ", operation " << int(op) << ")";
        }
    }
}

TEST(TResultModel, ClearResultsLeavesOtherFields)
{
    TResultModel r;
    r.SetText("EdtDuanluType", "ZN63");
    r.SetText("EdtZFTime", "1.0");
    r.SetText(TResultModel::ChanEdit("Tx", 7), "2.0");
    r.ClearResults();
    // Only "EdtDuanluType" stays, because "EdtZFTime" and the Tx edit of channel 7 both count as
    // results.
    EXPECT_EQ(r.Texts().size(), 1u);
    EXPECT_EQ(r.Text("EdtDuanluType"), "ZN63");
}
