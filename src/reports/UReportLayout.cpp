// The four layouts of the report page (A4 portrait and landscape, the 55 x 220 mm strip in portrait
// and landscape): rules, cells, chart with its lane captions, and the page. Every value is a design
// pixel (platform/report/TReportUnits.h). The A4 layouts take neither printer offset; the strip's
// portrait layout adds LRAdjust to every Left, its landscape layout TopAdjust to every Top and
// LRAdjust to the vertical title's Left only.
#include "UDlgMainReport.h"

#include <algorithm>

#include "platform/chart/TChart.h"
#include "platform/report/TReportUnits.h"

namespace {

// A black Arial font of the given size, used for the strip chart's small axis and title fonts.
TReportFont Arial(double points) { return {QStringLiteral("Arial"), points, false, qRgb(0, 0, 0)}; }

// Side label k (1..20) stands in one of three groups, the lower two one and two steps further down.
int SideLabelStep(int k)
{
    // For example, k 1..16 give steps 0..15, k 17 and 18 give 18 and 19, and k 19 and 20 give 21
    // and 22.
    if (k <= 16) return k - 1;
    if (k <= 18) return k + 1;
    return k + 2;
}

}  // namespace

// Places the horizontal and vertical rules for FVariant; how many value-column rules show depends
// on FColumns, whose evenly spaced arithmetic divides by FColumns - 1, so it must be at least 2.
void TQrpMain::LayoutGridLines()
{
    const int n = FColumns;
    const int L = LRAdjust, T = TopAdjust;
    const auto rule = [](TReportShape* line, int left) {
        line->Left = left;
        line->Width = 1;
    };
    switch (FVariant) {
    case TReportVariant::A4Portrait:
        VLine[0]->Left = 40;
        VLine[1]->Left = 62;
        // In A4 portrait the horizontal rules are not moved here; VLine 1 gets its left here, and
        // WideTableRules places the value rules from VLine 2.
        WideTableRules(2, 62, 302, {360, 440, 520, 600, 680}, 120, 30);
        break;
    case TReportVariant::A4Landscape:
        for (int k = 0; k <= 18; ++k) {
            // Rules are 30 pixels apart from 16, so HLine[18] sits at 556.
            HLine[k]->Top = 16 + 30 * k;
            HLine[k]->Left = 0;
            HLine[k]->Width = 480;
        }
        // Rows 19 to 30 lose their rules, because in landscape the summary cells stand beside the
        // break rows instead.
        for (int k = 19; k <= 30; ++k) Hide(*HLine[k]);
        VLine[0]->Left = 0;
        Span(*VLine[0], 0, 18);
        WideTableRules(1, 20, 220, {240, 300, 360, 420, 480}, 60, 18);
        break;
    case TReportVariant::NarrowPortrait: {
        for (int k = 0; k <= 30; ++k) {
            // The strip's portrait rules shift only sideways by LRAdjust; their tops ignore
            // TopAdjust.
            HLine[k]->Top = 15 + 15 * k;
            HLine[k]->Left = L;
            HLine[k]->Width = 180;
        }
        // These rules reach one pixel further, onto the rule that closes them.
        const auto closedSpan = [this](TReportShape* line, int a, int b) {
            line->Top = HLine[a]->Top;
            line->Height = HLine[b]->Top - HLine[a]->Top + 1;
        };
        for (int i = 1; i <= n - 1; ++i) {
            // Value rules share 165 pixels by integer division. For example, FColumns 4 gives 55
            // and rules at L+15, L+70 and L+125.
            rule(VLine[i], L + 15 + (i - 1) * (165 / (n - 1)));
            closedSpan(VLine[i], 5, 18);
        }
        // The rules this column count leaves unused, up to VLine[5], are hidden.
        for (int i = n; i <= 5; ++i) Hide(*VLine[i]);
        for (int i = 6; i <= 8; ++i) {
            // VLine 6 to 8 at L+45, L+90 and L+135 divide header rows 0 to 5 into four 45-pixel
            // columns; VLine 9 to 11 do the same over the summary rows 18 to 30.
            rule(VLine[i], L + 45 * (i - 5));
            closedSpan(VLine[i], 0, 5);
        }
        for (int i = 9; i <= 11; ++i) {
            rule(VLine[i], L + 45 * (i - 8));
            closedSpan(VLine[i], 18, 30);
        }
        rule(VLine[0], L);
        Span(*VLine[0], 0, 30);
        rule(VLine[12], L + 180);
        Span(*VLine[12], 0, 30);
        break;
    }
    case TReportVariant::NarrowLandscape:
        for (int k = 0; k <= 18; ++k) {
            HLine[k]->Top = T + 10 * k;
            HLine[k]->Left = 60;
            HLine[k]->Width = 320;
        }
        for (int k = 19; k <= 30; ++k) HLine[k]->Visible = false;
        VLine[0]->Left = 60;
        Span(*VLine[0], 0, 18);
        WideTableRules(1, 73, 147, {220, 260, 300, 340, 380}, 100, 18);
        break;
    }
}

