// The report form and its four page layouts, by the figures of the layout rules worked out by hand
// for n = 5 (metal contacts, close-open) unless a case says otherwise.
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

#include "PageInk.h"
#include "core/UDataCenter.h"
#include "platform/chart/TChart.h"
#include "platform/report/TReportUnits.h"
#include "reports/UDlgMainReport.h"

namespace {

// Clears the shared state a previous case left, then sets the contact type and operation mode.
// Each test calls this before it builds a TQrpMain, because the form's columns and rules follow
// these two settings (graphite, type 2, gives three columns below).
void Settings(int touchType, int operateMode)
{
    ResetSharedState();
    // Narrowed to a byte; the tests pass only 0 to 4, so nothing wraps.
    gTestParam.iTouchType = static_cast<std::uint8_t>(touchType);
    gTestParam.iOperateMode = static_cast<std::uint8_t>(operateMode);
}

// Gathers the Left of each element in order, so one EXPECT_EQ compares a whole row of positions
// and a failure prints every value at once.
std::vector<int> Lefts(const std::vector<TReportElement*>& elements)
{
    std::vector<int> lefts;
    for (const TReportElement* e : elements) lefts.push_back(e->Left);
    return lefts;
}

// Top and height of a printed rule. The defaulted == lets EXPECT_EQ compare spans directly, and
// the operator<< below prints one as "136+312" when it fails.
struct Span {
    int top, height;
    bool operator==(const Span&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Span& s) { return out << s.top << "+" << s.height; }
Span SpanOf(const TReportElement* e) { return {e->Top, e->Height}; }

// Rows are iTouchType 0 to 2 and columns iOperateMode 0 to 4. For example, touch 1 with operation
// 0 gives five columns and operation 1 gives three. Graphite gives three whatever the operation.
TEST(ReportForm, ColumnCountByContactTypeAndOperation)
{
    // iTouchType, iOperateMode 0..4 -> n
    const int n[3][5] = {{4, 4, 5, 4, 5}, {5, 3, 4, 3, 4}, {3, 3, 3, 3, 3}};
    for (int touch = 0; touch < 3; ++touch)
        for (int operation = 0; operation < 5; ++operation)
            EXPECT_EQ(TQrpMain::ColumnCount(touch, operation), n[touch][operation]) << touch << ", " << operation;
}

// A cell name is "QR", then one character for the row, then the column digit. Rows 1 to 9 use
// their digit and rows from 10 use letters from A: 10 is A, 18 is I, 23 is N and 30 is U.
TEST(ReportForm, CellLabelsByRowCharacterAndColumn)
{
    EXPECT_EQ(TQrpMain::CellName(1, 1), QStringLiteral("QR11"));
    EXPECT_EQ(TQrpMain::CellName(9, 6), QStringLiteral("QR96"));
    EXPECT_EQ(TQrpMain::CellName(10, 1), QStringLiteral("QRA1"));
    EXPECT_EQ(TQrpMain::CellName(18, 6), QStringLiteral("QRI6"));
    EXPECT_EQ(TQrpMain::CellName(23, 2), QStringLiteral("QRN2"));
    EXPECT_EQ(TQrpMain::CellName(30, 4), QStringLiteral("QRU4"));

    Settings(0, 2);
    TQrpMain form;
    form.Prepare(true, true, 0, 0, TQrpMain::kModePrint);
    int cells = 0;
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 6; ++c) {
            // Rows 6 to 18 have all six columns, rows 5 and 23 have two, and every other row has
            // four. That gives 15 rows of 4, 2 rows of 2 and 13 rows of 6, which is 142 cells.
            const bool exists = (r >= 6 && r <= 18) || c <= ((r == 5 || r == 23) ? 2 : 4);
            // The CellLabel array and a lookup by name must agree, so a cell's index and its
            // control name stay in step.
            EXPECT_EQ(form.CellLabel[r][c] != nullptr, exists) << r << ", " << c;
            EXPECT_EQ(form.Find(TQrpMain::CellName(r, c)) != nullptr, exists) << r << ", " << c;
            cells += exists;
        }
    EXPECT_EQ(cells, 15 * 4 + 2 * 2 + 13 * 6);
    // Side labels, rules and chart series are reached both by index and by name or field. These
    // checks pin which control each index holds.
    EXPECT_EQ(form.SideLabel[1]->Name(), QStringLiteral("QRLP1"));
    EXPECT_EQ(form.SideLabel[2]->Name(), QStringLiteral("QrlA1"));
    EXPECT_EQ(form.SideLabel[13]->Name(), QStringLiteral("QRLC4"));
    EXPECT_EQ(form.SideLabel[20], form.QRLU);
    EXPECT_EQ(form.HLine[30]->Name(), QStringLiteral("QRSR30"));
    EXPECT_EQ(form.VLine[12]->Name(), QStringLiteral("QRSc12"));
    EXPECT_EQ(form.SeriesTable[5], form.SeriesB1);
    // The chart carries 19 series whatever the contacts.
    EXPECT_EQ(form.QRDBChart1->SeriesCount(), 19u);
}

TEST(ReportForm, CellTextsBecomeCaptionsAndTheBreakNameHeadIsBlank)
{
    // Every cell, even the columns graphite lacks, gets a text naming its row and column. The
    // captions then show which texts Prepare copied.
    Settings(2, 0);  // graphite: three columns
    TQrpMain form;
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 6; ++c) form.Cells[r][c] = QStringLiteral("r%1c%2").arg(r).arg(c);
    // An empty text must give an empty caption and not keep an older one.
    form.Cells[7][4].clear();
    form.Prepare(true, true, 0, 0, TQrpMain::kModePrint);
    EXPECT_EQ(form.CellLabel[1][2]->Caption, QStringLiteral("r1c2"));
    EXPECT_EQ(form.CellLabel[4][4]->Caption, QStringLiteral("r4c4"));
    EXPECT_EQ(form.CellLabel[23][2]->Caption, QStringLiteral("r23c2"));
    EXPECT_EQ(form.CellLabel[18][6]->Caption, QStringLiteral("r18c6"));  // nothing is hidden
    EXPECT_TRUE(form.CellLabel[7][4]->Caption.isEmpty());
    // Cell 6,1 was given "r6c1", yet its caption is empty: Prepare leaves the head of the
    // break-name column blank.
    EXPECT_TRUE(form.CellLabel[6][1]->Caption.isEmpty());
    // The form's own captions stay.
    EXPECT_EQ(form.CellLabel[1][1]->Caption, QStringLiteral("型号规格"));
    // At these places the form's design caption wins over the text set in Cells.
    EXPECT_EQ(form.CellLabel[2][1]->Caption, QStringLiteral("地点/   线"));
    EXPECT_EQ(form.CellLabel[4][3]->Caption, QStringLiteral("备        注"));
    EXPECT_EQ(form.CellLabel[7][1]->Caption, QStringLiteral("A1"));
    EXPECT_EQ(form.CellLabel[18][1]->Caption, QStringLiteral("C4"));
    EXPECT_EQ(form.CellLabel[30][3]->Caption, QStringLiteral("再分时间"));
}

