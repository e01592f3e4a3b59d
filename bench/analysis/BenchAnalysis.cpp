// All results of a 12.0 s test (120 000 samples on each of the 15 curves, every break enabled and
// fetched), by contact type and operation. Budget: 10 ms per computation.

#include <benchmark/benchmark.h>

#include "analysis/ResultDisplay.h"
#include "analysis/TResultModel.h"
#include "analysis/SampleFixture.h"

namespace {

using fixture::Polyline;
using fixture::Steps;

constexpr std::int32_t N = 120000;

void TwelveSecondTest(std::uint8_t TouchType, std::uint8_t Operation)
{
    fixture::NewRecord(120);
    TTestParam& p = gTestParam;
    p.iTouchType = TouchType;
    p.iOperateMode = Operation;
    p.iTimeDisplay.fill(1);
    p.iTrigVoltage = 100;
    p.iTrigCurrent = 10;
    p.iMinRes = 100;
    p.iMaxRes = 10;
    p.iMinCRes = 10;
    p.iMaxCRes = 18;
    p.iOpenCloseDelay = 300;
    p.iCloseOpenDelay = 40;
    p.iHFSetup = 1;
    p.iResSetup = 1;  // the slower travel conversion
    p.iTestResDistance = 3000;
    p.iCloseVMode = 4;  // the speed definition with the most searches
    p.iMaxSpeedMode = 1;
    fixture::ShowEverySummary();

    fixture::SetVoltage(Steps(N, {{5000, 215}, {30000, 0}}));
    fixture::SetCurrent(Steps(N, {{5000, 67}, {15000, 0}, {35000, 67}, {45000, 0}}));
    // Travel and contacts as late as they can be: the scans that stop at the first change run longest.
    fixture::SetTravel(Polyline(N, {{0, 200}, {60000, 200}, {90000, 3200}, {91000, 3300}, {93000, 3150}, {95000, 3200}}));
    for (int k = 1; k <= kBreakCount; ++k) {
        const std::int32_t close = 80000 + 10 * k;
        fixture::SetContact(k, TouchType == 0 ? Steps(N, {{close, 200}, {close + 50, 20}, {close + 80, 200}})
                                              : Steps(N, {{0, 20}, {close - 1000, 127}, {close, 220}}));
    }
}

void bench_analysis_all(benchmark::State& state)
{
    TwelveSecondTest(static_cast<std::uint8_t>(state.range(0)), static_cast<std::uint8_t>(state.range(1)));
    const TByteBuffer travel = gTravelData;
    for (auto _ : state) {
        state.PauseTiming();
        gTravelData = travel;  // the computation may turn the curve over
        TResultModel results;
        state.ResumeTiming();
        CalculateAndShow(results);
        benchmark::DoNotOptimize(results);
    }
}

}  // namespace

// Arguments: contact type (0 metal, 1 closing resistor, 2 graphite), operation (0 close .. 4 open-close-open).
BENCHMARK(bench_analysis_all)
    ->ArgNames({"touch", "op"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 4})
    ->Args({1, 0})
    ->Args({1, 4})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);
