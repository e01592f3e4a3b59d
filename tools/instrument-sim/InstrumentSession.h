#pragma once
// The stand-in instrument on a line: a thread that reads the program's frames from a pseudo-terminal
// master (or a device it is given), answers through TInstrument, and misbehaves on request.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Instrument.h"

class TPseudoTerminal;

// Ways to misbehave, each applied to every reply that begins with its code.
struct TFault {
    enum class TKind {
        CorruptChecksum,  // the last byte inverted
        Drop,             // count bytes from offset left out
        Delay,            // a pause of pause before the byte at offset
        Cut,              // only the first count bytes sent
        Garbage,          // count random bytes, then a pause, then the reply
        HangUp,           // the line goes down after offset bytes
    };
    TKind kind = TKind::CorruptChecksum;
    std::uint8_t code = 0;
    std::size_t offset = 0;
    std::size_t count = 0;
    std::chrono::milliseconds pause{0};
};

// A reply (or notice) that stops before the byte at offset until the test lets it go on, so that a
// test can act at that point of a conversation however slowly the machine runs.
struct THold {
    std::uint8_t code = 0;
    std::size_t offset = 0;
};

struct TSessionOptions {
    TInstrumentOptions instrument;
    std::vector<TFault> faults;
    std::vector<THold> holds;
    std::string devicePath;   // empty: a new pseudo-terminal pair
    std::uint32_t baudRate = 57600;  // for a device path
    bool verbose = false;     // each reply on standard error
};

class TInstrumentSession {
public:
    // Opens the line; throws std::runtime_error when it cannot. Answers from Start on.
    explicit TInstrumentSession(TSessionOptions options);
    ~TInstrumentSession();
    TInstrumentSession(const TInstrumentSession&) = delete;
    TInstrumentSession& operator=(const TInstrumentSession&) = delete;

    // The device the program should open.
    const std::string& DevicePath() const { return devicePath_; }
    void Start();
    void Stop();
    // Lets the reply held longest go on past its hold.
    void Release();

    TInstrumentStats Stats() const;
    bool HungUp() const { return hungUp_; }
    // A copy of the instrument's state, for checking what the program received.
    TInstrument Snapshot() const;
    // Changes the instrument's state between two of its replies (a slot filled, calibration failing).
    void Change(const std::function<void(TInstrument&)>& change);

private:
    struct TSegment;
    void Loop();
    void Enqueue(TSimBytes reply, std::vector<TSegment>& out);

    TSessionOptions options_;
    std::unique_ptr<TPseudoTerminal> pty_;
    int fd_ = -1;
    int stopFd_ = -1;
    int releaseFd_ = -1;  // counts the releases not yet used
    std::string devicePath_;
    mutable std::mutex mutex_;
    TInstrument instrument_;
    std::atomic<bool> hungUp_{false};
    std::thread thread_;
};