// The offsets 15 and 20 are given but do not move A4, so every figure here is a design position.
TEST(ReportLayout, A4Portrait)
{
    Settings(0, 2);
    TQrpMain form;
    form.Prepare(true, true, 15, 20, TQrpMain::kModePrint);
    const auto& cell = form.CellLabel;
    const auto& v = form.VLine;
    // Labels step by 76 and rules by 75, so each label sits a few pixels right of the rule before
    // it.
    EXPECT_EQ(Lefts({cell[7][1], cell[7][2], cell[7][3], cell[7][4], cell[7][5]}), (std::vector<int>{45, 65, 141, 217, 293}));
    EXPECT_EQ(Lefts({v[0], v[1], v[2], v[3], v[4]}), (std::vector<int>{40, 62, 137, 212, 287}));
    // Five columns need only the rules 1 to 4 between them, so rule 5 is hidden by giving it zero
    // height.
    EXPECT_EQ(v[5]->Height, 0);
    EXPECT_EQ(Lefts({v[6], v[7], v[8], v[9], v[10], v[11]}), (std::vector<int>{360, 440, 520, 600, 680, 120}));
    // Rules 2 to 4 and 8, 9 from HLine 5 (136) to HLine 30 (448); 6, 7, 10 from HLine 0 (16).
    for (int i : {2, 3, 4, 8, 9}) EXPECT_EQ(SpanOf(v[i]), (Span{136, 312})) << i;
    for (int i : {6, 7, 10}) EXPECT_EQ(SpanOf(v[i]), (Span{16, 432})) << i;
    EXPECT_EQ(SpanOf(v[11]), (Span{16, 120}));
    // Rule 1 runs one pixel longer than rules 2 to 4, to 449 instead of 448.
    EXPECT_EQ(SpanOf(v[1]), (Span{136, 313}));
    EXPECT_EQ(v[12]->Height, 0);
    // Design positions.
    EXPECT_EQ(SpanOf(form.HLine[16]).top, 400);
    EXPECT_EQ(SpanOf(form.HLine[17]).top, 424);
    EXPECT_EQ(SpanOf(form.HLine[28]).top, 448);
    EXPECT_EQ(form.HLine[4]->Width, 321);
    EXPECT_EQ(form.HLine[5]->Width, 641);
    EXPECT_EQ(cell[3][3]->Top, 68);
    EXPECT_EQ(cell[18][1]->Top, 428);
    EXPECT_EQ(cell[19][1]->Top, 140);
    EXPECT_EQ(cell[24][4]->Left, 608);
    EXPECT_EQ(cell[24][4]->Top, 284);
    EXPECT_EQ((std::vector<int>{form.MyChart->Left, form.MyChart->Top, form.MyChart->Width, form.MyChart->Height}),
              (std::vector<int>{90, 456, 585, 457}));
    EXPECT_EQ(form.SideLabel[1]->Left, 56);
    EXPECT_EQ(form.SideLabel[2]->Left, 64);
    EXPECT_EQ(form.SideLabel[20]->Top, 864);
    EXPECT_EQ(form.SideLabel[2]->Font.pointSize, 10.0);
    EXPECT_EQ(form.SideLabel[15]->Font.pointSize, 8.0);
    // The marks of the strip are moved below the band and not printed.
    EXPECT_FALSE(form.Report().DetailBand.Prints(*form.QRLTitleR));
    EXPECT_FALSE(form.Report().DetailBand.Prints(*form.QRLEnd));
    // A4 uses a standard paper size with 10 mm on every side.
    const TReportPaper& paper = form.Report().Paper;
    EXPECT_FALSE(paper.custom);
    EXPECT_EQ(paper.orientation, QPageLayout::Portrait);
    EXPECT_EQ(paper.marginsMm, QMarginsF(10, 10, 10, 10));
    EXPECT_EQ(form.QRlblTitle->Left, 211);
    EXPECT_EQ(form.QRlblTitle->Font.pointSize, 20.0);
    EXPECT_EQ(form.Report().TitleBand.Height, 91);
}

