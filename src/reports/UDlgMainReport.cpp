/*
 * Builds the printed report's design once in the constructor and lays it out for each print in
 * Prepare. The Design steps add the title, cell labels, rules, chart series, side labels and marks
 * to the two bands under fixed names and design coordinates. Prepare then fetches them back by
 * name into the control tables, copies Cells into the captions and runs the layout steps.
 * CellTextsToCaptions and Span read the tables that BuildCellTables fills, so that step must come
 * first.
 */
#include "UDlgMainReport.h"

#include "UReportCells.h"
#include "core/UDataCenter.h"
#include "platform/chart/TChart.h"
#include "ui/UChartTraces.h"

namespace {

const char* const kReportTitle = "预览试验报告";
const char* const kTitle = "断路器动特性试验报告";
constexpr int kTitleBandHeight = 91;
constexpr int kDetailBandHeight = 920;
constexpr int kHeaderLefts[] = {48, 128, 368, 448};
constexpr int kSummaryLefts[] = {368, 448, 528, 608};

// Captions of column 1 and column 3 that the form holds and nothing overwrites; rows 7 to 18 name
// the breaks in column 1.
struct TStaticCaption {
    int row;
    const char* column1;
    const char* column3;
};
// Column 3 is null only for rows 5 and 23, whose cells stop at column 2, so DesignCells never
// looks up a third cell that was not made.
const TStaticCaption kStaticCaptions[] = {
    {1, "型号规格", "试验单位"}, {2, "地点/   线", "试验人员"}, {3, "制造单位", "试验日期"},
    {4, "出厂编号", "备        注"}, {5, "出厂日期", nullptr},    {19, "A相同期", "动作方式"},
    {20, "B相同期", "操作电压"}, {21, "C相同期", "线圈电流"},  {22, "三相时间", "线圈电阻"},
    {23, "辅开切时", nullptr},   {24, "总行程", "无流时间"},    {25, "开距", "分合时间"},
    {26, "超行程", "重合时间"},  {27, "过冲行程", "金短时间"},  {28, "反弹行程", "初分时间"},
    {29, "平均速度", "合闸时间"}, {30, "最大速度", "再分时间"},
};
// Indexed by r - 6 for rows 7 to 18, so entry 0 is never used, row 7 gets "A1" and row 18 gets
// "C4".
const char* const kBreakNames[] = {"", "A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "C1", "C2", "C3", "C4"};

// The lane captions beside the chart, index 1..20.
struct TSideDesign {
    const char* name;
    const char* caption;
    int top;
};
// Entry index - 1 belongs to side label index. Entries 2 to 13 are the break lanes A1 .. C4, which
// IsBreakSideLabel singles out for a 10 pt font and a left of 64.
const TSideDesign kSideDesigns[] = {
    {"QRLP1", "断口", 452}, {"QrlA1", "A1", 475},    {"QRLA2", "A2", 492},     {"QRLA3", "A3", 506},
    {"QRLA4", "A4", 527},   {"QRLB1", "B1", 540},    {"QRLB2", "B2", 561},     {"QRLB3", "B3", 582},
    {"QRLB4", "B4", 595},   {"QRLC1", "C1", 608},    {"QRLC2", "C2", 629},     {"QRLC3", "C3", 642},
    {"QRLC4", "C4", 663},   {"QRLMaxDg", "", 680},   {"QRLP2", "动杆", 720},   {"QRLDis", "行程", 744},
    {"QRLMaxDg1", "", 792}, {"QRLMaxXq", "", 808},   {"QRLP3", "线圈", 840},   {"QRLU", "电压", 864},
};

bool IsBreakSideLabel(int index) { return index >= 2 && index <= 13; }

TReportFont Arial(double points) { return {QStringLiteral("Arial"), points, false, qRgb(0, 0, 0)}; }

int DesignCellTop(int r)
{
    // Rows are 24 apart in three runs. The header starts at 20, putting row 5 at 116. The break
    // table starts at 140, putting row 18 at 428. The summary restarts at 140: rows 19 to 23 sit
    // at 140 .. 236, and rows 24 to 30 start at 284, one step lower than the 260 where row 24
    // would follow on.
    if (r <= 5) return 20 + 24 * (r - 1);
    if (r <= 18) return 140 + 24 * (r - 6);
    if (r <= 23) return 140 + 24 * (r - 19);
    return 284 + 24 * (r - 24);
}

int DesignCellLeft(int r, int c)
{
    // Break-table columns are 76 apart, with column 2 at 65 and column 6 at 369 and the break
    // names at 45. Header and summary columns come from four-entry tables, so c must lie in 1..4
    // there.
    if (r <= 5) return kHeaderLefts[c - 1];
    if (r <= 18) return c == 1 ? 45 : 65 + (c - 2) * 76;
    return kSummaryLefts[c - 1];
}

}  // namespace

TQrpMain::TQrpMain()
{
    // Each design step adds its controls by name, and later steps and Prepare can find them again
    // only through those names.
    FReport.ReportTitle = QString::fromUtf8(kReportTitle);
    FReport.Paper = TReportPaper{};  // A4 portrait, 10 mm all round
    FReport.TitleBand.Height = kTitleBandHeight;
    FReport.DetailBand.Height = kDetailBandHeight;
    DesignTitleBand();
    DesignCells();
    DesignRules();
    DesignChart();
    DesignSideLabels();
    DesignMarks();
}

QString TQrpMain::CellName(int r, int c)
{
    // Each row maps to one character: rows 1..9 to digits, 10..18 to A..I and 19..30 to J..U. So
    // row 12, column 3 is "QRC3", and row 19, column 1 is "QRJ1".
    QChar row;
    if (r <= 9)
        row = QChar(u'0' + r);
    else if (r <= 18)
        row = QChar(u'A' + (r - 10));
    else
        row = QChar(u'J' + (r - 19));
    return QStringLiteral("QR") + row + QChar(u'0' + c);
}

bool TQrpMain::CellExists(int r, int c)
{
    // Rows 6 to 18 have all six columns; rows 5 and 23 stop at column 2, and every other row stops
    // at column 4.
    if (r < 1 || r > kRows || c < 1 || c > kColumns) return false;
    if (r >= 6 && r <= 18) return true;
    if (r == 5 || r == 23) return c <= 2;
    return c <= 4;
}

int TQrpMain::ColumnCount(int touchType, int operateMode)
{
    return 1 + static_cast<int>(BreakColumns(touchType, operateMode).size());
}

TReportElement* TQrpMain::Find(const QString& name) const
{
    // The title band is searched first; a name in neither band gives nullptr.
    if (TReportElement* element = FReport.TitleBand.Find(name)) return element;
    return FReport.DetailBand.Find(name);
}

TReportLabel* TQrpMain::FindLabel(const QString& name) const { return dynamic_cast<TReportLabel*>(Find(name)); }

void TQrpMain::DesignTitleBand()
{
    QRlblTitle = &FReport.TitleBand.Add<TReportLabel>(QStringLiteral("QRlblTitle"));
    QRlblTitle->Caption = QString::fromUtf8(kTitle);
    QRlblTitle->Font = {QStringLiteral("楷体_GB2312"), 20.0, true, qRgb(0, 0, 0)};
    QRlblTitle->Alignment = Qt::AlignHCenter;
    QRlblTitle->Left = 211;
    QRlblTitle->Top = 24;
}

void TQrpMain::DesignCells()
{
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            if (!CellExists(r, c)) continue;
            auto& cell = FReport.DetailBand.Add<TReportLabel>(CellName(r, c));
            cell.Font = Arial(8.0);
            cell.AutoSize = false;
            cell.Left = DesignCellLeft(r, c);
            cell.Top = DesignCellTop(r);
            cell.Height = 13;
            // Rows 7 to 18 name their break in column 1; row 6, column 1 gets no caption here.
            if (r >= 7 && r <= 18 && c == 1) cell.Caption = QString::fromLatin1(kBreakNames[r - 6]);
        }
    }
    for (const TStaticCaption& fixed : kStaticCaptions) {
        FindLabel(CellName(fixed.row, 1))->Caption = QString::fromUtf8(fixed.column1);
        if (fixed.column3) FindLabel(CellName(fixed.row, 3))->Caption = QString::fromUtf8(fixed.column3);
    }
    // The test date is read to its seconds or not at all: where its cell is too narrow (the strip's,
    // in fonts wider than Arial) it is drawn narrower rather than cut.
    FindLabel(CellName(3, 4))->NarrowToFit = true;
}

