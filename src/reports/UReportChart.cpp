/*
 * Draws the report chart by handing the screen chart's trace routines a frame built from the
 * report's own axes and the print or preview colours, aimed at the report's series.
 * DrawReportChart sets the two lane captions from the curve buttons. It then draws travel and
 * speed into the shared distance series, voltage and current into their own series, and finally
 * each channel lane with its side label. Each routine builds a fresh frame, so the axis range is
 * read from the report chart on every call.
 */
#include "UReportChart.h"

#include <QToolButton>

#include "UDlgMainReport.h"
#include "core/UDataCenter.h"
#include "platform/chart/TChart.h"
#include "ui/UChartPanel.h"
#include "ui/UChartTraces.h"

namespace {

// The report chart's left axis keeps its design range 0 to 24, which places the lanes.
TTraceFrame ReportFrame(TQrpMain& report, std::uint8_t Mode)
{
    TTraceFrame frame;
    // The range comes from the report chart, not the screen chart, so the lanes fall at the
    // report's design positions.
    frame.leftMinimum = report.QRDBChart1->LeftAxis().Minimum();
    frame.leftMaximum = report.QRDBChart1->LeftAxis().Maximum();
    frame.bottom = &report.QRDBChart1->BottomAxis();
    const bool print = Mode == kReportChartPrint;
    frame.travel = print ? kClBlack : kClBlue;
    frame.coil = print ? std::optional<QRgb>(kClBlack) : std::nullopt;
    frame.channel = print ? std::optional<QRgb>(kClBlack) : std::nullopt;
    frame.marker = kClMaroon;
    return frame;
}

}  // namespace

void DrawReportTravelCurve(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode)
{
    const std::array<TChartSeries*, 4> markers{report.Point1, report.Point2, report.point3, report.Point4};
    // Only the travel curve uses the four markers. When travel is off they are cleared, so no
    // markers from an earlier drawing stay beside the speed curve.
    if (screen.SBDistance->isChecked()) {
        DrawTravelCurve(ReportFrame(report, Mode), true, *report.SeriesDistance, markers, nullptr);
        return;
    }
    for (TChartSeries* marker : markers) marker->Clear();
}

void DrawReportSpeedCurve(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode)
{
    // With the button up nothing is drawn, leaving SeriesDistance to the travel routine.
    if (screen.sBSpeed->isChecked()) DrawSpeedCurve(ReportFrame(report, Mode), true, *report.SeriesDistance, nullptr);
}

void DrawReportVoltageCurve(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode)
{
    // Voltage and current draw into separate series, so each is called unconditionally and passes
    // its button state on to the trace routine.
    DrawVoltageCurve(ReportFrame(report, Mode), screen.sbV->isChecked(), *report.SeriesV, nullptr);
}

void DrawReportCurrentCurve(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode)
{
    DrawCurrentCurve(ReportFrame(report, Mode), screen.sBI->isChecked(), *report.SeriesI, nullptr);
}

void DrawReportChannel(const TChartPanel& screen, TQrpMain& report, int Channel, std::uint8_t Mode)
{
    // The range check keeps gChanSB and SeriesTable indexed only within 1..kBreakCount.
    if (Channel < 1 || Channel > kBreakCount) return;
    DrawChannel(ReportFrame(report, Mode), Channel, screen.gChanSB[Channel]->isChecked(), *report.SeriesTable[Channel]);
}

void DrawReportChart(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode)
{
    report.QRLDis->Caption = screen.SBDistance->isChecked() ? QStringLiteral("行程") : QStringLiteral("速度");
    report.QRLDis->Font.colour = kClBlue;
    DrawReportTravelCurve(screen, report, Mode);
    DrawReportSpeedCurve(screen, report, Mode);

    report.QRLU->Caption = screen.sbV->isChecked() ? QStringLiteral("电压") : QStringLiteral("电流");
    report.QRLU->Font.colour = kClPurple;
    DrawReportVoltageCurve(screen, report, Mode);
    DrawReportCurrentCurve(screen, report, Mode);

    // Index 0 is a blank placeholder, so names[k] lines up with channel k.
    static const char* const names[] = {"", "A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "C1", "C2", "C3", "C4"};
    for (int k = 1; k <= kBreakCount; ++k) {
        // Channel k's name goes on SideLabel[k + 1], so channel 1 lands on SideLabel[2]. The label
        // is blanked unless the test parameters display that break's time.
        report.SideLabel[k + 1]->Caption = gTestParam.TimeDisplay(k) == 1 ? QString::fromLatin1(names[k]) : QString();
        DrawReportChannel(screen, report, k, Mode);
    }
}