TEST(ReportLayout, A4Landscape)
{
    Settings(0, 2);
    TQrpMain form;
    form.Prepare(true, false, 15, 20, TQrpMain::kModePrint);
    const auto& cell = form.CellLabel;
    const auto& v = form.VLine;
    // Labels step by 225 div 4 = 56, rules by 220 div 4 = 55.
    EXPECT_EQ(Lefts({cell[9][2], cell[9][3], cell[9][4], cell[9][5]}), (std::vector<int>{21, 77, 133, 189}));
    EXPECT_EQ(Lefts({v[1], v[2], v[3], v[4]}), (std::vector<int>{20, 75, 130, 185}));
    EXPECT_EQ(v[5]->Height, 0);
    // Rule 11 at 60 is short, 150 high from 16.
    EXPECT_EQ(Lefts({v[0], v[6], v[7], v[8], v[9], v[10], v[11]}), (std::vector<int>{0, 240, 300, 360, 420, 480, 60}));
    EXPECT_EQ(SpanOf(v[0]), (Span{16, 540}));
    EXPECT_EQ(SpanOf(v[2]), (Span{166, 390}));
    EXPECT_EQ(SpanOf(v[11]), (Span{16, 150}));
    EXPECT_EQ(SpanOf(form.HLine[18]).top, 556);
    EXPECT_EQ(form.HLine[4]->Width, 480);
    // The summary rows sit beside the break rows and have no row rules of their own, so rules 19
    // to 30 are flattened.
    for (int k = 19; k <= 30; ++k) EXPECT_EQ(form.HLine[k]->Height, 0) << k;
    // Rows 1 to 18 thirty apart from 24; the summary rows beside break rows 7 to 18.
    EXPECT_EQ(cell[1][4]->Left, 306);
    EXPECT_EQ(cell[6][1]->Top, 174);
    EXPECT_EQ(cell[19][1]->Top, cell[7][1]->Top);
    EXPECT_EQ(cell[30][4]->Top, cell[18][1]->Top);
    EXPECT_EQ(Lefts({cell[24][1], cell[24][2], cell[24][3], cell[24][4]}), (std::vector<int>{246, 306, 366, 426}));
    EXPECT_EQ(cell[20][2]->Font.pointSize, 7.0);
    EXPECT_EQ(cell[20][2]->Height, 15);  // 4 mm
    EXPECT_EQ((std::vector<int>{form.MyChart->Left, form.MyChart->Top, form.MyChart->Width, form.MyChart->Height}),
              (std::vector<int>{550, 16, 450, 570}));
    // The side labels run down the column right of the table, from 16 to 522.
    EXPECT_EQ((std::vector<int>{form.SideLabel[1]->Top, form.SideLabel[16]->Top, form.SideLabel[17]->Top,
                                form.SideLabel[18]->Top, form.SideLabel[19]->Top, form.SideLabel[20]->Top}),
              (std::vector<int>{16, 361, 430, 453, 499, 522}));
    EXPECT_EQ(form.SideLabel[9]->Left, 500);
    EXPECT_EQ((std::vector<int>{form.QRLmb->Left, form.QRLmb->Top, form.QRLmb->Height}), (std::vector<int>{548, 35, 257}));
    EXPECT_EQ(form.QRlblTitle->Left, 378);
    EXPECT_EQ(form.Report().Paper.orientation, QPageLayout::Landscape);
    EXPECT_FALSE(form.Report().Paper.custom);
}

