/*
 * Simulates the instrument's side of the serial link. Receive gathers incoming bytes, cuts them
 * into frames of code, length byte, data and checksum, and hands each to the handler its code
 * selects in the command table; handlers change the test setup and state or append reply frames.
 * Tick later delivers replies scheduled for a time and the progress notices of a running test, and
 * NextTick tells the caller when Tick is next needed. The handlers and RunNotices share setup_,
 * run_, runValue_, nextNotice_, closed_ and lastTest_.
 */
#include "Instrument.h"

#include <algorithm>

using namespace sim;

namespace {

// A gap longer than this between two Receive calls throws away a partly received frame.
constexpr auto kStaleFrame = std::chrono::milliseconds(200);
// The code, length and checksum bytes are not counted as data.
constexpr std::size_t kSlotDataCount = kSlotFrameSize - 3;

// High byte first: Word(1, 44) gives 300.
std::int32_t Word(std::uint8_t high, std::uint8_t low) { return high * 256 + low; }

template <class Bytes>
void Append(TSimBytes& frame, const Bytes& bytes)
{
    // Grown, then copied: g++ 12 warns falsely of writing out of bounds on an insert here.
    const std::size_t start = frame.size();
    frame.resize(start + std::size(bytes));
    std::copy(std::begin(bytes), std::end(bytes), frame.begin() + static_cast<std::ptrdiff_t>(start));
}

// Two bytes a sample, low byte first.
void AppendTravel(TSimBytes& frame, const std::vector<std::uint16_t>& travel)
{
    // A raw travel of 3060 (0x0BF4) is sent as 0xF4, then 0x0B.
    for (std::uint16_t sample : travel) {
        frame.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        frame.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
}

}  // namespace

// One accepted command: its code, its data bytes (a byte beyond them reads 0).
struct TInstrument::TFrame {
    std::uint8_t code;
    std::vector<std::uint8_t> data;
    // Reading zeros past the end lets handlers index short frames without checking their length.
    std::uint8_t operator[](std::size_t i) const { return i < data.size() ? data[i] : std::uint8_t{0}; }
};

struct TInstrument::TCommandEntry {
    std::uint8_t code;
    void (TInstrument::*handle)(const TFrame&, TReplies&, TSimClock::time_point);
};

// The four sample requests share GetSamples, which tells them apart by the frame code.
const std::vector<TInstrument::TCommandEntry>& TInstrument::Commands()
{
    static const std::vector<TCommandEntry> commands = {
        {kSetParams, &TInstrument::SetParams},
        {kGetBreakState, &TInstrument::GetBreakState},
        {kSourcePower, &TInstrument::SourcePower},
        {kStartTest, &TInstrument::StartTest},
        {kStopLowVoltRun, &TInstrument::StopLowVoltRun},
        {kStopLifeRun, &TInstrument::StopLifeRun},
        {kGetVoltage, &TInstrument::GetSamples},
        {kGetCurrent, &TInstrument::GetSamples},
        {kGetTravel, &TInstrument::GetSamples},
        {kGetContact, &TInstrument::GetSamples},
        {kEndTest, &TInstrument::EndTest},
        {kCalibrateVoltage, &TInstrument::CalibrateVoltage},
        {kGetTouchCalib, &TInstrument::GetTouchCalib},
        {kGetContrast, &TInstrument::GetContrast},
        {kSetTouchCalib, &TInstrument::SetTouchCalib},
        {kSetContrast, &TInstrument::SetContrast},
        {kReadSwitchSlot, &TInstrument::ReadSwitchSlot},
        {kWriteSwitchSlot, &TInstrument::WriteSwitchSlot},
        {kReadRecordPart, &TInstrument::ReadRecordPart},
    };
    return commands;
}

// A linear search; Receive also uses it to decide whether a byte can start a frame.
const TInstrument::TCommandEntry* TInstrument::FindCommand(std::uint8_t code)
{
    for (const TCommandEntry& entry : Commands())
        if (entry.code == code) return &entry;
    return nullptr;
}

TInstrument::TInstrument(TInstrumentOptions options)
    : options_(options), slots_(MakeSwitchSlots()), records_(MakeStoredRecords(options.seed))
{
    // Gives curves from the default setup, so sample requests answer even before any test has run.
    lastTest_ = SimulateOperation(setup_, options_.seed);
}

// Returns the replies of every frame completed by these bytes, in arrival order; bytes of an
// unfinished frame stay in pending_ for the next call.
std::vector<TSimBytes> TInstrument::Receive(const std::uint8_t* data, std::size_t length, TSimClock::time_point now)
{
    TReplies out;
    // The program writes each frame whole: a part frame followed by silence will never be completed.
    if (now - lastInput_ > kStaleFrame) {
        stats_.bytesSkipped += static_cast<std::uint32_t>(pending_.size());
        pending_.clear();
    }
    lastInput_ = now;
    pending_.insert(pending_.end(), data, data + length);
    std::size_t at = 0;
    auto skipNoise = [&] {
        // A byte that is no known command code cannot start a frame, so it is counted as skipped
        // and passed over.
        while (at < pending_.size() && !FindCommand(pending_[at])) {
            ++stats_.bytesSkipped;
            ++at;
        }
    };
    skipNoise();
    // Three bytes are the least a frame has: code, length and checksum.
    while (pending_.size() - at >= 3) {
        const std::size_t frameLength = pending_[at + 1] + 3u;
        // The frame is still incomplete; stop and keep its bytes until more arrive.
        if (pending_.size() - at < frameLength) break;
        const auto begin = pending_.begin() + static_cast<std::ptrdiff_t>(at);
        // The checksum byte must equal Sum over the code, length and data bytes before it.
        if (Sum({pending_.data() + at, frameLength - 1}) != pending_[at + frameLength - 1]) {
            ++stats_.badChecksums;
            at += 1;  // resynchronise on the next byte that starts a command
        } else {
            ++stats_.framesAccepted;
            stats_.lastCommand = pending_[at];
            frames_.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(frameLength));
            // The data are the bytes between the length byte and the checksum.
            const TFrame frame{pending_[at], std::vector<std::uint8_t>(begin + 2, begin + static_cast<std::ptrdiff_t>(frameLength - 1))};
            (this->*FindCommand(frame.code)->handle)(frame, out, now);
            at += frameLength;
        }
        skipNoise();
    }
    // Only consumed bytes are removed; the tail waits for the next call.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
}

