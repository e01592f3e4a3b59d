#include "Instrument.h"

#include <algorithm>

#include "link/Frames.h"
#include "link/InstrumentRecord.h"
#include "link/ReceiveStateMachine.h"
#include "link/SwitchTypeWire.h"

namespace {

constexpr auto kStaleFrame = std::chrono::milliseconds(200);

bool IsCommandCode(std::uint8_t byte)
{
    static constexpr std::uint8_t kCodes[] = {
        cmdSetParams,  cmdGetBreakState, cmdSourcePower, cmdStartTest,        cmdStopLowVoltRun, cmdStopLifeRun,
        cmdGetVoltage, cmdGetCurrent,    cmdGetTravel,   cmdGetContact,       cmdEndTest,        cmdCalibrateVoltage,
        cmdGetTouchCalib, cmdGetContrast, cmdSetTouchCalib, cmdSetContrast,   cmdReadSwitchSlot, cmdWriteSwitchSlot,
        cmdReadRecordPart,
    };
    return std::find(std::begin(kCodes), std::end(kCodes), byte) != std::end(kCodes);
}

std::int32_t Word(const TByteBuffer& f, std::size_t at) { return f[at] * 256 + f[at + 1]; }

void AppendSum(TByteBuffer& frame) { frame.push_back(ByteSum(frame)); }

template <class Bytes>
void Append(TByteBuffer& frame, const Bytes& bytes)
{
    for (std::uint8_t byte : bytes) frame.push_back(byte);
}

void Append(TByteBuffer& frame, std::initializer_list<std::uint8_t> bytes) { Append<std::initializer_list<std::uint8_t>>(frame, bytes); }

// Two bytes a sample, low byte first.
void AppendTravel(TByteBuffer& frame, const std::vector<std::uint16_t>& travel)
{
    for (std::uint16_t sample : travel) {
        frame.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        frame.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
}

TByteBuffer Short(std::initializer_list<std::uint8_t> bytes)
{
    TByteBuffer frame(bytes);
    AppendSum(frame);
    return frame;
}

TTestSetup SetupOf(const TTestParam& p)
{
    TTestSetup s;
    s.testMode = p.iTestMode;
    s.testTime = p.iM3TestTime;
    s.touchType = p.iTouchType;
    s.operateMode = p.iOperateMode;
    for (int k = 1; k <= 4; ++k) s.breakInUse[static_cast<std::size_t>(k - 1)] = p.TimeDisplay(k) != 0;
    s.closeTime = p.iCloseTime;
    s.openTime = p.iOpenTime;
    s.closeOpenDelay = p.iCloseOpenDelay;
    s.openCloseDelay = p.iOpenCloseDelay;
    return s;
}

// Run-length entries of one contact channel: a new entry at each change, the list closed by an entry
// repeating the last position. 63 runs at most; the last one holds to the end.
void EncodeContactRuns(const std::vector<std::uint8_t>& samples, std::uint8_t* block)
{
    std::vector<std::pair<int, std::uint8_t>> runs;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (i == 0 || samples[i] != samples[i - 1]) runs.emplace_back(static_cast<int>(i), samples[i]);
    if (runs.empty()) runs.emplace_back(0, 0);
    if (runs.size() > kContactRunEntries - 1) runs.resize(kContactRunEntries - 1);
    runs.push_back({runs.back().first, 0});
    for (std::size_t j = 0; j < runs.size(); ++j) {
        block[4 * j] = static_cast<std::uint8_t>(runs[j].first & 0xFF);
        block[4 * j + 1] = static_cast<std::uint8_t>((runs[j].first >> 8) & 0xFF);
        block[4 * j + 2] = runs[j].second;
    }
}

TStoredRecord MakeRecord(int number, std::uint32_t seed)
{
    struct TRecordKind {
        const char* name;
        std::uint8_t testTime;
        std::uint8_t operateMode;
        std::uint8_t touchType;
    };
    static constexpr TRecordKind kKinds[7] = {
        {"zn63-12 a", 5, 0, 0}, {"zn63-12 b", 5, 1, 0}, {"lw36-126", 10, 2, 0}, {"vs1-12", 8, 3, 1},
        {"zw32-40.5", 20, 4, 0}, {"ln2-12(g)", 6, 0, 2}, {"long#7", 80, 1, 0},
    };
    const TRecordKind& kind = kKinds[number - 1];
    TStoredRecord record;
    TTestParam& p = record.param;
    p.iM3TestTime = kind.testTime;
    p.iOperateMode = kind.operateMode;
    p.iTouchType = kind.touchType;
    p.iParamDisplay = kind.touchType;
    p.iMinRes = 100;
    p.iMaxRes = 10;
    p.iMinCRes = 10;
    p.iMaxCRes = 18;
    p.iFixedParam = 25;
    p.iTestResLength = 50;
    p.iTestResDistance = 150;  // one byte on the record's wire
    p.iTrigVoltage = 30;
    p.iTrigCurrent = 5;
    p.TimeDisplay(1) = 1;
    p.TimeDisplay(2) = number % 2;
    p.iChaoCheng = 43;
    p.iClosePreS = 36;
    p.iCloseStartPer = 10;
    p.iOpenLastS = 72;
    p.iOpenEndPer = 90;
    p.iMaxSpeedMode = 1;
    p.iCloseTime = 100;
    p.iOpenTime = 100;
    p.iHFSetup = 2;
    p.iCloseOpenDelay = 200;
    p.iOpenCloseDelay = 250;
    for (const char* c = kind.name; *c; ++c)
        if (InstrumentCharCode(*c)) record.name.push_back(*c);
    record.curves = SimulateOperation(SetupOf(p), seed + static_cast<std::uint32_t>(number) * 7919u);
    return record;
}

}  // namespace

TInstrument::TInstrument(TInstrumentOptions options) : options_(options)
{
    lastTest_ = SimulateOperation(setup_, options_.seed);
    for (int r = 1; r <= 7; ++r) records_.push_back(MakeRecord(r, options_.seed));
    const char* names[] = {"zn63-12", "lw36-126", "vs1-12"};
    for (int s = 0; s < 3; ++s) {
        TSwitchType type;
        type.strSpeedFile = names[s];
        type.iChaoCheng = static_cast<std::uint8_t>(40 + s);
        type.iClosePreS = 36 + s;
        type.iOpenLastS = 300 + s;  // more than one byte: travels high byte first
        type.iOpenEndPer = 90;
        const TSwitchSlotFrame frame = BuildSwitchSlotFrame(s + 1, type);
        slots_[static_cast<std::size_t>(s)].used = true;
        std::copy(frame.begin() + 4, frame.begin() + 16, slots_[static_cast<std::size_t>(s)].codes.begin());
        std::copy(frame.begin() + 16, frame.begin() + 26, slots_[static_cast<std::size_t>(s)].params.begin());
    }
}

std::vector<TByteBuffer> TInstrument::Receive(const std::uint8_t* data, std::size_t length, TSimClock::time_point now)
{
    std::vector<TByteBuffer> out;
    // The program writes each frame whole: a part frame followed by silence will never be completed.
    if (now - lastInput_ > kStaleFrame) {
        stats_.bytesSkipped += static_cast<std::uint32_t>(pending_.size());
        pending_.clear();
    }
    lastInput_ = now;
    pending_.insert(pending_.end(), data, data + length);
    std::size_t at = 0;
    while (at < pending_.size() && !IsCommandCode(pending_[at])) {
        ++stats_.bytesSkipped;
        ++at;
    }
    while (pending_.size() - at >= 3) {
        const std::size_t frameLength = pending_[at + 1] + 3u;
        if (pending_.size() - at < frameLength) break;
        const TByteBuffer frame(pending_.begin() + static_cast<std::ptrdiff_t>(at),
                                pending_.begin() + static_cast<std::ptrdiff_t>(at + frameLength));
        if (ByteSum(frame, frameLength - 1) != frame.back()) {
            ++stats_.badChecksums;
            at += 1;  // resynchronise on the next byte that starts a command
        } else {
            ++stats_.framesAccepted;
            stats_.lastCommand = frame[0];
            Execute(frame, out, now);
            at += frameLength;
        }
        while (at < pending_.size() && !IsCommandCode(pending_[at])) {
            ++stats_.bytesSkipped;
            ++at;
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
}

void TInstrument::Execute(const TByteBuffer& f, std::vector<TByteBuffer>& out, TSimClock::time_point now)
{
    const std::size_t count = f[1];
    auto data = [&](std::size_t i) { return i < count ? f[2 + i] : std::uint8_t{0}; };
    switch (f[0]) {
    case cmdSetParams:
        if (count == kParamFrameSize - 3) TakeParamFrame(f);
        break;
    case cmdGetBreakState: out.push_back(BreakStateReply()); break;
    case cmdSourcePower: break;
    case cmdStartTest:
        runValue_ = 0;
        nextNotice_ = now + options_.progressInterval;
        if (setup_.testMode == 2) {
            run_ = TRun::Life;
        } else if (setup_.testMode == 1) {
            run_ = TRun::LowVoltage;
            runValue_ = setup_.startVoltage;
            breakerOperated_ = false;
        } else {
            run_ = TRun::TimeAndSpeed;
            lastTest_ = SimulateOperation(setup_, options_.seed + ++testCount_);
            closed_ = lastTest_.closedAtEnd;
            nextNotice_ = now + std::chrono::milliseconds(static_cast<int>(setup_.testTime * 100 * options_.operationTimeScale) + 50);
        }
        break;
    case cmdStopLifeRun:
        if (run_ == TRun::Life) out.push_back(Progress('Q', runValue_));
        run_ = TRun::None;
        break;
    case cmdStopLowVoltRun:
        if (run_ == TRun::LowVoltage) out.push_back(Progress('d', runValue_));
        run_ = TRun::None;
        break;
    case cmdGetVoltage:
    case cmdGetCurrent:
    case cmdGetTravel: out.push_back(SampleFrame(f[0], 0)); break;
    case cmdGetContact: out.push_back(SampleFrame(f[0], data(0))); break;
    case cmdEndTest:
        run_ = TRun::None;
        out.push_back(Short({0x94, 0x00}));
        break;
    case cmdCalibrateVoltage: out.push_back(Short({options_.calibrationFails ? std::uint8_t{0x92} : std::uint8_t{0x91}, 0x00})); break;
    case cmdGetTouchCalib: out.push_back(Short({0x11, 0x04, touch_[0], touch_[1], touch_[2], touch_[3]})); break;
    case cmdGetContrast: out.push_back(Short({0x1D, 0x03, contrast_[0], contrast_[1], contrast_[2]})); break;
    case cmdSetTouchCalib:
        for (std::size_t i = 0; i < 4; ++i) touch_[i] = data(i);
        break;
    case cmdSetContrast:
        for (std::size_t i = 0; i < 3; ++i) contrast_[i] = data(i);
        break;
    case cmdReadSwitchSlot:
        if (data(0) < slots_.size()) out.push_back(SlotReply(data(0)));
        break;
    case cmdWriteSwitchSlot:
        if (count == kSwitchSlotFrameSize - 3 && data(0) < slots_.size()) {
            TSwitchSlot& slot = slots_[data(0)];
            slot.used = data(1) == 1;
            std::copy(f.begin() + 4, f.begin() + 16, slot.codes.begin());
            std::copy(f.begin() + 16, f.begin() + 26, slot.params.begin());
        }
        break;
    case cmdReadRecordPart:
        if (data(0) >= 1 && data(0) <= 7 && data(1) <= 3) out.push_back(RecordPart(data(0), data(1)));
        break;
    default: break;
    }
}

void TInstrument::TakeParamFrame(const TByteBuffer& f)
{
    setup_.testMode = f[2];
    setup_.voltageStep = f[4];
    setup_.lifeOperations = Word(f, 10);
    setup_.ratedVoltage = f[13];
    setup_.voltagePercent = f[14];
    setup_.testTime = f[15];
    setup_.touchType = f[17];
    for (std::size_t k = 0; k < 4; ++k) setup_.breakInUse[k] = f[34 + k] != 0;
    setup_.operateMode = f[59];
    setup_.closeTime = Word(f, 60);
    setup_.openTime = Word(f, 62);
    setup_.closeOpenDelay = Word(f, 65);
    setup_.openCloseDelay = Word(f, 67);
    setup_.startVoltage = Word(f, 69);
}

std::vector<TByteBuffer> TInstrument::Tick(TSimClock::time_point now)
{
    std::vector<TByteBuffer> out;
    while (run_ != TRun::None && now >= nextNotice_) {
        nextNotice_ += options_.progressInterval;
        switch (run_) {
        case TRun::TimeAndSpeed:
            out.push_back({'i'});
            run_ = TRun::None;
            break;
        case TRun::Life:
            ++runValue_;
            closed_ = !closed_;
            out.push_back(Progress(runValue_ >= setup_.lifeOperations ? 'S' : 'P', runValue_));
            if (runValue_ >= setup_.lifeOperations) run_ = TRun::None;
            break;
        case TRun::LowVoltage: {
            // The breaker answers at about 65 % of its rated voltage.
            const std::int32_t operatesAt = (setup_.ratedVoltage == 1 ? 110 : 220) * 65 / 100;
            if (breakerOperated_) {  // one notice a tick: the program tells them apart by the pause
                out.push_back(Progress('d', runValue_));
                run_ = TRun::None;
            } else if (runValue_ >= operatesAt) {
                out.push_back(Progress('c', runValue_));
                breakerOperated_ = true;
                closed_ = !closed_;
            } else {
                out.push_back(Progress('b', runValue_));
                runValue_ += std::max<std::int32_t>(1, setup_.voltageStep);
            }
            break;
        }
        case TRun::None: break;
        }
    }
    return out;
}

std::optional<TSimClock::time_point> TInstrument::NextTick() const
{
    if (run_ == TRun::None) return std::nullopt;
    return nextNotice_;
}

TByteBuffer TInstrument::Progress(std::uint8_t code, std::int32_t value)
{
    return {code, 0x00, static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF), 0x00};
}

TByteBuffer TInstrument::BreakStateReply() const
{
    std::uint32_t bits = 0;
    for (int k = 0; k < 12; ++k)
        if (closed_ && setup_.breakInUse[static_cast<std::size_t>(k % 4)]) bits |= 1u << k;
    return Short({0x71, 0x02, static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)});
}

TByteBuffer TInstrument::SlotReply(int slotIndex) const
{
    const TSwitchSlot& slot = slots_[static_cast<std::size_t>(slotIndex)];
    TByteBuffer frame;
    frame.reserve(kSwitchSlotFrameSize);
    Append(frame, {cmdReadSwitchSlot, 0x18, static_cast<std::uint8_t>(slotIndex), slot.used ? std::uint8_t{1} : std::uint8_t{0}});
    if (slot.used) {
        Append(frame, slot.codes);
        Append(frame, slot.params);
    } else {
        frame.resize(frame.size() + 12, kFillerCode);
        frame.resize(frame.size() + 10, 0);
    }
    AppendSum(frame);
    return frame;
}

TByteBuffer TInstrument::SampleFrame(std::uint8_t code, std::uint8_t channel) const
{
    const TTestCurves& c = lastTest_;
    TByteBuffer frame;
    frame.reserve(2 * c.travel.size() + 5);
    frame.push_back(code);
    if (code == cmdGetContact) {
        // Long tests keep only the first break of each phase, asked for as 0, 1, 2.
        const std::size_t index = setup_.testTime > 60 ? channel * 4u : channel;
        Append(frame, {channel, 0x00, 0x00});
        if (index < c.contacts.size()) Append(frame, c.contacts[index]);
    } else if (code == cmdGetTravel) {
        Append(frame, {0x00, 0x00});
        AppendTravel(frame, c.travel);
    } else {
        Append(frame, {0x00, 0x00});
        Append(frame, code == cmdGetVoltage ? c.voltage : c.current);
    }
    AppendSum(frame);
    return frame;
}

TByteBuffer TInstrument::RecordPart(int number, int part) const
{
    const TStoredRecord& record = Record(number);
    TByteBuffer frame;
    if (part == 0) {
        frame.assign(static_cast<std::size_t>(kRecordHeaderSize) - 1, 0);
        frame[0] = 'K';
        TSwitchType name;
        name.strSpeedFile = record.name;
        TSwitchNameCodes codes;
        EncodeSwitchName(name, codes);
        for (std::size_t i = 0; i < codes.size(); ++i) frame[kRecordNameOffset + 2 * i] = codes[i];
        std::size_t at = kRecordParamOffset;
        TTestParam param = record.param;
        VisitRecordParameters(param, [&](auto& field) {
            frame[at] = static_cast<std::uint8_t>(field & 0xFF);
            at += 2;
        });
        for (std::size_t k = 0; k < 12; ++k)
            EncodeContactRuns(record.curves.contacts[k], frame.data() + kContactRunBlockOffset + kContactRunBlockSize * k);
    } else if (part == 3) {
        frame.push_back('N');
        AppendTravel(frame, record.curves.travel);
    } else {
        frame.push_back(part == 1 ? 'L' : 'M');
        Append(frame, part == 1 ? record.curves.current : record.curves.voltage);
    }
    AppendSum(frame);
    return frame;
}
