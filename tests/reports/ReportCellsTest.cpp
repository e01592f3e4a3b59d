// The texts of the report's table, taken from the result table as displayed, with the report's units.
#include <gtest/gtest.h>

#include "analysis/TResultModel.h"
#include "reports/UReportCells.h"

namespace {

// UnitCell is expected to drop spaces and control characters from both ends of the text, then put
// what is left where the pattern's %s stands: "\x01 219\r\n" with "%s V" gives "219 V". A text
// with nothing left stays empty rather than becoming a bare unit. A "%s" inside the text is kept
// as it is, and U+3000 survives at both ends.
TEST(ReportCells, UnitCellsTrimAndLeaveEmptyEditsEmpty)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* cell;
    };
    const Case cases[] = {
        {"140.7", "%s ms", "140.7 ms"},   {"  23 \t", "%s  Ω", "23  Ω"},   {"\x01 219\r\n", "%s V", "219 V"},
        {"", "%s ms", ""},                {" \t\r\n", "%s mm", ""},          {"3", "%s 次", "3 次"},
        {"1%s", "%s ms", "1%s ms"},       {"　5　", "%s m/s", "　5　 m/s"},  // U+3000 is no control character
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitCell(QString::fromUtf8(c.text), c.pattern), QString::fromUtf8(c.cell)) << c.text << " | " << c.pattern;
}

// Each channel edit gets its column name and index ("G1" … "Jd12") as its text, so every cell
// shows which edit it came from.
class ReportCellTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int k = 1; k <= 12; ++k)
            for (const char* column : {"G", "Ts", "Tc", "Tx", "Jd"})
                results.SetText(TResultModel::ChanEdit(column, k), std::string(column) + std::to_string(k));
    }
    // Each caption is built as its label's name in angle brackets, so the tests check which label
    // was chosen without depending on any translated text.
    TReportCellTexts Cells(int touch, int operation) const
    {
        return ReportCells(results, [](const std::string& label) { return QString::fromStdString("<" + label + ">"); },
                           touch, operation);
    }
    TResultModel results;
};

// For each contact type and operation, the cells from column 2 on hold only that combination's
// quantities, in order. Tc's unit depends on the contact type: 次 for type 0, two spaces and Ω for
// type 1.
TEST_F(ReportCellTexts, BreakColumnsByContactTypeAndOperation)
{
    struct Case {
        int touch, operation;
        std::vector<const char*> captions;  // row 6, columns 2 ...
        std::vector<const char*> a1;        // row 7
        std::vector<const char*> c4;        // row 18
    };
    const Case cases[] = {
        {0, 0, {"<lblg>", "<lblts>", "<lbltc>"}, {"G1 ms", "Ts1 ms", "Tc1 次"}, {"G12 ms", "Ts12 ms", "Tc12 次"}},
        {0, 4, {"<lblg>", "<lblts>", "<lbltc>", "<lblSingleJD>"}, {"G1 ms", "Ts1 ms", "Tc1 次", "Jd1 ms"}, {"G12 ms", "Ts12 ms", "Tc12 次", "Jd12 ms"}},
        {1, 0, {"<lblg>", "<lblts>", "<lbltx>", "<lbltc>"}, {"G1 ms", "Ts1 ms", "Tx1 ms", "Tc1  Ω"}, {"G12 ms", "Ts12 ms", "Tx12 ms", "Tc12  Ω"}},
        {1, 1, {"<lblg>", "<lbltx>"}, {"G1 ms", "Tx1 ms"}, {"G12 ms", "Tx12 ms"}},
        {1, 2, {"<lblg>", "<lbltc>", "<lblSingleJD>"}, {"G1 ms", "Tc1  Ω", "Jd1 ms"}, {"G12 ms", "Tc12  Ω", "Jd12 ms"}},
        {1, 3, {"<lblg>", "<lbltc>"}, {"G1 ms", "Tc1  Ω"}, {"G12 ms", "Tc12  Ω"}},
        {2, 4, {"<lblg>", "<lblts>"}, {"G1 ms", "Ts1 ms"}, {"G12 ms", "Ts12 ms"}},
    };
    for (const Case& c : cases) {
        const TReportCellTexts cells = Cells(c.touch, c.operation);
        for (int col = 2; col <= 6; ++col) {
            const std::size_t i = static_cast<std::size_t>(col - 2);
            const auto expect = [&](int row, const std::vector<const char*>& texts) {
                // Beyond the end of the case's list, the expected cell is empty. A column left
                // over from a wider layout therefore fails.
                const QString want = i < texts.size() ? QString::fromUtf8(texts[i]) : QString();
                EXPECT_EQ(cells[row][col], want) << c.touch << "/" << c.operation << " row " << row << " column " << col;
            };
            expect(6, c.captions);
            expect(7, c.a1);
            expect(18, c.c4);
        }
        // Column 1 of the caption row must be empty in every case.
        EXPECT_TRUE(cells[6][1].isEmpty());
    }
}