// The strip takes LRAdjust 15 as a shift to the right: the table's outer rules sit at 15 and at 15
// + 180 = 195, the width of the row rules.
TEST(ReportLayout, StripPortrait)
{
    Settings(0, 2);
    TQrpMain form;
    form.Prepare(false, true, 15, 20, TQrpMain::kModePrint);
    const auto& cell = form.CellLabel;
    const auto& v = form.VLine;
    EXPECT_EQ(cell[1][1]->Top, 18);
    EXPECT_EQ(cell[30][4]->Top, 453);
    // Break rows: 15 + 4 = 19, then 15 + 19 = 34 stepping by 165 div 4 = 41.
    EXPECT_EQ(Lefts({cell[12][1], cell[12][2], cell[12][3], cell[12][4], cell[12][5]}),
              (std::vector<int>{19, 34, 75, 116, 157}));
    EXPECT_EQ(Lefts({cell[2][1], cell[2][2], cell[2][3], cell[2][4]}), (std::vector<int>{19, 64, 109, 154}));
    EXPECT_EQ(cell[25][2]->Font.pointSize, 6.0);
    EXPECT_EQ(cell[3][4]->Font.pointSize, 3.0);  // the test date
    EXPECT_EQ(cell[25][2]->HeightMm(), DesignToMm(1));  // 0.2 mm is one design pixel
    EXPECT_EQ((std::vector<int>{form.HLine[0]->Top, form.HLine[30]->Top, form.HLine[7]->Left, form.HLine[7]->Width}),
              (std::vector<int>{15, 465, 15, 180}));
    EXPECT_EQ(Lefts({v[1], v[2], v[3], v[4]}), (std::vector<int>{30, 71, 112, 153}));
    EXPECT_EQ(SpanOf(v[1]), (Span{90, 196}));  // HLine 5 (90) to HLine 18 (285), one more
    EXPECT_EQ(v[5]->Height, 0);
    EXPECT_EQ(Lefts({v[6], v[7], v[8], v[9], v[10], v[11]}), (std::vector<int>{60, 105, 150, 60, 105, 150}));
    // Rule 6 runs from HLine 0 (15) over 76 to 91, one past HLine 5 at 90, the same one-pixel
    // overrun as rule 1.
    EXPECT_EQ(SpanOf(v[6]), (Span{15, 76}));
    // Rule 9 starts at HLine 18 (285) and its 181 reaches 466, one past HLine 30 at 465.
    EXPECT_EQ(SpanOf(v[9]), (Span{285, 181}));
    EXPECT_EQ(Lefts({v[0], v[12]}), (std::vector<int>{15, 195}));
    EXPECT_EQ(SpanOf(v[12]), (Span{15, 450}));
    EXPECT_EQ((std::vector<int>{form.MyChart->Left, form.MyChart->Top, form.MyChart->Width, form.MyChart->Height}),
              (std::vector<int>{29, 469, 164, 170}));
    // On the narrow strip the chart hides its left axis and keeps its title. The bottom labels
    // shrink to 4 points and the left labels to 1 point.
    EXPECT_FALSE(form.QRDBChart1->LeftAxis().Visible());
    EXPECT_TRUE(form.QRDBChart1->TitleVisible());
    EXPECT_EQ(form.QRDBChart1->BottomAxis().LabelFont()->pointSizeF(), 4.0);
    EXPECT_EQ(form.QRDBChart1->LeftAxis().LabelFont()->pointSizeF(), 1.0);
    EXPECT_EQ((std::vector<int>{form.SideLabel[1]->Top, form.SideLabel[16]->Top, form.SideLabel[17]->Top,
                                form.SideLabel[20]->Top, form.SideLabel[8]->Left}),
              (std::vector<int>{475, 565, 583, 607, 15}));
    EXPECT_EQ(form.SideLabel[8]->Font.pointSize, 4.0);
    EXPECT_EQ(form.QRLEnd->Caption, QStringLiteral("结束"));
    EXPECT_EQ(form.QRLEnd->Font.family, QStringLiteral("隶书"));
    EXPECT_EQ((std::vector<int>{form.QRLEnd->Left, form.QRLEnd->Top}), (std::vector<int>{182, 750}));
    // The strip's vertical title is pushed below the band, so the band does not print it.
    EXPECT_EQ(form.QRLTitleR->Top, 1000);
    EXPECT_EQ(form.QRlblTitle->Left, 35);
    EXPECT_EQ(form.QRlblTitle->Font.pointSize, 10.0);
    EXPECT_EQ(form.Report().TitleBand.Height, 40);
    EXPECT_EQ(form.QRLmb->Left, 700);
    const TReportPaper& paper = form.Report().Paper;
    EXPECT_TRUE(paper.custom);
    // The strip is custom paper 55 mm wide and 220 mm long, with a margin only at the bottom.
    EXPECT_EQ(paper.sizeMm, QSizeF(55, 220));
    EXPECT_EQ(paper.orientation, QPageLayout::Portrait);
    EXPECT_EQ(paper.marginsMm, QMarginsF(0, 0, 0, 10));
}

