// Save and load of a 12.0 s test (iM3TestTime 120) with all fifteen buffers full: about 1.4 MB.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/RecordFields.h"
#include "core/TestFile.h"
#include "core/UDataCenter.h"

namespace {

class TFullTest {
public:
    TFullTest()
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/tav-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder_ = pattern;
        file_ = (folder_ / "full.ruv").string();

        // Starting from the default parameters leaves the test length as the only setting that
        // differs.
        gTestParam = DefaultTestParam();
        gTestParam.iM3TestTime = 120;
        const std::size_t n = 120000;
        // Byte i holds the low eight bits of i*131+7, so i=1 gives 138 and neighbouring bytes
        // differ.
        auto frame = [](std::size_t length) {
            TByteBuffer buffer(length);
            for (std::size_t i = 0; i < length; ++i) buffer[i] = static_cast<std::uint8_t>(i * 131 + 7);
            return buffer;
        };
        gVoltData = frame(n + 4);
        gCurrData = frame(n + 4);
        // Travel takes two bytes per sample: 2 * 120 000 + 4 = 240 004 bytes, against 120 004 for
        // voltage and current.
        gTravelData = frame(2 * n + 4);
        for (int k = 1; k <= kBreakCount; ++k) gChanData[static_cast<std::size_t>(k)] = frame(n + 5);
    }
    ~TFullTest() { std::filesystem::remove_all(folder_); }

    const std::string& File() const { return file_; }

private:
    std::filesystem::path folder_;
    std::string file_;
};

void BM_SaveTestFile(benchmark::State& state)
{
    TFullTest test;
    for (auto _ : state)
        if (!SaveTestFile(test.File())) state.SkipWithError("save failed");
    // The bytes per iteration come from the file size read after the loop, so each save is counted
    // at that final size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(test.File())));
}
BENCHMARK(BM_SaveTestFile)->Unit(benchmark::kMillisecond);

void BM_LoadTestFile(benchmark::State& state)
{
    TFullTest test;
    // Loading needs the file on disk, so one save runs before the timed loop starts.
    if (!SaveTestFile(test.File())) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!LoadTestFile(test.File())) state.SkipWithError("load failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(test.File())));
}
BENCHMARK(BM_LoadTestFile)->Unit(benchmark::kMillisecond);

}  // namespace