// Shared by the wider layouts. Value rules from VLine[from] to VLine[FColumns - 1] are spaced
// evenly by span / (FColumns - 1) from first, over rows 5 to bottom. For example, A4 portrait with
// FColumns 4 puts VLine 2 and 3 at 162 and 262.
void TQrpMain::WideTableRules(int from, int first, int span, const std::array<int, 5>& lefts, int left11, int bottom)
{
    const int n = FColumns;
    const auto rule = [this](int i, int left, int top, int last) {
        VLine[i]->Left = left;
        VLine[i]->Width = 1;
        Span(*VLine[i], top, last);
    };
    for (int i = from; i <= n - 1; ++i) rule(i, first + (i - 1) * (span / (n - 1)), 5, bottom);
    for (int i = n; i <= 5; ++i) Hide(*VLine[i]);
    // Rules 8 and 9 start at row 5, the others from 6 to 10 at row 0.
    for (int i = 6; i <= 10; ++i) rule(i, lefts[i - 6], i == 8 || i == 9 ? 5 : 0, bottom);
    rule(11, left11, 0, 5);
    Hide(*VLine[12]);
}

// Moves the cell labels for FVariant. place skips absent cells, and restyle sets the font size and
// height of every existing cell after placing.
void TQrpMain::LayoutCells()
{
    const int n = FColumns;
    const int L = LRAdjust, T = TopAdjust;
    const auto place = [this](int r, int c, int left, int top) {
        if (!CellLabel[r][c]) return;
        CellLabel[r][c]->Left = left;
        CellLabel[r][c]->Top = top;
    };
    const auto restyle = [this](double points, double heightMm) {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (TReportLabel* cell = CellLabel[r][c]) {
                    cell->Font.pointSize = points;
                    cell->SetHeightMm(heightMm);
                }
    };
    switch (FVariant) {
    case TReportVariant::A4Portrait:
        for (int r = 6; r <= 18; ++r) {
            CellLabel[r][1]->Left = 45;
            // For example, with FColumns 4 the value cells sit 304 / 3 = 101 apart, at 65, 166,
            // 267 and 368.
            for (int c = 2; c <= kColumns; ++c) CellLabel[r][c]->Left = 65 + (c - 2) * (304 / (n - 1));
        }
        break;
    case TReportVariant::A4Landscape: {
        const int headerLefts[] = {6, 66, 246, 306};
        const int summaryLefts[] = {246, 306, 366, 426};
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                if (r <= 5 && c <= 4) place(r, c, headerLefts[c - 1], 24 + 30 * (r - 1));
                if (r >= 6 && r <= 18) place(r, c, c == 1 ? 6 : 21 + (c - 2) * (225 / (n - 1)), 24 + 30 * (r - 1));
                // Using r - 13 puts row 19 at 204, the same top as break row 7, so the summary
                // rows stand beside rows 7 to 18.
                if (r >= 19 && c <= 4) place(r, c, summaryLefts[c - 1], 24 + 30 * (r - 13));
            }
        }
        restyle(7.0, 4.0);
        break;
    }
    case TReportVariant::NarrowPortrait:
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                const bool breakRow = r >= 6 && r <= 18;
                if (breakRow)
                    place(r, c, c == 1 ? L + 4 : L + 19 + (c - 2) * (165 / (n - 1)), 18 + 15 * (r - 1));
                else if (c <= 4)
                    place(r, c, L + 4 + 45 * (c - 1), 18 + 15 * (r - 1));
            }
        }
        restyle(6.0, 0.2);
        // This comes after restyle so that it overrides restyle's 6 pt for this one cell.
        CellLabel[3][4]->Font.pointSize = 3.0;  // the test date
        break;
    case TReportVariant::NarrowLandscape: {
        const int headerLefts[] = {64, 104, 224, 264};
        const int summaryLefts[] = {224, 264, 304, 344};
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                if (r <= 5 && c <= 4) place(r, c, headerLefts[c - 1], T + 2 + 10 * (r - 1));
                if (r >= 6 && r <= 18) place(r, c, c == 1 ? 64 : 74 + (c - 2) * (150 / (n - 1)), T + 2 + 10 * (r - 1));
                if (r >= 19 && c <= 4) place(r, c, summaryLefts[c - 1], T + 2 + 10 * (r - 13));
            }
        }
        restyle(4.0, 0.1);
        break;
    }
    }
}