TEST(ReportLayout, StripLandscape)
{
    Settings(0, 2);
    TQrpMain form;
    // Previewed rather than printed, with LRAdjust 15 and TopAdjust 10.
    form.Prepare(false, false, 15, 10, TQrpMain::kModePreview);
    const auto& cell = form.CellLabel;
    const auto& v = form.VLine;
    EXPECT_EQ((std::vector<int>{cell[1][1]->Top, cell[6][1]->Top, cell[18][1]->Top}), (std::vector<int>{12, 62, 182}));
    EXPECT_EQ(cell[19][3]->Top, cell[7][1]->Top);
    EXPECT_EQ(Lefts({cell[5][1], cell[5][2]}), (std::vector<int>{64, 104}));
    // 150 div 4 = 37 for the labels, 147 div 4 = 36 for the rules.
    EXPECT_EQ(Lefts({cell[8][1], cell[8][2], cell[8][3], cell[8][4], cell[8][5]}), (std::vector<int>{64, 74, 111, 148, 185}));
    EXPECT_EQ(Lefts({cell[21][1], cell[21][2], cell[21][3], cell[21][4]}), (std::vector<int>{224, 264, 304, 344}));
    EXPECT_EQ(cell[21][4]->Font.pointSize, 4.0);
    EXPECT_EQ(Lefts({v[0], v[1], v[2], v[3], v[4]}), (std::vector<int>{60, 73, 109, 145, 181}));
    EXPECT_EQ(v[5]->Height, 0);
    EXPECT_EQ(Lefts({v[6], v[7], v[8], v[9], v[10], v[11]}), (std::vector<int>{220, 260, 300, 340, 380, 100}));
    EXPECT_EQ(SpanOf(v[0]), (Span{10, 180}));
    EXPECT_EQ(SpanOf(v[8]), (Span{60, 130}));
    EXPECT_EQ(SpanOf(v[11]), (Span{10, 50}));
    EXPECT_EQ((std::vector<int>{form.HLine[18]->Top, form.HLine[3]->Left, form.HLine[3]->Width}), (std::vector<int>{190, 60, 320}));
    // Here the summary row rules are switched off through Visible, where A4 landscape gives them
    // zero height instead.
    for (int k = 19; k <= 30; ++k) EXPECT_FALSE(form.HLine[k]->Visible) << k;
    EXPECT_EQ((std::vector<int>{form.MyChart->Left, form.MyChart->Top, form.MyChart->Width, form.MyChart->Height}),
              (std::vector<int>{460, 17, 300, 180}));
    EXPECT_FALSE(form.QRDBChart1->TitleVisible());
    EXPECT_FALSE(form.QRDBChart1->LeftAxis().Visible());
    EXPECT_EQ((std::vector<int>{form.SideLabel[1]->Top, form.SideLabel[16]->Top, form.SideLabel[17]->Top,
                                form.SideLabel[20]->Top, form.SideLabel[4]->Left}),
              (std::vector<int>{11, 116, 137, 165, 445}));
    // The vertical title is stacked one character per line, separated by carriage returns, and
    // drawn with a vertical font.
    EXPECT_EQ(form.QRLTitleR->Caption, QStringLiteral("告\r报\r验\r试\r性\r特\r动\r器\r路\r断"));
    EXPECT_EQ((std::vector<int>{form.QRLTitleR->Left, form.QRLTitleR->Top, form.QRLTitleR->Height}),
              (std::vector<int>{30, 30, 185}));
    EXPECT_TRUE(form.QRLTitleR->Font.Vertical());
    EXPECT_EQ(form.QRLEnd->Caption, QStringLiteral("束\r结"));
    EXPECT_EQ((std::vector<int>{form.QRLEnd->Left, form.QRLEnd->Top}), (std::vector<int>{800, 10}));
    // No title band: the title runs down the strip's side as QRLTitleR instead.
    EXPECT_EQ(form.Report().TitleBand.Height, 0);
    const TReportPaper& paper = form.Report().Paper;
    EXPECT_EQ(paper.orientation, QPageLayout::Landscape);
    EXPECT_EQ(paper.marginsMm, QMarginsF(3.2, 3.2, 0, 10));  // previewed with a white edge
}

