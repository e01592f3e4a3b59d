// The Word and the Excel export of a 12.0 s test, each from the menu entry to the finished file: the
// chart page shown, the chart picture taken and written, the file dialog answered, the document
// filled and written, the progress window with its three 10 ms steps.
#include <benchmark/benchmark.h>
#include <QCoreApplication>


#include <memory>

#include "reports/OfficeWindow.h"
#include "ui/UQtMainThread.h"

namespace {

void RunExport(benchmark::State& state, QAction* TFrmMain::*action, const char* fileName)
{
    TQtMainThread mainThread;
    SetMainThread(&mainThread);
    {
        TOfficeWindow window;
        window.form->resize(1400, 900);
        window.LoadTest(120);
        QCoreApplication::processEvents();
        const QString path = window.reports + QLatin1Char('/') + QString::fromLatin1(fileName);
        for (auto _ : state) {
            window.Export(window.form.get()->*action, path);
            benchmark::DoNotOptimize(window.opened.size());
        }
        if (!window.recorder.Messages().empty() || window.opened.size() != static_cast<int>(state.iterations()))
            state.SkipWithError("the export did not finish");
        state.counters["file_kB"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
    }
    SetMainThread(nullptr);
}

void BM_WordExportTwelveSecondTest(benchmark::State& state) { RunExport(state, &TFrmMain::ActExportWord, "word.docx"); }
BENCHMARK(BM_WordExportTwelveSecondTest)->Unit(benchmark::kMillisecond);

void BM_ExcelExportTwelveSecondTest(benchmark::State& state) { RunExport(state, &TFrmMain::ActExportExcel, "excel.xlsx"); }
BENCHMARK(BM_ExcelExportTwelveSecondTest)->Unit(benchmark::kMillisecond);

}  // namespace