void TInstrument::SetParams(const TFrame& f, TReplies&, TSimClock::time_point)
{
    // A frame of any other length changes nothing.
    if (f.data.size() != kParamFrameSize - 3) return;
    // Data byte i is frame byte i + 2.
    auto byte = [&](std::size_t frameByte) { return f[frameByte - 2]; };
    setup_.testMode = byte(2);
    lowVoltAutomatic_ = byte(3) != 0;
    setup_.voltageStep = byte(4);
    setup_.lifeOperations = Word(byte(10), byte(11));
    setup_.ratedVoltage = byte(13);
    setup_.voltagePercent = byte(14);
    setup_.testTime = byte(15);
    setup_.touchType = byte(17);
    // Frame bytes 34 to 37 switch breaks 1 to 4 on or off in every phase.
    for (std::size_t k = 0; k < 4; ++k) setup_.breakInUse[k] = byte(34 + k) != 0;
    setup_.operateMode = byte(59);
    setup_.closeTime = Word(byte(60), byte(61));
    setup_.openTime = Word(byte(62), byte(63));
    setup_.closeOpenDelay = Word(byte(65), byte(66));
    setup_.openCloseDelay = Word(byte(67), byte(68));
    setup_.startVoltage = Word(byte(69), byte(70));
}

void TInstrument::GetBreakState(const TFrame&, TReplies& out, TSimClock::time_point)
{
    std::uint32_t bits = 0;
    for (int k = 0; k < 12; ++k)
        if (closed_ && setup_.breakInUse[static_cast<std::size_t>(k % 4)]) bits |= 1u << k;
    out.push_back(ShortFrame(kBreakStateReply, {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)}));
}

// Any value but 1 switches the source off.
void TInstrument::SourcePower(const TFrame& f, TReplies&, TSimClock::time_point) { sourceOn_ = f[0] == 1; }

void TInstrument::StartTest(const TFrame&, TReplies&, TSimClock::time_point now)
{
    runValue_ = 0;
    nextNotice_ = now + options_.progressInterval;
    if (setup_.testMode == 2) {
        run_ = TRun::Life;
    } else if (setup_.testMode == 1) {
        // A manual low-voltage test is driven step by step on the instrument: nothing to report.
        run_ = lowVoltAutomatic_ ? TRun::LowVoltage : TRun::None;
        lowVoltApplied_ = false;
    } else {
        run_ = TRun::TimeAndSpeed;
        // Each test gets a new seed, so successive tests scatter differently.
        lastTest_ = SimulateOperation(setup_, options_.seed + ++testCount_);
        closed_ = lastTest_.closedAtEnd;
        const auto operation = std::chrono::milliseconds(static_cast<int>(setup_.testTime * 100 * options_.operationTimeScale));
        // Overrides the notice time set above: with testTime 5 and scale 1 the done mark comes 550
        // ms after the start.
        nextNotice_ = now + operation + std::chrono::milliseconds(50);
    }
}

