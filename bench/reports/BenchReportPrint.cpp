// The printed report's budgets: the A4 portrait report of a 12.0 s test filled from the window,
// laid out, its chart drawn with every trace and printed to a PDF file; and one page switch of the
// preview window, which paints the page anew at 100 %.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>

#include "reports/ReportFixture.h"
#include "platform/report/TReportPreview.h"
#include "reports/UDlgMainReport.h"
#include "reports/UDlgPreview.h"
#include "reports/UReportChart.h"
#include "reports/UReportFill.h"

namespace {

constexpr int kTwelveSeconds = 120;

void BM_PrintA4PortraitReportToPdf(benchmark::State& state)
{
    TReportWindow window;
    window.Load(TReportTestKind::MetalCloseOpen, kTwelveSeconds);
    const QString file = window.folder.Path() + QStringLiteral("report.pdf");
    window.UsePdfPrinter(file, QPageSize(QPageSize::A4), QPageLayout::Portrait);
    for (auto _ : state) window.frm->ActPrint->trigger();  // fill, lay out, draw, print
    if (!window.recorder.Messages().empty() || QFile(file).size() == 0) state.SkipWithError("the report was not printed");
}
BENCHMARK(BM_PrintA4PortraitReportToPdf)->Unit(benchmark::kMillisecond);

void BM_PreviewPageSwitch(benchmark::State& state)
{
    TReportWindow window;
    window.Load(TReportTestKind::MetalCloseOpen, kTwelveSeconds);
    TQrpMain report;
    FillReportTexts(*window.frm, report, 0, 0, TQrpMain::kModePreview, nullptr);
    DrawReportChart(*window.frm->ChartPanel(), report, kReportChartPreview);
    TFrmPreview* preview = QuickRepPreview(report);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        preview->tbFirst->trigger();
        QCoreApplication::processEvents();  // the page shown
    }
    if (preview->QRPreview1->Zoom() != 100 || preview->QRPreview1->widget()->width() != 794)
        state.SkipWithError("the page was not shown at 100 %");
    preview->close();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PreviewPageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