void TQrpMain::DesignRules()
{
    for (int k = 0; k < kHLines; ++k) {
        auto& line = FReport.DetailBand.Add<TReportShape>(QStringLiteral("QRSR%1").arg(k));
        line.Left = 40;
        line.Width = k == 4 ? 321 : 641;  // the remark spans rows 4 and 5 on the right
        line.Height = 1;
        // The first 17 rules stand 24 apart from 16, putting rule 16 at 400. Rules 17 to 27 all
        // start at 424, and rules 28 to 30 at 448.
        line.Top = k <= 16 ? 16 + 24 * k : (k <= 27 ? 424 : 448);
    }
    for (int k = 0; k < kVLines; ++k) {
        auto& line = FReport.DetailBand.Add<TReportShape>(QStringLiteral("QRSc%1").arg(k));
        line.Width = 1;
        if (k == 0) {  // the table's left edge, top rule to bottom rule
            line.Left = 40;
            line.Top = 16;
            line.Height = 433;
        } else {
            // Vertical rules 1 to 12 start together at 62 and run from 136 to 449, where the left
            // edge also ends.
            line.Left = 62;
            line.Top = 136;
            line.Height = 313;
        }
    }
}

void TQrpMain::DesignChart()
{
    MyChart = &FReport.DetailBand.Add<TReportChart>(QStringLiteral("MyChart"));
    MyChart->Left = 90;
    MyChart->Top = 456;
    MyChart->Width = 585;
    MyChart->Height = 457;
    QRDBChart1 = &MyChart->Chart();
    TChart& chart = *QRDBChart1;
    chart.setFont(Arial(8.0).ToQFont());
    chart.SetTitle(QStringLiteral("波形图"));
    chart.SetTitleFont(Arial(8.0).ToQFont());
    chart.SetTightMargins(true);
    chart.BottomAxis().SetMinMax(0, 25);
    chart.BottomAxis().SetGridVisible(false);
    chart.BottomAxis().SetTitle(QStringLiteral("时间(单位ms)"));
    chart.LeftAxis().SetMinMax(0, 24);
    chart.LeftAxis().SetGridVisible(false);

    // Each series gets a Latin-1 name and a colour; the four series of a phase share that phase's
    // colour.
    const auto add = [&chart](const char* name, QRgb colour) { return &chart.AddSeries(QString::fromLatin1(name), colour); };
    const QRgb phaseA = kPhaseAColour;
    SeriesA1 = add("SeriesA1", phaseA), SeriesA2 = add("SeriesA2", phaseA);
    SeriesA3 = add("SeriesA3", phaseA), SeriesA4 = add("SeriesA4", phaseA);
    SeriesB1 = add("SeriesB1", kClGreen), SeriesB2 = add("SeriesB2", kClGreen);
    SeriesB3 = add("SeriesB3", kClGreen), SeriesB4 = add("SeriesB4", kClGreen);
    SeriesC1 = add("SeriesC1", kClRed), SeriesC2 = add("SeriesC2", kClRed);
    SeriesC3 = add("SeriesC3", kClRed), SeriesC4 = add("SeriesC4", kClRed);
    SeriesDistance = add("SeriesDistance", qRgb(0, 128, 255));
    SeriesV = add("SeriesV", kClMaroon);
    SeriesI = add("SeriesI", kClPurple);
    Point1 = add("Point1", qRgb(255, 255, 0));
    Point2 = add("Point2", kClBlue);
    point3 = add("point3", qRgb(128, 128, 128));
    Point4 = add("Point4", qRgb(255, 0, 255));
    for (TChartSeries* marker : {Point1, Point2, point3, Point4}) marker->SetPenWidth(2);
}