void TInstrument::StopLowVoltRun(const TFrame&, TReplies& out, TSimClock::time_point)
{
    if (run_ != TRun::LowVoltage) return;
    // Reports the value the run had reached when stopped.
    out.push_back(Progress(kLowVoltStopped, runValue_));
    run_ = TRun::None;
}

void TInstrument::StopLifeRun(const TFrame&, TReplies& out, TSimClock::time_point)
{
    if (run_ != TRun::Life) return;
    out.push_back(Progress(kLifeStopped, runValue_));
    run_ = TRun::None;
}

void TInstrument::GetSamples(const TFrame& f, TReplies& out, TSimClock::time_point) { out.push_back(SampleFrame(f.code, f[0])); }

void TInstrument::EndTest(const TFrame&, TReplies& out, TSimClock::time_point)
{
    run_ = TRun::None;
    out.push_back(ShortFrame(kEndAck));
}

void TInstrument::CalibrateVoltage(const TFrame&, TReplies& out, TSimClock::time_point now)
{
    TSimBytes result = ShortFrame(options_.calibrationFails ? kCalibrationFailed : kCalibrationDone);
    // A time of zero or less answers at once; otherwise the reply waits for Tick.
    if (options_.calibrationTime.count() <= 0)
        out.push_back(std::move(result));
    else
        scheduled_.push_back({now + options_.calibrationTime, std::move(result)});
}

void TInstrument::GetTouchCalib(const TFrame&, TReplies& out, TSimClock::time_point)
{
    out.push_back(ShortFrame(kGetTouchCalib, {touch_[0], touch_[1], touch_[2], touch_[3]}));
}

void TInstrument::GetContrast(const TFrame&, TReplies& out, TSimClock::time_point)
{
    out.push_back(ShortFrame(kGetContrast, {contrast_[0], contrast_[1], contrast_[2]}));
}

void TInstrument::SetTouchCalib(const TFrame& f, TReplies&, TSimClock::time_point)
{
    for (std::size_t i = 0; i < touch_.size(); ++i) touch_[i] = f[i];
}

void TInstrument::SetContrast(const TFrame& f, TReplies&, TSimClock::time_point)
{
    for (std::size_t i = 0; i < contrast_.size(); ++i) contrast_[i] = f[i];
}

void TInstrument::ReadSwitchSlot(const TFrame& f, TReplies& out, TSimClock::time_point)
{
    const std::uint8_t index = f[0];
    // An out-of-range slot gets no reply.
    if (index >= slots_.size()) return;
    const TSwitchSlot& slot = slots_[index];
    // Frame: code, data count, slot index, used flag, twelve name codes, the parameters, then the
    // checksum.
    TSimBytes frame = {kReadSwitchSlot, static_cast<std::uint8_t>(kSlotDataCount), index, slot.used ? std::uint8_t{1} : std::uint8_t{0}};
    if (slot.used) {
        Append(frame, slot.codes);
        Append(frame, slot.params);
    } else {
        // An unused slot reads as filler codes and zero parameters.
        frame.resize(frame.size() + kNameCodes, kFillerCode);
        frame.resize(frame.size() + slot.params.size(), 0);
    }
    AppendSum(frame);
    out.push_back(std::move(frame));
}

void TInstrument::WriteSwitchSlot(const TFrame& f, TReplies&, TSimClock::time_point)
{
    // Frames of another length or with an out-of-range slot are ignored.
    if (f.data.size() != kSlotDataCount || f[0] >= slots_.size()) return;
    TSwitchSlot& slot = slots_[f[0]];
    // Only 1 marks the slot used.
    slot.used = f[1] == 1;
    std::copy(f.data.begin() + 2, f.data.begin() + 2 + kNameCodes, slot.codes.begin());
    std::copy(f.data.begin() + 2 + kNameCodes, f.data.end(), slot.params.begin());
}

void TInstrument::ReadRecordPart(const TFrame& f, TReplies& out, TSimClock::time_point)
{
    // Record numbers outside 1 to kRecordCount or parts above 3 get no reply.
    if (f[0] >= 1 && f[0] <= kRecordCount && f[1] <= 3) out.push_back(RecordPart(f[0], f[1]));
}

