// The chart's budgets: a full redraw of a 12.0 s record (every series rebuilt from the buffers and
// painted at 1400 x 800) and a repaint after a cursor move (one two-point series changed).
#include <QImage>
#include <QPainter>

#include <cmath>

#include <benchmark/benchmark.h>

#include "analysis/SampleFixture.h"
#include "analysis/SampleAccess.h"
#include "ui/UChartPanel.h"

namespace {

constexpr std::uint8_t kTestTime = 120;  // 12.0 s
const QRect kTarget(0, 0, 1400, 800);

// A close with bouncing contacts on every break, a travel stroke and coil pulses. Records over 6.0 s
// carry A1, B1 and C1 only, so the chart of a 12.0 s record has three contact traces.
void LoadRecord(std::uint8_t testTime)
{
    const std::int32_t kN = testTime * 1000;
    fixture::NewRecord(testTime);
    for (int k = 1; k <= kBreakCount; ++k) {
        gTestParam.TimeDisplay(k) = 1;
        const std::int32_t close = kN / 4 + 150 * k;
        fixture::SetContact(k, fixture::Steps(kN, {{close, 200}, {close + 20, 40}, {close + 35, 200},
                                                   {close + 50, 40}, {close + 60, 200}, {kN * 3 / 4 + 100 * k, 30}}));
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
    explicit TBench(std::uint8_t testTime = kTestTime) : image(kTarget.size(), QImage::Format_RGB32)
    {
        LoadRecord(testTime);
        panel.resize(kTarget.width() + 60, kTarget.height());
    }
    void Paint()
    {
        QPainter painter(&image);
        panel.MyChart->Paint(painter, kTarget);
    }
    std::size_t Points()
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < panel.MyChart->SeriesCount(); ++i) n += panel.MyChart->Series(i).Count();
        return n;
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
    state.counters["points"] = static_cast<double>(bench.Points());
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// The widget's worst case: twelve contact traces of 120 000 points each (as a 12.0 s record would have
// if every break were fetched), rebuilt and painted.
void BM_FullRedrawTwelveFullChannels(benchmark::State& state)
{
    TBench bench;
    const std::int32_t n = SampleCount();
    for (auto _ : state) {
        bench.panel.DrawChart();
        for (int k = 1; k <= kBreakCount; ++k) {
            TChartSeries& series = *bench.panel.gChanSeries[k];
            series.Clear();
            series.Reserve(static_cast<std::size_t>(n));
            const double open = 24.0 * ChartBands::LaneOpen(k), closed = 24.0 * ChartBands::LaneClosed(k);
            for (std::int32_t i = 0; i < n; ++i)
                series.Add(i / 10.0, ContactSample(i, k) > 96 ? closed : open);
        }
        bench.Paint();
        benchmark::DoNotOptimize(bench.image.constBits());
    }
    state.counters["points"] = static_cast<double>(bench.Points());
}
BENCHMARK(BM_FullRedrawTwelveFullChannels)->Unit(benchmark::kMillisecond);

// A 6.0 s record, the longest with all twelve breaks: 12 x 59 987 contact points through the traces.
void BM_FullRedrawSixSecondsAllBreaks(benchmark::State& state)
{
    TBench bench(60);
    for (auto _ : state) {
        bench.panel.DrawChart();
        bench.Paint();
        benchmark::DoNotOptimize(bench.image.constBits());
    }
    state.counters["points"] = static_cast<double>(bench.Points());
}
BENCHMARK(BM_FullRedrawSixSecondsAllBreaks)->Unit(benchmark::kMillisecond);

// A repaint that rebuilds no series (an expose, a resize back to the same size): the cached reductions.
void BM_RepaintUnchanged(benchmark::State& state)
{
    TBench bench;
    bench.panel.DrawChart();
    bench.Paint();
    for (auto _ : state) {
        bench.Paint();
        benchmark::DoNotOptimize(bench.image.constBits());
    }
}
BENCHMARK(BM_RepaintUnchanged)->Unit(benchmark::kMillisecond);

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
