// The receive handler filing the largest reply, the travel transfer of a 12.0 s test (240 004 bytes),
// in the 2 048-byte chunks the serial component delivers.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/UDataCenter.h"
#include "link/ReceiveStateMachine.h"

namespace {

std::vector<std::uint8_t> TravelReply()
{
    ResetSharedState();
    gTestParam.iM3TestTime = 120;
    std::vector<std::uint8_t> reply(2 * static_cast<std::size_t>(SampleCount()) + 4);
    for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<std::uint8_t>(i * 31);
    reply[0] = 'J';
    return reply;
}

void FileInChunks(const std::vector<std::uint8_t>& reply)
{
    ArmReceiveState(rsTravel);
    for (std::size_t at = 0; at < reply.size(); at += 2048)
        FileReceivedChunk(reply.data() + at, std::min<std::size_t>(2048, reply.size() - at));
}

// Into an emptied buffer that has given its memory back, as after the program starts.
void BM_FileTravelTransferIntoFreshBuffer(benchmark::State& state)
{
    const std::vector<std::uint8_t> reply = TravelReply();
    for (auto _ : state) {
        state.PauseTiming();
        TByteBuffer().swap(gTravelData);
        state.ResumeTiming();
        FileInChunks(reply);
        benchmark::DoNotOptimize(gTravelData.data());
    }
    if (gWaitReply != 0 || gTravelData.size() != reply.size()) state.SkipWithError("transfer not filed whole");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_FileTravelTransferIntoFreshBuffer)->Unit(benchmark::kMicrosecond);

// Into a buffer that held the previous test's travel (a second test in the same run).
void BM_FileTravelTransferIntoUsedBuffer(benchmark::State& state)
{
    const std::vector<std::uint8_t> reply = TravelReply();
    for (auto _ : state) {
        FileInChunks(reply);
        benchmark::DoNotOptimize(gTravelData.data());
    }
    if (gWaitReply != 0 || gTravelData.size() != reply.size()) state.SkipWithError("transfer not filed whole");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_FileTravelTransferIntoUsedBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