// Three graphite columns keep rules 1 and 2; rules 3 to 5 are flattened on A4 and on the strip
// alike.
TEST(ReportLayout, GraphiteHidesTheRulesOfTheColumnsItLacks)
{
    Settings(2, 4);
    for (const bool a4 : {true, false}) {
        TQrpMain form;
        form.Prepare(a4, true, 0, 0, TQrpMain::kModePrint);
        EXPECT_GT(form.VLine[2]->Height, 0) << a4;
        for (int i = 3; i <= 5; ++i) EXPECT_EQ(form.VLine[i]->Height, 0) << a4 << " " << i;
    }
}

// Where every printed control stands, by name.
std::map<QString, QPoint> Positions(const TQrpMain& form)
{
    // Keyed by control name, so the controls of two forms pair up. Only controls the report
    // actually prints are taken, at their own Left and Top.
    std::map<QString, QPoint> at;
    for (const auto& [element, extent] : form.Report().PrintedExtents()) at[element->Name()] = {element->Left, element->Top};
    return at;
}

TEST(ReportLayout, OffsetsMoveTheStripOnly)
{
    // Both forms get the same texts and settings and differ only in the offsets. Each control's
    // move must match the case: A4 ignores both offsets, strip portrait takes only LRAdjust, and
    // strip landscape takes only TopAdjust.
    struct Case {
        const char* name;
        bool a4, portrait;
        QPoint shift;  // of every printed control for LRAdjust 20, TopAdjust 30
    };
    for (const Case& c : {Case{"A4 portrait", true, true, {0, 0}}, Case{"A4 landscape", true, false, {0, 0}},
                          Case{"strip portrait", false, true, {20, 0}}, Case{"strip landscape", false, false, {0, 30}}}) {
        Settings(0, 4);
        TQrpMain still, moved;
        for (TQrpMain* form : {&still, &moved}) {
            for (int r = 1; r <= 30; ++r)
                for (int col = 1; col <= 6; ++col) form->Cells[r][col] = QStringLiteral("1.0");
            form->Prepare(c.a4, c.portrait, form == &moved ? 20 : 0, form == &moved ? 30 : 0, TQrpMain::kModePrint);
        }
        const auto before = Positions(still), after = Positions(moved);
        // Stops the case if the offsets change how many controls print, before the pairing by name
        // below is tried.
        ASSERT_EQ(before.size(), after.size()) << c.name;
        for (const auto& [name, at] : before) {
            QPoint shift = c.shift;
            if (name == QStringLiteral("QRLTitleR")) shift.setX(20);  // the strip's vertical title takes LRAdjust
            EXPECT_EQ(after.at(name) - at, shift) << c.name << " " << name.toStdString();
        }
    }
}

