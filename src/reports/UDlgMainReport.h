#pragma once
// The printed test report TQrpMain: a title band with the report's title, and a detail band with the
// 30 x 6 table of cell labels and its rules, the waveform chart with its nineteen series, and the
// captions of the chart's lanes beside it. One instance serves one print or preview: the cell texts
// are written into Cells, Prepare lays the page out for the printer's paper, the traces are drawn
// into the series, then it is printed or previewed and freed.

#include <array>
#include <cstdint>

#include "platform/report/TReport.h"

class TChart;
class TChartSeries;

// The four layouts of the page.
enum class TReportVariant { A4Portrait, A4Landscape, NarrowPortrait, NarrowLandscape };

class TQrpMain {
public:
    static constexpr int kRows = 30;
    static constexpr int kColumns = 6;
    static constexpr int kSideLabels = 20;
    static constexpr int kHLines = 31;  // QRSR0 .. QRSR30
    static constexpr int kVLines = 13;  // QRSc0 .. QRSc12
    static constexpr std::uint8_t kModePrint = 0;
    static constexpr std::uint8_t kModePreview = 1;

    TQrpMain();
    TQrpMain(const TQrpMain&) = delete;
    TQrpMain& operator=(const TQrpMain&) = delete;

    // Stores the offsets and the mode, then builds the control tables, copies Cells into the captions,
    // and lays out rules, cells, chart and side labels and the page for the variant; then the chart's
    // left-axis texts become 1 pt, and last each cell is given its room in the table.
    void Prepare(bool IsA4, bool Portrait, int LRAdjust, int TopAdjust, std::uint8_t Mode);

    // Column count n of the break table (break names plus value columns) for a contact type and
    // operation of the settings.
    static int ColumnCount(int touchType, int operateMode);
    // Name of the cell label of row R (1..30) and column C (1..6): "QR" + row character + column digit.
    static QString CellName(int r, int c);
    // Whether that cell exists on the form.
    static bool CellExists(int r, int c);

    TReport& Report() { return FReport; }
    const TReport& Report() const { return FReport; }
    TReportVariant Variant() const { return FVariant; }
    // A control by its name (QRA1, QRSR5, QRLEnd ...); nullptr for an unknown one.
    TReportElement* Find(const QString& name) const;
    TReportLabel* FindLabel(const QString& name) const;

    // Fields of the form.
    int LRAdjust = 0;
    int TopAdjust = 0;
    std::uint8_t Mode = kModePrint;
    // Cells[r][c], r 1..30, c 1..6; row and column 0 unused.
    std::array<std::array<QString, kColumns + 1>, kRows + 1> Cells;
    // SeriesTable[k], k 1..12: the series of break k (A1 .. C4).
    std::array<TChartSeries*, 13> SeriesTable{};

    // Control tables, rebuilt by Prepare.
    std::array<std::array<TReportLabel*, kColumns + 1>, kRows + 1> CellLabel{};
    std::array<TReportLabel*, kSideLabels + 1> SideLabel{};
    std::array<TReportShape*, kHLines> HLine{};
    std::array<TReportShape*, kVLines> VLine{};

    // Designed controls.
    TReportLabel* QRlblTitle = nullptr;
    TReportLabel* QRLTitleR = nullptr;  // the vertical title of the strip's landscape layout
    TReportLabel* QRLEnd = nullptr;     // the end mark
    TReportLabel* QRLmb = nullptr;
    TReportLabel* QRLDis = nullptr;     // "行程" or "速度"
    TReportLabel* QRLU = nullptr;       // "电压" or "电流"
    TReportChart* MyChart = nullptr;
    TChart* QRDBChart1 = nullptr;
    TChartSeries *SeriesA1 = nullptr, *SeriesA2 = nullptr, *SeriesA3 = nullptr, *SeriesA4 = nullptr;
    TChartSeries *SeriesB1 = nullptr, *SeriesB2 = nullptr, *SeriesB3 = nullptr, *SeriesB4 = nullptr;
    TChartSeries *SeriesC1 = nullptr, *SeriesC2 = nullptr, *SeriesC3 = nullptr, *SeriesC4 = nullptr;
    TChartSeries* SeriesDistance = nullptr;
    TChartSeries* SeriesV = nullptr;
    TChartSeries* SeriesI = nullptr;
    TChartSeries* Point1 = nullptr;
    TChartSeries* Point2 = nullptr;
    TChartSeries* point3 = nullptr;
    TChartSeries* Point4 = nullptr;

private:
    void DesignTitleBand();
    void DesignCells();
    void DesignRules();
    void DesignChart();
    void DesignSideLabels();
    void DesignMarks();

    void BuildCellTables();
    void CellTextsToCaptions();
    void LayoutGridLines();
    void LayoutCells();
    void LayoutChartAndSideLabels();
    void SetupPage();
    // Each cell reaches across to the first rule on its right (or the page's edge) and cuts its text
    // there, so that a long text leaves the caption beside it readable; the remark reaches down to the
    // first rule under it.
    void FitCellsBetweenRules();

    // The vertical rules of the A4 layouts and the strip's landscape layout: break-table rules From to
    // n - 1 at First + (i - 1) * (Span div (n - 1)) from HLine 5 down to HLine Bottom, the others up
    // to 5 hidden; the summary rules 6 to 10 at Lefts (6, 7 and 10 from HLine 0, 8 and 9 from HLine 5),
    // rule 11 at Left11 over the header, rule 12 hidden.
    void WideTableRules(int from, int first, int span, const std::array<int, 5>& lefts, int left11, int bottom);
    // A rule from the Top of HLine A to that of HLine B.
    void Span(TReportShape& line, int a, int b) const;
    void Hide(TReportElement& element) const { element.Height = 0; }

    TReport FReport;
    TReportVariant FVariant = TReportVariant::A4Portrait;
    int FColumns = 4;  // n
};