void TQrpMain::DesignSideLabels()
{
    for (int index = 1; index <= kSideLabels; ++index) {
        // Side label index reads design index - 1, so the table must list kSideLabels entries in
        // index order.
        const TSideDesign& design = kSideDesigns[index - 1];
        auto& label = FReport.DetailBand.Add<TReportLabel>(QString::fromLatin1(design.name));
        label.Caption = QString::fromUtf8(design.caption);
        label.Font = Arial(IsBreakSideLabel(index) ? 10.0 : 8.0);
        label.Left = IsBreakSideLabel(index) ? 64 : 56;
        label.Top = design.top;
        label.Height = 13;
    }
    // Looked up after the loop, because they are among the labels it adds.
    QRLDis = FindLabel(QStringLiteral("QRLDis"));
    QRLU = FindLabel(QStringLiteral("QRLU"));
}

void TQrpMain::DesignMarks()
{
    for (TReportLabel** mark : {&QRLTitleR, &QRLEnd}) {
        *mark = &FReport.DetailBand.Add<TReportLabel>(mark == &QRLTitleR ? QStringLiteral("QRLTitleR")
                                                                          : QStringLiteral("QRLEnd"));
        (*mark)->Font = {QStringLiteral("@隶书"), 10.0, false, qRgb(0, 0, 0)};
        (*mark)->Height = 185;
        (*mark)->Top = 1000;
    }
    QRLmb = &FReport.DetailBand.Add<TReportLabel>(QStringLiteral("QRLmb"));
    QRLmb->Left = 87;
    QRLmb->Top = 472;
    QRLmb->Height = 209;
}