// Covers two operations, three contact types, four layouts and two modes: 48 forms, each filled
// with texts of realistic length in every column it has.
TEST(ReportLayout, NothingFallsOffThePaper)
{
    for (const int operation : {0, 2}) {
        for (const int touch : {0, 1, 2}) {
            for (const auto& [a4, portrait] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true},
                                              std::pair{false, false}}) {
                for (const std::uint8_t mode : {TQrpMain::kModePrint, TQrpMain::kModePreview}) {
                    Settings(touch, operation);
                    TQrpMain form;
                    form.Cells[1][2] = QStringLiteral("ZN63A-12");
                    form.Cells[1][4] = QStringLiteral("检修公司");
                    for (int r = 6; r <= 18; ++r)
                        for (int c = 2; c <= TQrpMain::ColumnCount(touch, operation); ++c) form.Cells[r][c] = QStringLiteral("148.4 ms");
                    for (int r = 19; r <= 30; ++r) form.Cells[r][2] = form.Cells[r][4] = QStringLiteral("103.6  ms");
                    const bool print = mode == TQrpMain::kModePrint;
                    // Printing uses a left offset of 15 and preview none, so the offset strip must
                    // still fit.
                    form.Prepare(a4, portrait, print ? 15 : 0, 0, mode);
                    const QSizeF paper = form.Report().Paper.OrientedSizeMm();
                    // A4 keeps inside its margins; the strip, printed from its edge, inside the paper.
                    const QMarginsF margins = a4 ? form.Report().Paper.marginsMm : QMarginsF();
                    // The room is converted to design pixels, the unit of the extents, so they can
                    // be compared directly.
                    const QRectF room(MmToDesign(margins.left()), MmToDesign(margins.top()),
                                      MmToDesign(paper.width() - margins.left() - margins.right()),
                                      MmToDesign(paper.height() - margins.top() - margins.bottom()));
                    // contains needs the whole extent inside, so a control crossing a margin by
                    // one pixel fails.
                    for (const auto& [element, extent] : form.Report().PrintedExtents())
                        EXPECT_TRUE(room.contains(extent))
                            << "touch " << touch << " operation " << operation << (a4 ? " A4" : " strip")
                            << (portrait ? " portrait " : " landscape ") << (print ? "print " : "preview ")
                            << element->Name().toStdString() << " at " << extent.x() << "," << extent.y() << " "
                            << extent.width() << "x" << extent.height();
                }
            }
        }
    }
}

// The page's printable room in design pixels from the paper's corner: A4 inside its margins, the
// strip, printed from its edge, the whole paper.
QRectF PrintableRoom(const TReportPaper& paper)
{
    const QSizeF size = paper.OrientedSizeMm();
    // Custom paper is the strip. Its margins are ignored here, so its room is the whole sheet.
    const QMarginsF margins = paper.custom ? QMarginsF() : paper.marginsMm;
    return {MmToDesign(margins.left()), MmToDesign(margins.top()), MmToDesign(size.width() - margins.left() - margins.right()),
            MmToDesign(size.height() - margins.top() - margins.bottom())};
}

// Label painted alone, at DotsPerInch, on a band of the page as wide as the page from 40 design
// pixels above its rectangle (OnPage) to 80 below it: the band's ink and the rectangle, in dots.
struct TAloneInk {
    // Bounds of the band's ink as InkBounds finds it, in dots of the band.
    QRect ink;
    // The label's rectangle in the same dots, 40 design pixels times scale below the band's top.
    QRectF box;
};
TAloneInk PaintAlone(const TReportLabel& label, const QRectF& onPage, double pageWidth, int dotsPerInch)
{
    // Design pixels to dots. At 192 dpi the scale is 2, so a 100 by 20 label on an 800-wide page
    // paints into a band 1600 by (40 + 20 + 80) × 2 = 280 dots.
    const double scale = dotsPerInch / 96.0;
    const double above = 40.0, below = 80.0;
    QImage band(static_cast<int>(std::ceil(pageWidth * scale)), static_cast<int>(std::ceil((above + onPage.height() + below) * scale)),
                QImage::Format_RGB32);
    // 192 dpi gives 7559 dots per metre. Setting it makes text sized in points come out at the
    // band's own density.
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    band.setDotsPerMeterX(dotsPerMeter);
    band.setDotsPerMeterY(dotsPerMeter);
    band.fill(Qt::white);
    QPainter painter(&band);
    // Moves the page up so that 40 design pixels above the label becomes the band's first row. Ink
    // spilling above or below the box then still lands inside the image and is caught.
    painter.translate(0.0, -(onPage.top() - above) * scale);
    // The offset is the gap between where the report prints the label and the label's own Left and
    // Top, so it paints at its printed place.
    label.Paint(painter, TPageScale{scale, scale}, onPage.topLeft() - QPointF(label.Left, label.Top));
    painter.end();
    // x keeps the page's left edge because the band is as wide as the page; y starts after the
    // 40-pixel lead above.
    const QRectF box(onPage.left() * scale, above * scale, onPage.width() * scale, onPage.height() * scale);
    return {InkBounds(band), box};
}

