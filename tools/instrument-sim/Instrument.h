#pragma once
// The stand-in instrument's behaviour, apart from any line: it takes the bytes the program sends,
// checks each frame's sum, and answers every command of the protocol with the replies the program
// expects. Time-driven notices (the end-of-test mark, progress of endurance and low-voltage runs) fall
// due through Tick.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BreakerModel.h"
#include "core/UDataCenter.h"

using TSimClock = std::chrono::steady_clock;

struct TInstrumentOptions {
    std::uint32_t seed = 1;
    // Between notices of a run; the program tells notices apart by the line's silence between them,
    // so this must stay well above its 100 ms chunk interval.
    std::chrono::milliseconds progressInterval{500};
    bool calibrationFails = false;                    // voltage calibration answers 0x92
    double operationTimeScale = 1.0;                  // of the test time before the end-of-test mark
};

struct TInstrumentStats {
    std::uint32_t framesAccepted = 0;
    std::uint32_t badChecksums = 0;   // frames dropped for a wrong sum
    std::uint32_t bytesSkipped = 0;   // bytes that start no known command: noise, or the rest of a bad frame
    std::uint8_t lastCommand = 0;
};

struct TSwitchSlot {
    bool used = false;
    std::array<std::uint8_t, 12> codes{};
    std::array<std::uint8_t, 10> params{};
};

// A test record kept in the instrument: its set-up, name and curves.
struct TStoredRecord {
    TTestParam param;
    std::string name;  // characters of the instrument's code only
    TTestCurves curves;
};

class TInstrument {
public:
    explicit TInstrument(TInstrumentOptions options = {});

    // Bytes from the program; returns the replies due now, in order.
    std::vector<TByteBuffer> Receive(const std::uint8_t* data, std::size_t length, TSimClock::time_point now);
    // Notices due by now.
    std::vector<TByteBuffer> Tick(TSimClock::time_point now);
    std::optional<TSimClock::time_point> NextTick() const;

    const TInstrumentStats& Stats() const { return stats_; }
    const TTestSetup& Setup() const { return setup_; }
    const TTestCurves& LastTest() const { return lastTest_; }
    const TStoredRecord& Record(int number) const { return records_.at(static_cast<std::size_t>(number - 1)); }
    const TSwitchSlot& Slot(int number) const { return slots_.at(static_cast<std::size_t>(number - 1)); }

    // Replies as the instrument builds them, also for tests that want the exact bytes.
    TByteBuffer SampleFrame(std::uint8_t code, std::uint8_t channel) const;
    TByteBuffer RecordPart(int record, int part) const;

private:
    enum class TRun { None, TimeAndSpeed, Life, LowVoltage };

    void Execute(const TByteBuffer& frame, std::vector<TByteBuffer>& out, TSimClock::time_point now);
    void TakeParamFrame(const TByteBuffer& frame);
    TByteBuffer BreakStateReply() const;
    TByteBuffer SlotReply(int slotIndex) const;
    static TByteBuffer Progress(std::uint8_t code, std::int32_t value);

    TInstrumentOptions options_;
    TInstrumentStats stats_;
    TByteBuffer pending_;
    TSimClock::time_point lastInput_;
    TTestSetup setup_;
    TTestCurves lastTest_;
    bool closed_ = false;
    std::uint32_t testCount_ = 0;
    TRun run_ = TRun::None;
    TSimClock::time_point nextNotice_;
    std::int32_t runValue_ = 0;  // operations done, or the voltage reached
    bool breakerOperated_ = false;
    std::array<std::uint8_t, 4> touch_{10, 240, 12, 228};
    std::array<std::uint8_t, 3> contrast_{48, 16, 80};
    std::array<TSwitchSlot, 40> slots_{};
    std::vector<TStoredRecord> records_;
};
