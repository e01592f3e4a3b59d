// Opening a 12.0 s test file from the recent-files menu: read, results computed into the table,
// chart drawn, caption and actions refreshed.
#include <benchmark/benchmark.h>
#include <QCoreApplication>


#include <memory>
#include <sys/resource.h>

#include "UiFixture.h"
#include "platform/Messages.h"
#include "core/TestFile.h"
#include "ui/UChartPanel.h"
#include "ui/UMain.h"

namespace {

// A main window on screen, and a 12.0 s test saved in a file for it to open.
struct TOpenSetUp {
    TUiTestFolder folder;
    TMessageRecorder recorder;
    QString path = folder.Path() + QStringLiteral("twelve.ruv");
    std::unique_ptr<TFrmMain> frm;

    bool Make()
    {
        MakeCloseTest(120);
        if (!SaveTestFile(path.toStdString())) return false;
        ResetSharedState();
        frm = std::make_unique<TFrmMain>();
        recorder.Clear();  // no port here: the start-up says so
        frm->resize(1400, 900);
        frm->show();
        QCoreApplication::processEvents();
        return true;
    }
    void Open()
    {
        frm->OpenHistroyFileClick(path);
        frm->ChartPanel()->MyChart->repaint();  // the chart painted on screen, not just its series filled
        benchmark::DoNotOptimize(gChanData[12].data());
    }
    // Opens the file once per iteration; false (the benchmark marked failed) when it did not open.
    bool Run(benchmark::State& state)
    {
        if (!Make()) {
            state.SkipWithError("could not write the test file");
            return false;
        }
        for (auto _ : state) Open();
        if (gDataValid == 1 && recorder.Messages().empty()) return true;
        state.SkipWithError("the file did not open");
        return false;
    }
};

void BM_OpenTwelveSecondTest(benchmark::State& state)
{
    TOpenSetUp setUp;
    setUp.Run(state);
}
BENCHMARK(BM_OpenTwelveSecondTest)->Unit(benchmark::kMillisecond);

// The process's peak resident memory once a 12.0 s test is open in the main window. It speaks for
// the program only when this benchmark runs alone in its process, as scripts/bench runs it.
void BM_PeakResidentOpeningTwelveSecondTest(benchmark::State& state)
{
    TOpenSetUp setUp;
    if (!setUp.Run(state)) return;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_resident_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PeakResidentOpeningTwelveSecondTest)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