// Metal close-open with five columns and graphite with three, each in four layouts and two modes.
// Every cell gets a text at least as long as a real one.
TEST(ReportLayout, LongTextsStayInTheirCellsAndOnThePage)
{
    struct Layout {
        const char* name;
        bool a4, portrait;
    };
    const Layout layouts[] = {{"A4 portrait", true, true}, {"A4 landscape", true, false},
                              {"strip portrait", false, true}, {"strip landscape", false, false}};
    for (const auto& [touch, operation] : {std::pair{0, 2}, std::pair{2, 0}}) {
        for (const Layout& layout : layouts) {
            // Printed with the offsets the program starts with, previewed without.
            for (const std::uint8_t mode : {TQrpMain::kModePrint, TQrpMain::kModePreview}) {
                const bool print = mode == TQrpMain::kModePrint;
                const std::string where = std::string(layout.name) + (print ? " print" : " preview") + ", n = " +
                                          std::to_string(TQrpMain::ColumnCount(touch, operation));
                Settings(touch, operation);
                TQrpMain form;
                // The header rows get a long mixed text in both value columns.
                for (const int r : {1, 2, 3, 4, 5}) form.Cells[r][2] = form.Cells[r][4] = QStringLiteral("变电站 10kV 出线 2 号间隔");
                form.Cells[3][4] = QStringLiteral("2024年05月06日10时30分");  // the 20 bytes a date may have
                // The note runs over four lines, to test wrapping inside its cell.
                form.Cells[4][4] = QStringLiteral("油压正常\n复测一次\n三相同期偏大\n建议检修后再试");
                for (int c = 2; c <= TQrpMain::ColumnCount(touch, operation); ++c) {
                    form.Cells[6][c] = QStringLiteral("阻触时间");
                    for (int r = 7; r <= 18; ++r) form.Cells[r][c] = QStringLiteral("1148.4  ms");
                }
                for (int r = 19; r <= 30; ++r) form.Cells[r][2] = form.Cells[r][4] = QStringLiteral("1103.66  m/s");
                // One summary cell gets a longer name than the rest.
                form.Cells[19][4] = QStringLiteral("合分合闸(自动重合)");
                form.Prepare(layout.a4, layout.portrait, print ? 15 : 0, 0, mode);

                const TReportPaper& paper = form.Report().Paper;
                const QRectF room = PrintableRoom(paper);
                const auto printed = form.Report().PrintedExtents();
                // The names chosen follow HLine (QRSR) and VLine (QRSc), as the naming test shows.
                std::vector<QRectF> rules;  // down and across
                for (const auto& [element, extent] : printed)
                    if (element->Name().startsWith(QStringLiteral("QRSR")) || element->Name().startsWith(QStringLiteral("QRSc")))
                        rules.push_back(extent);
                // Without enough rules the overlap check below would pass for want of rules, so
                // the layout stops here.
                ASSERT_GE(rules.size(), 8u + 19u) << where;
                for (const auto& [element, extent] : printed) {
                    // Only labels are checked; rules and the chart are skipped.
                    const auto* label = dynamic_cast<const TReportLabel*>(element);
                    if (!label) continue;
                    const std::string name = where + ", " + label->Name().toStdString();
                    EXPECT_TRUE(room.contains(extent)) << name << " at " << extent.x() << "," << extent.y() << " "
                                                       << extent.width() << "x" << extent.height();
                    // A table cell's name has four characters ending in a digit, such as QRA1. A
                    // side label like QRLP1 has five and is left out, so only cells must keep
                    // clear of the rules.
                    const bool cell = label->Name().size() == 4 && label->Name().startsWith(QStringLiteral("QR")) &&
                                      label->Name()[3].isDigit();
                    for (const QRectF& rule : rules)
                        EXPECT_FALSE(cell && extent.intersects(rule))
                            << name << " reaches over the rule at " << rule.x() << "," << rule.y();
                    // Painted at 192 dpi so that small fonts such as the strip's 3-point date
                    // still leave countable ink.
                    const auto [ink, box] = PaintAlone(*label, extent, MmToDesign(paper.OrientedSizeMm().width()), 192);
                    // Every printed label must leave some ink, so text drawn entirely off its band
                    // also fails.
                    EXPECT_FALSE(ink.isEmpty()) << name;
                    // toAlignedRect rounds the box outward to whole dots, so a glyph touching a
                    // fractional edge still counts as inside.
                    EXPECT_TRUE(box.toAlignedRect().contains(ink))
                        << name << ": ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height()
                        << " outside " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
                }
            }
        }
    }
}

}  // namespace
