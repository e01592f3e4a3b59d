// The serial component's throughput through a pseudo-terminal: bytes written on the master side reach
// OnReceiveData on the main thread, which pumps in DelayMs steps as the program's waits do.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "PseudoTerminal.h"
#include "link/CommSettings.h"
#include "link/DelayMs.h"
#include "link/SerialComm.h"

namespace {

void BM_PtyReceive(benchmark::State& state)
{
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    TPseudoTerminal pty;
    TComm comm;
    SetComm1FormValues(comm);
    comm.SetCommName(pty.SlavePath());
    std::size_t received = 0;
    std::size_t chunks = 0;
    comm.OnReceiveData = [&](TComm&, const std::uint8_t*, std::uint16_t length) {
        received += length;
        ++chunks;
    };
    comm.StartComm();
    const std::vector<std::uint8_t> reply(size, 0x5A);
    for (auto _ : state) {
        received = 0;
        std::thread instrument([&] {
            std::size_t done = 0;
            while (done < size) {
                const ssize_t n = ::write(pty.MasterFd(), reply.data() + done, size - done);
                if (n <= 0) return;
                done += static_cast<std::size_t>(n);
            }
        });
        while (received < size) DelayMs(1);
        instrument.join();
    }
    comm.StopComm();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["chunks"] = benchmark::Counter(static_cast<double>(chunks), benchmark::Counter::kAvgIterations);
}
// 5 004 and 240 004 bytes: replies of a 0.5 s and a 12.0 s test, whose last chunk closes after the
// 100 ms of silence. 204 800 bytes: exactly 100 full chunks, the line's throughput alone.
BENCHMARK(BM_PtyReceive)->Arg(5004)->Arg(240004)->Arg(204800)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PtySend(benchmark::State& state)
{
    TPseudoTerminal pty;
    TComm comm;
    SetComm1FormValues(comm);
    comm.SetCommName(pty.SlavePath());
    comm.StartComm();
    const std::vector<std::uint8_t> frame(74, 0x14);
    std::vector<std::uint8_t> sink(4096);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) comm.WriteCommData(frame.data(), static_cast<std::uint16_t>(frame.size()));
        std::size_t got = 0;
        while (got < 100 * frame.size()) {
            const ssize_t n = ::read(pty.MasterFd(), sink.data(), sink.size());
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    comm.StopComm();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 100 * frame.size()));
}
BENCHMARK(BM_PtySend)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