void TQrpMain::Prepare(bool IsA4, bool Portrait, int LRAdjust_, int TopAdjust_, std::uint8_t Mode_)
{
    LRAdjust = LRAdjust_;
    TopAdjust = TopAdjust_;
    Mode = Mode_;
    if (IsA4)
        FVariant = Portrait ? TReportVariant::A4Portrait : TReportVariant::A4Landscape;
    else
        FVariant = Portrait ? TReportVariant::NarrowPortrait : TReportVariant::NarrowLandscape;
    FColumns = ColumnCount(gTestParam.iTouchType, gTestParam.iOperateMode);

    // BuildCellTables must come first: CellTextsToCaptions and Span read the labels and rules it
    // looks up.
    BuildCellTables();
    CellTextsToCaptions();
    LayoutGridLines();
    LayoutCells();
    LayoutChartAndSideLabels();
    SetupPage();
    QRDBChart1->LeftAxis().SetLabelFont(Arial(1.0).ToQFont());
    // Runs last, once rules and cells stand in their final places, since each cell is cut at the
    // first rule to its right.
    FitCellsBetweenRules();
}

void TQrpMain::BuildCellTables()
{
    // Index 0 is null so that SeriesTable[k] is the series of break k, for k from 1 to 12.
    SeriesTable = {nullptr,  SeriesA1, SeriesA2, SeriesA3, SeriesA4, SeriesB1, SeriesB2,
                   SeriesB3, SeriesB4, SeriesC1, SeriesC2, SeriesC3, SeriesC4};
    // Cells that CellExists rejects stay nullptr, and CellTextsToCaptions relies on that for
    // column 4 of rows 5 and 23.
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) CellLabel[r][c] = CellExists(r, c) ? FindLabel(CellName(r, c)) : nullptr;
    for (int index = 1; index <= kSideLabels; ++index)
        SideLabel[index] = FindLabel(QString::fromLatin1(kSideDesigns[index - 1].name));
    // dynamic_cast leaves an entry nullptr when the named control is missing or is not a shape.
    for (int k = 0; k < kHLines; ++k) HLine[k] = dynamic_cast<TReportShape*>(Find(QStringLiteral("QRSR%1").arg(k)));
    for (int k = 0; k < kVLines; ++k) VLine[k] = dynamic_cast<TReportShape*>(Find(QStringLiteral("QRSc%1").arg(k)));
}

void TQrpMain::CellTextsToCaptions()
{
    for (int r = 1; r <= kRows; ++r) {
        // Break rows copy columns 2 to 6. Other rows copy only columns 2 and 4, which leaves the
        // static captions of columns 1 and 3 in place.
        if (r >= 6 && r <= 18) {
            CellLabel[6][1]->Caption.clear();
            for (int c = 2; c <= kColumns; ++c) CellLabel[r][c]->Caption = Cells[r][c];
        } else {
            CellLabel[r][2]->Caption = Cells[r][2];
            // Rows 5 and 23 have no column 4, so the null check skips them.
            if (CellLabel[r][4]) CellLabel[r][4]->Caption = Cells[r][4];
        }
    }
}

void TQrpMain::Span(TReportShape& line, int a, int b) const
{
    // Reads the tops of the horizontal rules, so it works only after BuildCellTables. With HLine a
    // at 136 and HLine b at 448, the rule starts at 136 and is 312 tall.
    line.Top = HLine[a]->Top;
    line.Height = HLine[b]->Top - HLine[a]->Top;
}
