// The report's chart: the same traces as the screen's, as the main window's curve buttons stand, in
// black for print and in colour for the preview, and the captions beside its lanes.
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

#include "ReportFixture.h"
#include "platform/chart/TChart.h"
#include "reports/UDlgMainReport.h"
#include "reports/UReportChart.h"
#include "ui/UChartPanel.h"
#include "ui/UChartTraces.h"

namespace {

std::set<QRgb> Colours(const TChartSeries& series)
{
    std::set<QRgb> colours;
    for (const auto& run : series.ColourRuns()) colours.insert(run.colour);
    return colours;
}

std::set<double> Levels(const TChartSeries& series)
{
    return std::set<double>(series.Ys().begin(), series.Ys().end());
}

class ReportChart : public ::testing::Test {
protected:
    void Draw(std::uint8_t mode)
    {
        report = std::make_unique<TQrpMain>();
        report->Prepare(true, true, 0, 0, TQrpMain::kModePreview);
        DrawReportChart(Screen(), *report, mode);
    }
    TChartPanel& Screen() { return *window.frm->ChartPanel(); }

    TReportWindow window;
    std::unique_ptr<TQrpMain> report;
};

TEST_F(ReportChart, TheMovingContactsCurveIsTheOneItsButtonChose)
{
    window.Load(TReportTestKind::MetalCloseOpen);
    ASSERT_TRUE(Screen().SBDistance->isChecked());
    Draw(kReportChartPreview);
    EXPECT_EQ(report->QRLDis->Caption, QStringLiteral("行程"));
    EXPECT_EQ(report->QRLDis->Font.colour, kClBlue);
    ASSERT_GT(Screen().SeriesDistance->Count(), 0u);
    EXPECT_EQ(report->SeriesDistance->Ys(), Screen().SeriesDistance->Ys());
    EXPECT_EQ(report->QRDBChart1->BottomAxis().Maximum(), 300.0);  // 0.3 s

    Screen().sBSpeed->click();
    ASSERT_TRUE(Screen().sBSpeed->isChecked());
    Draw(kReportChartPreview);
    EXPECT_EQ(report->QRLDis->Caption, QStringLiteral("速度"));
    ASSERT_GT(Screen().SeriesSpeed->Count(), 0u);
    EXPECT_EQ(report->SeriesDistance->Ys(), Screen().SeriesSpeed->Ys());
}

TEST_F(ReportChart, PrintIsBlackAndThePreviewKeepsItsColours)
{
    window.Load(TReportTestKind::MetalCloseOpen);
    gTestParam.iOperateMode = 0;  // a plain close has the markers of the average speed
    Draw(kReportChartPrint);
    const std::set<QRgb> black{kClBlack}, maroon{kClMaroon};
    for (TChartSeries* series : {report->SeriesA1, report->SeriesB4, report->SeriesC1, report->SeriesDistance, report->SeriesI})
        EXPECT_EQ(Colours(*series), black) << series->Title().toStdString();
    for (TChartSeries* marker : {report->Point1, report->Point2, report->point3, report->Point4}) {
        EXPECT_EQ(marker->Count(), 2u);
        EXPECT_EQ(Colours(*marker), maroon);
        EXPECT_EQ(marker->PenWidth(), 2);
    }

    Draw(kReportChartPreview);
    EXPECT_EQ(Colours(*report->SeriesA1), (std::set<QRgb>{qRgb(255, 204, 0)}));
    EXPECT_EQ(Colours(*report->SeriesB4), (std::set<QRgb>{kClGreen}));
    EXPECT_EQ(Colours(*report->SeriesC1), (std::set<QRgb>{kClRed}));
    EXPECT_EQ(Colours(*report->SeriesDistance), (std::set<QRgb>{kClBlue}));
    EXPECT_EQ(Colours(*report->SeriesI), (std::set<QRgb>{kClPurple}));
    EXPECT_EQ(Colours(*report->Point4), maroon);
    EXPECT_EQ(report->QRLU->Caption, QStringLiteral("电流"));
    EXPECT_EQ(report->QRLU->Font.colour, kClPurple);

    Screen().sbV->click();
    Draw(kReportChartPreview);
    EXPECT_EQ(report->QRLU->Caption, QStringLiteral("电压"));
    EXPECT_EQ(report->SeriesI->Count(), 0u);
    EXPECT_EQ(Colours(*report->SeriesV), maroon);  // the voltage series' own colour
}

TEST_F(ReportChart, DisabledBreaksKeepAnEmptyCaptionAndNoTrace)
{
    window.Load(TReportTestKind::MetalCloseOpen);
    gTestParam.TimeDisplay(6) = 0;
    Draw(kReportChartPrint);
    EXPECT_TRUE(report->SideLabel[7]->Caption.isEmpty());  // B2
    EXPECT_EQ(report->SeriesB2->Count(), 0u);
    EXPECT_EQ(report->SideLabel[6]->Caption, QStringLiteral("B1"));
    EXPECT_GT(report->SeriesB1->Count(), 0u);
}

TEST_F(ReportChart, APressedBreakButtonSpreadsItsTraceOverItsPhase)
{
    window.Load(TReportTestKind::MetalCloseOpen);
    Screen().gChanSB[6]->click();  // B2
    Draw(kReportChartPrint);
    // Closed at the top of lane 5, open at the bottom of lane 8, on the axis 0 .. 24:
    // 24 x (1 - 1/120 - 4/24) = 19.8 and 24 x (1 - 8/24) = 16.
    const std::set<double> expanded = Levels(*report->SeriesB2);
    ASSERT_EQ(expanded.size(), 2u);
    EXPECT_NEAR(*expanded.begin(), 16.0, 1e-5);
    EXPECT_NEAR(*expanded.rbegin(), 19.8, 1e-5);
    // B1 stays in its own lane.
    EXPECT_NEAR(*Levels(*report->SeriesB1).begin(), 24.0 * (1 - 5.0 / 24), 1e-5);
}

TEST_F(ReportChart, ALongRecordHasOnlyTheFirstBreakOfEachPhase)
{
    window.Load(TReportTestKind::MetalCloseOpen, 61);
    Draw(kReportChartPrint);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(report->SeriesTable[k]->Count() > 0, k == 1 || k == 5 || k == 9) << k;
}

TEST_F(ReportChart, ResistorAndGraphiteChannelsHaveTheirOwnTraces)
{
    window.Load(TReportTestKind::ResistorClose);
    Draw(kReportChartPrint);
    EXPECT_EQ(Levels(*report->SeriesA1).size(), 3u);  // open, the resistor alone, bypassed
    EXPECT_EQ(Levels(*report->SeriesA3).size(), 2u);  // a main contact
    window.Load(TReportTestKind::GraphiteClose);
    Draw(kReportChartPrint);
    EXPECT_EQ(Levels(*report->SeriesA1).size(), 3u);  // the raw byte across the lane: 255, 150, 5
    EXPECT_EQ(report->SeriesA3->Count(), 0u);         // as on the screen, only the resistor channels
}

}  // namespace