// Places the chart, the side labels and the title and end labels for FVariant; the two strip
// layouts also shrink the chart's fonts and hide its left axis.
void TQrpMain::LayoutChartAndSideLabels()
{
    const int L = LRAdjust, T = TopAdjust;
    TChart& chart = *QRDBChart1;
    const auto smallChart = [&chart] {
        chart.BottomAxis().SetLabelFont(Arial(4.0).ToQFont());
        chart.BottomAxis().SetTitleFont(Arial(4.0).ToQFont());
        chart.SetTitleFont(Arial(4.0).ToQFont());
        chart.LeftAxis().SetVisible(false);
    };
    const auto smallSideLabels = [this](int left, int firstTop, int step) {
        for (int k = 1; k <= kSideLabels; ++k) {
            SideLabel[k]->Left = left;
            SideLabel[k]->Top = firstTop + step * SideLabelStep(k);
            SideLabel[k]->Font.pointSize = 4.0;
            SideLabel[k]->SetHeightMm(0.2);
        }
    };
    switch (FVariant) {
    case TReportVariant::A4Portrait:
        QRLTitleR->Top = 1000;
        QRLEnd->Top = 1000;
        break;
    case TReportVariant::A4Landscape:
        MyChart->Left = 550;
        MyChart->Top = 16;
        MyChart->Width = 450;
        MyChart->Height = 570;
        for (int k = 1; k <= kSideLabels; ++k) {
            SideLabel[k]->Left = 500;
            SideLabel[k]->Top = 16 + 23 * SideLabelStep(k);
        }
        QRLmb->Left = 548;
        QRLmb->Height = 257;
        // QRLmb is aligned 4 pixels above SideLabel[2], the label of channel 1.
        QRLmb->Top = SideLabel[2]->Top - 4;
        QRLTitleR->Top = 1000;
        QRLEnd->Top = 1000;
        break;
    case TReportVariant::NarrowPortrait:
        MyChart->Left = L + 14;
        MyChart->Width = 164;
        MyChart->Height = 170;
        MyChart->Top = 469;
        smallChart();
        // Side labels start at 475 in steps of 6: k 1 at 475, k 16 at 565, k 17 at 583.
        smallSideLabels(L, 475, 6);
        QRLTitleR->Top = 1000;
        QRLEnd->Font.family = QStringLiteral("隶书");
        QRLEnd->Caption = QStringLiteral("结束");
        QRLEnd->Left = L + 167;
        QRLEnd->Top = 750;
        QRLEnd->Font.pointSize = 4.0;
        break;
    case TReportVariant::NarrowLandscape:
        MyChart->Left = 460;
        MyChart->Width = 300;
        MyChart->Height = 180;
        MyChart->Top = T + 7;
        smallChart();
        chart.SetTitleVisible(false);
        smallSideLabels(445, T + 1, 7);
        // The title's characters from last to first, one a line: read across once the strip is turned.
        QRLTitleR->Caption = QStringLiteral("告\r报\r验\r试\r性\r特\r动\r器\r路\r断");
        QRLTitleR->Left = L + 15;
        QRLTitleR->Top = T + 20;
        QRLTitleR->Height = 185;
        QRLEnd->Caption = QStringLiteral("束\r结");
        QRLEnd->Left = 800;
        QRLEnd->Top = T;
        QRLEnd->Font.pointSize = 4.0;
        break;
    }
}