// Header fields are expected exactly as typed, with their spaces and line breaks. Summary values
// are trimmed and given their unit.
TEST_F(ReportCellTexts, HeaderIsPlainAndSummaryHasItsUnits)
{
    results.SetText("EdtDuanluType", " ZN63A-12 ");
    results.SetText("EdtTestDate", "2024-05-06");
    results.SetText("MemoRemark", "第一行\n第二行 ");
    results.SetText("EdtDuanluDate", "");
    results.SetText("EdtActMode", " 合分 ");
    const char* const summary[] = {"EdtAx", "EdtBx", "EdtCx", "Edt3x", "EdtFk", "EdtAlldistance", "EdtOpenDistance",
                                   "EdtOverDistance", "EdtExcessDistance", "EdtReboundDistance", "EdtSpeed",
                                   "EdtMaxSpeed", "EdtVoltage", "EdtTrigCurrent", "EdtTrigR", "EdtWLTime", "EdtFh",
                                   "EdtcH", "EdtJDTime", "EdtCFTime", "EdtHZTime", "EdtZFTime"};
    for (const char* name : summary) results.SetText(name, " 1.5 ");
    // EdtZFTime is emptied after the loop. Its cell, the last of column4, must stay empty with no
    // unit.
    results.SetText("EdtZFTime", "");

    const TReportCellTexts cells = Cells(0, 0);
    EXPECT_EQ(cells[1][2], QStringLiteral(" ZN63A-12 "));
    EXPECT_EQ(cells[3][4], QStringLiteral("2024-05-06"));
    EXPECT_EQ(cells[4][4], QStringLiteral("第一行\n第二行 "));
    EXPECT_TRUE(cells[5][2].isEmpty());
    EXPECT_EQ(cells[19][4], QStringLiteral(" 合分 "));
    // Column 2 of rows 19 .. 30, then column 4 of rows 20 .. 30 (row 23 has none).
    const char* const column2[] = {"1.5 ms", "1.5 ms", "1.5 ms", "1.5 ms", "1.5 ms", "1.5 mm",
                                   "1.5 mm", "1.5 mm", "1.5 mm", "1.5 mm", "1.5 m/s", "1.5 m/s"};
    const char* const column4[] = {"1.5 V", "1.5 A", "1.5  Ω", "", "1.5  ms", "1.5  ms", "1.5  ms",
                                   "1.5  ms", "1.5  ms", "1.5  ms", ""};
    // Rows 19 to 30 are checked against column2 by index r − 19, so a row shifted up or down
    // fails.
    for (int r = 19; r <= 30; ++r) EXPECT_EQ(cells[r][2], QString::fromUtf8(column2[r - 19])) << r;
    for (int r = 20; r <= 30; ++r) EXPECT_EQ(cells[r][4], QString::fromUtf8(column4[r - 20])) << r;
}

}  // namespace
