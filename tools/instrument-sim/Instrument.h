#pragma once
// The stand-in instrument's behaviour, apart from any line: it takes the bytes the program sends,
// checks each frame's sum, and answers every command of the protocol with the replies the program
// expects. What falls due later (the end-of-test mark after the operation, progress notices of
// endurance and low-voltage runs, the result of a voltage calibration) comes out of Tick.
//
// Each command has one handler in the table of Instrument.cpp; a new command is a new row there.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BreakerModel.h"
#include "SimProtocol.h"
#include "StoredData.h"

using TSimClock = std::chrono::steady_clock;

struct TInstrumentOptions {
    std::uint32_t seed = 1;
    // Between notices of a run; the program tells notices apart by the line's silence between them,
    // so this must stay well above its 100 ms chunk interval.
    std::chrono::milliseconds progressInterval{500};
    bool calibrationFails = false;                    // voltage calibration answers 0x92
    std::chrono::milliseconds calibrationTime{1500};  // from the command to its result
    double operationTimeScale = 1.0;                  // of the test time before the end-of-test mark
};

struct TInstrumentStats {
    std::uint32_t framesAccepted = 0;
    std::uint32_t badChecksums = 0;   // frames dropped for a wrong sum
    std::uint32_t bytesSkipped = 0;   // bytes that start no known command: noise, or the rest of a bad frame
    std::uint8_t lastCommand = 0;
};

class TInstrument {
public:
    explicit TInstrument(TInstrumentOptions options = {});

    // Bytes from the program; returns the replies due now, in order.
    std::vector<TSimBytes> Receive(const std::uint8_t* data, std::size_t length, TSimClock::time_point now);
    // Notices and results due by now.
    std::vector<TSimBytes> Tick(TSimClock::time_point now);
    std::optional<TSimClock::time_point> NextTick() const;

    const TInstrumentStats& Stats() const { return stats_; }
    // Every frame taken, whole, in the order it came.
    const std::vector<TSimBytes>& Frames() const { return frames_; }
    const TTestSetup& Setup() const { return setup_; }
    const TTestCurves& LastTest() const { return lastTest_; }
    bool SourceOn() const { return sourceOn_; }
    const std::array<std::uint8_t, 3>& Contrast() const { return contrast_; }
    const std::array<std::uint8_t, 4>& TouchCalibration() const { return touch_; }
    const sim::TStoredRecord& Record(int number) const { return records_.at(static_cast<std::size_t>(number - 1)); }
    sim::TStoredRecord& Record(int number) { return records_.at(static_cast<std::size_t>(number - 1)); }
    const sim::TSwitchSlot& Slot(int number) const { return slots_.at(static_cast<std::size_t>(number - 1)); }
    sim::TSwitchSlot& Slot(int number) { return slots_.at(static_cast<std::size_t>(number - 1)); }
    void SetCalibrationFails(bool fails) { options_.calibrationFails = fails; }

    // Replies as the instrument builds them, also for tests that want the exact bytes.
    TSimBytes SampleFrame(std::uint8_t code, std::uint8_t channel) const;
    TSimBytes RecordPart(int record, int part) const;

private:
    enum class TRun { None, TimeAndSpeed, Life, LowVoltage };
    struct TFrame;
    struct TCommandEntry;
    struct TScheduled {
        TSimClock::time_point due;
        TSimBytes reply;
    };
    using TReplies = std::vector<TSimBytes>;

    static const std::vector<TCommandEntry>& Commands();
    static const TCommandEntry* FindCommand(std::uint8_t code);

    void SetParams(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void GetBreakState(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void SourcePower(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void StartTest(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void StopLowVoltRun(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void StopLifeRun(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void GetSamples(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void EndTest(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void CalibrateVoltage(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void GetTouchCalib(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void GetContrast(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void SetTouchCalib(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void SetContrast(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void ReadSwitchSlot(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void WriteSwitchSlot(const TFrame& f, TReplies& out, TSimClock::time_point now);
    void ReadRecordPart(const TFrame& f, TReplies& out, TSimClock::time_point now);

    void RunNotices(TSimClock::time_point now, TReplies& out);
    static TSimBytes Progress(std::uint8_t code, std::int32_t value);

    TInstrumentOptions options_;
    TInstrumentStats stats_;
    std::vector<TSimBytes> frames_;
    TSimBytes pending_;
    TSimClock::time_point lastInput_;
    TTestSetup setup_;
    bool lowVoltAutomatic_ = true;
    TTestCurves lastTest_;
    bool closed_ = false;
    bool sourceOn_ = false;
    std::uint32_t testCount_ = 0;
    TRun run_ = TRun::None;
    TSimClock::time_point nextNotice_;
    std::int32_t runValue_ = 0;  // operations done, or the voltage applied last
    bool lowVoltApplied_ = false;
    std::vector<TScheduled> scheduled_;
    std::array<std::uint8_t, 4> touch_{10, 240, 12, 228};
    std::array<std::uint8_t, 3> contrast_{48, 16, 80};
    std::array<sim::TSwitchSlot, sim::kSlotCount> slots_;
    std::vector<sim::TStoredRecord> records_;
};