// The A4 variants return early, so the strip's margins, its custom size and QRLmb's left are set
// only for the two strip variants.
void TQrpMain::SetupPage()
{
    const int L = LRAdjust;
    TReportPaper& paper = FReport.Paper;
    switch (FVariant) {
    case TReportVariant::A4Portrait:
        paper.orientation = QPageLayout::Portrait;
        return;
    case TReportVariant::A4Landscape:
        QRlblTitle->Left = 378;
        paper.orientation = QPageLayout::Landscape;
        return;
    case TReportVariant::NarrowPortrait:
        QRlblTitle->Font.pointSize = 10.0;
        QRlblTitle->Left = L + 20;
        FReport.TitleBand.Height = 40;
        paper.orientation = QPageLayout::Portrait;
        break;
    case TReportVariant::NarrowLandscape:
        FReport.TitleBand.Height = 0;
        paper.orientation = QPageLayout::Landscape;
        break;
    }
    // The strip: printed from its very edge, previewed with a little white round it.
    const double edge = Mode == kModePreview ? 3.2 : 0.0;
    paper.marginsMm.setTop(edge);
    paper.marginsMm.setLeft(edge);
    // The right margin is zero in both modes; only the top and left margins change with Mode.
    paper.marginsMm.setRight(0.0);
    paper.custom = true;
    // The size is the same for both orientations; orientation alone turns the strip.
    paper.sizeMm = QSizeF(55.0, 220.0);
    QRLmb->Left = 700;
}

// Gives each cell a width reaching to the nearest printed vertical rule to its right whose height
// covers the cell's top, or else to the page's printable right edge. The paper size and margins
// are read as they stand when this runs.
void TQrpMain::FitCellsBetweenRules()
{
    const QSizeF paper = FReport.Paper.OrientedSizeMm();
    const QMarginsF& margins = FReport.Paper.marginsMm;
    // For example, a previewed strip in portrait is 55 - 3.2 - 0 = 51.8 mm wide, converted to
    // design pixels.
    const int pageRight = static_cast<int>(MmToDesign(paper.width() - margins.left() - margins.right()));
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            TReportLabel* cell = CellLabel[r][c];
            if (!cell) continue;
            int right = pageRight;
            for (const TReportShape* rule : VLine) {
                const bool printed = rule->Visible && rule->Width > 0 && rule->Height > 0;
                const bool besideTheCell = rule->Top <= cell->Top && cell->Top < rule->Top + rule->Height;
                // A rule exactly at the cell's left does not count, since it must lie strictly to
                // the right.
                if (printed && besideTheCell && rule->Left > cell->Left) right = std::min(right, rule->Left);
            }
            // The width stays at 0 rather than going negative when the cell starts past every
            // bound.
            cell->Width = std::max(0, right - cell->Left);
        }
    }
    // The remark, the one cell of several lines, reaches down to the first rule under it: over row 5
    // where that row is empty on its side (A4 portrait), else to its own row's rule.
    TReportLabel& remark = *CellLabel[4][4];
    // With no printed rule below the remark, its height reaches down to the detail band's height.
    int bottom = FReport.DetailBand.Height;
    for (const TReportShape* rule : HLine) {
        const bool printed = rule->Visible && rule->Width > 0 && rule->Height > 0;
        const bool underTheCell = rule->Left <= remark.Left && remark.Left < rule->Left + rule->Width;
        if (printed && underTheCell && rule->Top > remark.Top) bottom = std::min(bottom, rule->Top);
    }
    remark.Height = bottom - remark.Top;
}
