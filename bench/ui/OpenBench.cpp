// Opening a 12.0 s test file from the recent-files menu: read, results computed into the table,
// chart drawn, caption and actions refreshed.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "UiFixture.h"
#include "platform/Messages.h"
#include "core/TestFile.h"
#include "ui/UChartPanel.h"
#include "ui/UMain.h"

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_open";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BM_OpenTwelveSecondTest(benchmark::State& state)
{
    App();
    TUiTestFolder folder;
    TMessageRecorder recorder;
    const QString path = folder.Path() + QStringLiteral("twelve.ruv");
    MakeCloseTest(120);
    if (!SaveTestFile(path.toStdString())) {
        state.SkipWithError("could not write the test file");
        return;
    }
    ResetSharedState();
    auto frm = std::make_unique<TFrmMain>();
    recorder.Clear();  // no port here: the start-up says so
    frm->resize(1400, 900);
    frm->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        frm->OpenHistroyFileClick(path);
        frm->ChartPanel()->MyChart->repaint();  // the chart painted on screen, not just its series filled
        benchmark::DoNotOptimize(gChanData[12].data());
    }
    if (gDataValid != 1 || !recorder.Messages().empty()) state.SkipWithError("the file did not open");
    frm.reset();
}
BENCHMARK(BM_OpenTwelveSecondTest)->Unit(benchmark::kMillisecond);

}  // namespace