std::vector<TSimBytes> TInstrument::Tick(TSimClock::time_point now)
{
    TReplies out;
    // Stable, so replies due at the same moment leave in the order they were scheduled.
    std::stable_sort(scheduled_.begin(), scheduled_.end(), [](const TScheduled& a, const TScheduled& b) { return a.due < b.due; });
    auto due = scheduled_.begin();
    for (; due != scheduled_.end() && due->due <= now; ++due) out.push_back(std::move(due->reply));
    scheduled_.erase(scheduled_.begin(), due);
    RunNotices(now, out);
    return out;
}

void TInstrument::RunNotices(TSimClock::time_point now, TReplies& out)
{
    // A late Tick catches up: every interval passed yields its own notice in one call.
    while (run_ != TRun::None && now >= nextNotice_) {
        nextNotice_ += options_.progressInterval;
        switch (run_) {
        case TRun::TimeAndSpeed:
            // The done mark is one byte, sent without a checksum.
            out.push_back({kTestDoneMark});
            run_ = TRun::None;
            break;
        case TRun::Life: {
            // Decided before counting: with 3 operations the notices carry 1, 2 and 3, the last
            // marked finished; with 0 the first notice finishes at 0 without moving the breaker.
            const bool last = runValue_ + 1 >= setup_.lifeOperations;
            if (setup_.lifeOperations > 0) {
                ++runValue_;
                closed_ = !closed_;
            }
            out.push_back(Progress(last ? kLifeFinished : kLifeRunning, runValue_));
            if (last) run_ = TRun::None;
            break;
        }
        case TRun::LowVoltage: {
            // From the start voltage a step higher at each notice, until the breaker answers at about
            // 65 % of its rated voltage.
            runValue_ = lowVoltApplied_ ? runValue_ + std::max<std::int32_t>(1, setup_.voltageStep) : setup_.startVoltage;
            lowVoltApplied_ = true;
            // 71 V for 110 V rated, 143 V for 220 V; from 60 V in 5 V steps a 110 V breaker
            // finishes at 75 V.
            const std::int32_t operatesAt = (setup_.ratedVoltage == 1 ? 110 : 220) * 65 / 100;
            if (runValue_ >= operatesAt) {
                closed_ = !closed_;
                out.push_back(Progress(kLowVoltFinished, runValue_));
                run_ = TRun::None;
            } else {
                out.push_back(Progress(kLowVoltRunning, runValue_));
            }
            break;
        }
        case TRun::None: break;
        }
    }
}

std::optional<TSimClock::time_point> TInstrument::NextTick() const
{
    std::optional<TSimClock::time_point> next;
    // Empty when no run is active and nothing is scheduled.
    if (run_ != TRun::None) next = nextNotice_;
    for (const TScheduled& s : scheduled_)
        if (!next || s.due < *next) next = s.due;
    return next;
}

TSimBytes TInstrument::Progress(std::uint8_t code, std::int32_t value)
{
    // Code, a zero, the value low byte first, a zero; no checksum.
    return {code, 0x00, static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF), 0x00};
}

TSimBytes TInstrument::SampleFrame(std::uint8_t code, std::uint8_t channel) const
{
    const TTestCurves& c = lastTest_;
    TSimBytes frame;
    // Room for the largest reply, the travel at two bytes a sample.
    frame.reserve(2 * c.travel.size() + 5);
    frame.push_back(code);
    if (code == kGetContact) {
        // Long tests keep only the first break of each phase, asked for as 0, 1, 2.
        const std::size_t index = setup_.testTime > 60 ? channel * 4u : channel;
        Append(frame, std::initializer_list<std::uint8_t>{channel, 0x00, 0x00});
        // A channel beyond the twelve gives the header and checksum only.
        if (index < c.contacts.size()) Append(frame, c.contacts[index]);
    } else if (code == kGetTravel) {
        Append(frame, std::initializer_list<std::uint8_t>{0x00, 0x00});
        AppendTravel(frame, c.travel);
    } else {
        Append(frame, std::initializer_list<std::uint8_t>{0x00, 0x00});
        Append(frame, code == kGetVoltage ? c.voltage : c.current);
    }
    AppendSum(frame);
    return frame;
}

TSimBytes TInstrument::RecordPart(int number, int part) const
{
    const TStoredRecord& record = Record(number);
    // Part 0 is the header; parts 1, 2 and 3 carry current, voltage and travel behind the marks
    // 'L', 'M' and 'N'.
    if (part == 0) return BuildRecordHeader(record.name, record.values, record.curves.contacts);
    TSimBytes frame;
    if (part == 3) {
        frame.push_back('N');
        AppendTravel(frame, record.curves.travel);
    } else {
        frame.push_back(part == 1 ? 'L' : 'M');
        Append(frame, part == 1 ? record.curves.current : record.curves.voltage);
    }
    AppendSum(frame);
    return frame;
}
