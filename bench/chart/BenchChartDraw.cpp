// The chart's budgets: a full redraw of a 12.0 s record (every series rebuilt from the buffers and
// painted at 1400 x 800) and a repaint after a cursor move (one two-point series changed).
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

#include <benchmark/benchmark.h>

#include "analysis/SampleFixture.h"
#include "ui/UChartPanel.h"

namespace {

constexpr std::uint8_t kTestTime = 120;  // 12.0 s
constexpr std::int32_t kN = kTestTime * 1000;
const QRect kTarget(0, 0, 1400, 800);

// A close with bouncing contacts on every break, a travel stroke and coil pulses.
void LoadTwelveSecondRecord()
{
    fixture::NewRecord(kTestTime);
    for (int k = 1; k <= kBreakCount; ++k) {
        gTestParam.TimeDisplay(k) = 1;
        const std::int32_t close = 30000 + 150 * k;
        fixture::SetContact(k, fixture::Steps(kN, {{close, 200}, {close + 20, 40}, {close + 35, 200},
                                                   {close + 50, 40}, {close + 60, 200}, {90000 + 100 * k, 30}}));
    }
    std::vector<std::int32_t> travel = fixture::Polyline(kN, {{28000, 400}, {36000, 3600}});
    for (std::int32_t i = 36000; i < 40000; ++i)  // overtravel and rebound
        travel[static_cast<std::size_t>(i)] += static_cast<std::int32_t>(120 * std::sin((i - 36000) / 300.0));
    fixture::SetTravel(travel);
    fixture::SetVoltage(fixture::Steps(kN, {{25000, 180}, {45000, 0}}));
    fixture::SetCurrent(fixture::Polyline(kN, {{25000, 0}, {32000, 120}}));
    gTestParam.iTestResLength = 50;
}

struct TBench {
    TBench() : image(kTarget.size(), QImage::Format_RGB32)
    {
        LoadTwelveSecondRecord();
        panel.resize(kTarget.width() + 60, kTarget.height());
    }
    void Paint()
    {
        QPainter painter(&image);
        panel.MyChart->Paint(painter, kTarget);
    }
    TChartPanel panel;
    QImage image;
};

void BM_FullRedraw(benchmark::State& state)
{
    TBench bench;
    for (auto _ : state) {
        bench.panel.DrawChart();
        bench.Paint();
        benchmark::DoNotOptimize(bench.image.constBits());
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterCursorMove(benchmark::State& state)
{
    TBench bench;
    bench.panel.DrawChart();
    bench.Paint();
    double x = 0;
    for (auto _ : state) {
        x = x >= 11000 ? 0 : x + 7.3;
        bench.panel.SeriesY1->Clear();
        bench.panel.SeriesY1->Add(x, -99);
        bench.panel.SeriesY1->Add(x, 99);
        bench.Paint();
        benchmark::DoNotOptimize(bench.image.constBits());
    }
}
BENCHMARK(BM_RepaintAfterCursorMove)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
