#include "link/SerialComm.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "PseudoTerminal.h"
#include "SystemCallFaults.h"
#include "core/UDataCenter.h"
#include "link/CommSettings.h"
#include "link/DelayMs.h"
#include "link/LineCounters.h"
#include "platform/MainThread.h"

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Pumps the main thread in 10 ms steps, as every conversation does, until done() or the step limit
// that the program's own waits use.
template <class Done>
bool PumpUntil(Done done, int steps = 12000)
{
    for (int i = 0; i < steps && !done(); ++i) DelayMs(10);
    return done();
}

void WriteAll(int fd, const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<std::size_t>(n);
    }
}

// Reads count bytes, or fewer when the line stays silent for Silence (by default two minutes: only a
// guard against a hang).
Bytes ReadFor(int fd, std::size_t count, std::chrono::milliseconds silence = 120s)
{
    Bytes bytes(count);
    std::size_t done = 0;
    while (done < count) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(silence.count())) <= 0) break;
        const ssize_t n = ::read(fd, bytes.data() + done, count - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

// A main thread that runs each notice while the thread that posted it waits: whatever a worker does
// after posting a notice happens only once the notice's handler has run. The wait is bounded only so
// that a component that stops pumping cannot hang the test.
class TRendezvousMainThread final : public TMainThread {
public:
    void Post(TMainThreadWork work) override
    {
        std::unique_lock lock(mutex_);
        const std::uint64_t ticket = ++posted_;
        queue_.push_back(std::move(work));
        changed_.notify_all();
        changed_.wait_for(lock, 10s, [&] { return done_ >= ticket; });
    }
    void ProcessPending(std::chrono::milliseconds maxWait) override
    {
        std::unique_lock lock(mutex_);
        if (queue_.empty() && maxWait.count() > 0) changed_.wait_for(lock, maxWait, [&] { return !queue_.empty(); });
        while (!queue_.empty()) {
            TMainThreadWork work = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            work();
            lock.lock();
            ++done_;
            changed_.notify_all();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TMainThreadWork> queue_;
    std::uint64_t posted_ = 0;
    std::uint64_t done_ = 0;
};

// Makes Thread the main thread for a scope, also when a failed check leaves it early.
class TMainThreadInUse {
public:
    explicit TMainThreadInUse(TMainThread& thread) : previous_(SetMainThread(&thread)) {}
    ~TMainThreadInUse() { SetMainThread(previous_); }
    TMainThreadInUse(const TMainThreadInUse&) = delete;
    TMainThreadInUse& operator=(const TMainThreadInUse&) = delete;

private:
    TMainThread* previous_;
};

// Waits without pumping until done(); the bound only keeps a broken component from hanging the test.
template <class Done>
bool WaitWithoutPumping(Done done)
{
    for (int i = 0; i < 12000 && !done(); ++i) std::this_thread::sleep_for(10ms);
    return done();
}

// The plain queue, counting what the component's threads post: a test can wait for a notice to be
// posted without running it.
class TCountingMainThread final : public TMainThread {
public:
    void Post(TMainThreadWork work) override
    {
        queue_.Post(std::move(work));
        ++posted_;
    }
    void ProcessPending(std::chrono::milliseconds maxWait) override { queue_.ProcessPending(maxWait); }
    int Posted() const { return posted_; }

private:
    TMainThreadQueue queue_;
    std::atomic<int> posted_{0};
};

class SerialCommTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousMainThread = SetMainThread(&mainThread);
        SetComm1FormValues(comm);  // the line as the program runs it: no XON/XOFF, every byte passes
        comm.SetCommName(pty.SlavePath());
        comm.OnReceiveData = [this](TComm& sender, const std::uint8_t* buffer, std::uint16_t length) {
            EXPECT_EQ(&sender, &comm);
            chunks.emplace_back(buffer, buffer + length);
        };
        comm.OnRequestHangup = [this](TComm&) { ++hangups; };
        comm.OnSendDataEmpty = [this](TComm&) { ++emptyNotices; };
    }
    void TearDown() override
    {
        comm.StopComm();
        SetMainThread(previousMainThread);
    }

    std::size_t Received() const
    {
        return std::accumulate(chunks.begin(), chunks.end(), std::size_t{0}, [](std::size_t n, const Bytes& c) { return n + c.size(); });
    }
    Bytes Joined() const
    {
        Bytes all;
        for (const Bytes& chunk : chunks) all.insert(all.end(), chunk.begin(), chunk.end());
        return all;
    }

    TCountingMainThread mainThread;
    TMainThread* previousMainThread = nullptr;
    TPseudoTerminal pty;
    TComm comm;
    std::vector<Bytes> chunks;
    int hangups = 0;
    int emptyNotices = 0;
};

}  // namespace

TEST(CommDevicePath, ComNamesMapToSerialDevicesAndPathsStand)
{
    EXPECT_EQ(CommDevicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(CommDevicePath("com12"), "/dev/ttyS11");
    EXPECT_EQ(CommDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(CommDevicePath("COM0"), "COM0");
    EXPECT_EQ(CommDevicePath("COMX"), "COMX");
    EXPECT_EQ(CommDevicePath("COM"), "COM");
}

TEST(TComm, DefaultsAndTheMainWindowsValues)
{
    TComm comm;
    EXPECT_EQ(comm.CommName(), "COM2");
    EXPECT_EQ(comm.BaudRate(), 9600u);
    EXPECT_EQ(comm.DtrControl(), TDtrControl::DtrEnable);
    EXPECT_TRUE(comm.Outx_XonXoffFlow());
    EXPECT_EQ(comm.ReadIntervalTimeout(), 100u);
    EXPECT_TRUE(comm.SendDataEmpty());
    EXPECT_FALSE(comm.IsOpen());

    SetComm1FormValues(comm);
    gCommPort = "COM3";
    gCommRate = 57600;
    comm.SetParity(TParity::Even);
    comm.SetStopBits(TStopBits::_2);
    SetCommFromSettings(comm);
    EXPECT_EQ(comm.CommName(), "COM3");
    EXPECT_EQ(comm.BaudRate(), 57600u);
    EXPECT_EQ(comm.Parity(), TParity::None);
    EXPECT_EQ(comm.ByteSize(), TByteSize::_8);
    EXPECT_EQ(comm.StopBits(), TStopBits::_1);
    EXPECT_EQ(comm.DtrControl(), TDtrControl::DtrDisable);
    EXPECT_EQ(comm.RtsControl(), TRtsControl::RtsDisable);
    EXPECT_FALSE(comm.Outx_XonXoffFlow());
    EXPECT_FALSE(comm.Inx_XonXoffFlow());
    EXPECT_FALSE(comm.TxContinueOnXoff());
    ResetSharedState();
}

TEST(TComm, OpenFailuresCarryTheirMessagesAndLeaveThePortClosed)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("tav-not-a-port-" + std::to_string(::getpid()));
    std::fclose(std::fopen(file.c_str(), "w"));
    struct Case {
        std::string name;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"/nonexistent/ttyS99", "Error opening serial port"},
        {file.string(), "File handle is not a comm handle "},
        {"/dev/null", "Cannot setup comm buffer"},  // a character device, but no terminal
    };
    for (const Case& c : cases) {
        TComm comm;
        comm.SetCommName(c.name);
        try {
            comm.StartComm();
            ADD_FAILURE() << c.name << " opened";
        } catch (const ECommsError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_FALSE(comm.IsOpen()) << c.name;
        EXPECT_FALSE(comm.WriteCommData("x", 1)) << c.name;
    }
    std::filesystem::remove(file);
}

TEST_F(SerialCommTest, SecondOpenIsRefusedAndThePortKeepsWorking)
{
    comm.StartComm();
    try {
        comm.StartComm();
        ADD_FAILURE() << "opened twice";
    } catch (const ECommsError& e) {
        EXPECT_STREQ(e.what(), "This serial port already opened");
    }
    ASSERT_TRUE(comm.IsOpen());

    TComm other;  // another user of the same line is shut out
    other.SetCommName(pty.SlavePath());
    EXPECT_THROW(other.StartComm(), ECommsError);

    ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), {1, 2, 3}));
    ASSERT_TRUE(PumpUntil([&] { return Received() == 3; }));
    EXPECT_EQ(Joined(), (Bytes{1, 2, 3}));
}

TEST_F(SerialCommTest, PortCanBeReopenedAfterStop)
{
    comm.StopComm();  // closed: nothing happens
    comm.StartComm();
    comm.StopComm();
    EXPECT_FALSE(comm.IsOpen());
    comm.StartComm();
    ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), {9}));
    ASSERT_TRUE(PumpUntil([&] { return Received() == 1; }));
}

TEST_F(SerialCommTest, WritesAreQueuedCopiedAndSentInOrder)
{
    EXPECT_FALSE(comm.WriteCommData("abc", 3));  // closed
    comm.StartComm();
    ASSERT_TRUE(PumpUntil([&] { return emptyNotices == 1; }));  // the writer starts idle
    EXPECT_FALSE(comm.WriteCommData("abc", 0));
    Bytes block(3000);
    std::iota(block.begin(), block.end(), 0);
    ASSERT_TRUE(comm.WriteCommData(block.data(), static_cast<std::uint16_t>(block.size())));
    std::fill(block.begin(), block.end(), 0xEE);  // the caller's buffer is free at once
    ASSERT_TRUE(comm.WriteCommData("\x70\x00\x70", 3));
    const Bytes sent = ReadFor(pty.MasterFd(), 3003);
    ASSERT_EQ(sent.size(), 3003u);
    for (std::size_t i = 0; i < 3000; ++i) ASSERT_EQ(sent[i], static_cast<std::uint8_t>(i)) << i;
    EXPECT_EQ(Bytes(sent.begin() + 3000, sent.end()), (Bytes{0x70, 0x00, 0x70}));
    EXPECT_TRUE(PumpUntil([&] { return comm.SendDataEmpty() && emptyNotices >= 2; }));  // drained again
}

TEST_F(SerialCommTest, ChunksAreAtMost2048BytesAndCutBySilence)
{
    comm.StartComm();
    Bytes reply(5004);
    for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), reply));
    ASSERT_TRUE(PumpUntil([&] { return Received() == reply.size(); }));
    EXPECT_EQ(Joined(), reply);
    for (const Bytes& chunk : chunks) EXPECT_LE(chunk.size(), 2048u);
    EXPECT_GE(chunks.size(), 3u);
}

// A reply is cut into chunks by 100 ms of silence: a pause clearly shorter keeps one chunk, one
// clearly longer makes two. An attempt whose pause the machine stretched past its band proves
// nothing and is made again.
TEST_F(SerialCommTest, SilenceOf100MsCutsAChunk)
{
    comm.StartComm();
    struct Case {
        const char* what;
        std::chrono::milliseconds pause, atMost;
        std::vector<Bytes> expected;
    };
    const Case cases[] = {
        {"pause of 30 ms", 30ms, 70ms, {{1, 2, 3, 4, 5}}},
        {"pause of 250 ms", 250ms, 10s, {{1, 2, 3}, {4, 5}}},
    };
    for (const Case& c : cases) {
        bool measured = false;
        for (int attempt = 0; attempt < 20 && !measured; ++attempt) {
            chunks.clear();
            const auto start = std::chrono::steady_clock::now();
            ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), {1, 2, 3}));
            std::this_thread::sleep_for(c.pause);
            const auto paused = std::chrono::steady_clock::now() - start;
            ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), {4, 5}));
            ASSERT_TRUE(PumpUntil([&] { return Received() == 5; })) << c.what;
            // Whatever the chunks, the line is quiet again before the next attempt.
            ASSERT_TRUE(PumpUntil([&] { return std::chrono::steady_clock::now() - start > paused + 300ms; }));
            if (paused > c.atMost) continue;
            measured = true;
            EXPECT_EQ(chunks, c.expected) << c.what;
        }
        EXPECT_TRUE(measured) << c.what << ": the machine never kept the pause in its band";
    }
}

TEST_F(SerialCommTest, ChunksReachTheMainThreadOnlyWhileItPumps)
{
    comm.StartComm();
    ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), {1, 2, 3}));
    // Posted by the reader (after the writer's idle notice), but nobody pumps.
    ASSERT_TRUE(WaitWithoutPumping([&] { return mainThread.Posted() >= 2; }));
    EXPECT_TRUE(chunks.empty());
    ASSERT_TRUE(PumpUntil([&] { return Received() == 3; }));
}

// Without a read interval only whole chunks are delivered, so each 2048 bytes make exactly one notice.
TEST_F(SerialCommTest, StopDiscardsWhatIsStillArrivingAndDestroyedComponentsGetNothing)
{
    comm.SetReadIntervalTimeout(0);
    comm.StartComm();
    ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), Bytes(kCommChunkSize, 1)));
    ASSERT_TRUE(WaitWithoutPumping([&] { return mainThread.Posted() >= 2; }));  // the writer's idle notice, the chunk
    ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), Bytes(100, 3)));  // a chunk still open when the port stops
    comm.StopComm();
    {
        TComm gone;
        gone.SetCommName(pty.SlavePath());
        gone.SetReadIntervalTimeout(0);
        gone.OnReceiveData = [](TComm&, const std::uint8_t*, std::uint16_t) { ADD_FAILURE() << "delivered to a destroyed component"; };
        gone.StartComm();
        ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), Bytes(kCommChunkSize, 2)));
        ASSERT_TRUE(WaitWithoutPumping([&] { return mainThread.Posted() >= 4; }));
    }
    // Everything posted so far runs before a marker posted now.
    bool markerRan = false;
    MainThread().Post([&] { markerRan = true; });
    ASSERT_TRUE(PumpUntil([&] { return markerRan; }));
    EXPECT_EQ(chunks, std::vector<Bytes>{Bytes(kCommChunkSize, 1)});  // posted before the stop, so still delivered
}

TEST_F(SerialCommTest, HangUpOfTheLineIsReportedByTheReaderThenByTheWriter)
{
    comm.StartComm();
    ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), {7, 8, 9}));
    // A hang-up discards what nobody has read yet: the line goes down once the bytes are in.
    ASSERT_TRUE(PumpUntil([&] { return Received() == 3; }));
    pty.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return hangups == 1; }));
    EXPECT_EQ(Joined(), (Bytes{7, 8, 9}));
    EXPECT_TRUE(comm.IsOpen());  // open with a dead reader until stopped
    // The writer learns of the hang-up at its next write, reports it and takes no more.
    EXPECT_TRUE(comm.WriteCommData("x", 1));
    ASSERT_TRUE(PumpUntil([&] { return hangups == 2; }));
    EXPECT_FALSE(comm.WriteCommData("x", 1));
    comm.StopComm();
    EXPECT_FALSE(comm.IsOpen());
}

// The writer's hang-up notice comes only once the writer takes no more: a handler that tries to
// write on it is refused.
TEST_F(SerialCommTest, NoWriteIsTakenOnceTheWritersHangUpIsReported)
{
    TRendezvousMainThread rendezvous;
    TMainThread* previous = SetMainThread(&rendezvous);
    std::vector<bool> taken;
    comm.OnRequestHangup = [&](TComm& sender) { taken.push_back(sender.WriteCommData("x", 1)); };
    comm.StartComm();
    pty.HangUp();
    // The reader reports first and the write its handler queues meets the dead line in the writer.
    EXPECT_TRUE(PumpUntil([&] { return taken.size() >= 2; }));
    EXPECT_EQ(taken, (std::vector<bool>{true, false}));
    comm.StopComm();
    SetMainThread(previous);
}

TEST_F(SerialCommTest, IgnoreNullCharDropsNulBytes)
{
    comm.SetIgnoreNullChar(true);
    comm.StartComm();
    ASSERT_NO_FATAL_FAILURE(WriteAll(pty.MasterFd(), {0, 1, 0, 2, 0}));
    ASSERT_TRUE(PumpUntil([&] { return Received() == 2; }));
    EXPECT_EQ(Joined(), (Bytes{1, 2}));
}

// Closing after a drain loses nothing that was queued: the instrument reads slowly (here: not at all
// at first), so most of the blocks still wait in the writer's queue when the drain begins.
TEST_F(SerialCommTest, DrainedWritesAllGoOutBeforeThePortCloses)
{
    comm.StartComm();
    constexpr std::size_t kBlocks = 64, kBlockSize = 4000;
    Bytes sent;
    for (std::size_t b = 0; b < kBlocks; ++b) {
        Bytes block(kBlockSize);
        for (std::size_t i = 0; i < kBlockSize; ++i) block[i] = static_cast<std::uint8_t>(b * 31 + i);
        ASSERT_TRUE(comm.WriteCommData(block.data(), static_cast<std::uint16_t>(block.size())));
        sent.insert(sent.end(), block.begin(), block.end());
    }
    EXPECT_FALSE(comm.DrainWrites(50ms));  // nobody reads: the bound ends the wait
    EXPECT_TRUE(comm.IsOpen());

    Bytes received;
    std::thread instrument([&] { received = ReadFor(pty.MasterFd(), sent.size()); });
    const bool drained = comm.DrainWrites(120s);  // only a guard against a hang
    comm.StopComm();
    instrument.join();
    EXPECT_TRUE(drained);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
    EXPECT_TRUE(comm.DrainWrites(0ms));  // closed: nothing to send
}

// The last frame before a close (the instrument's source switched off, say) reaches the other side
// even when that side has not read yet and the port closes the moment the frame has left: closing
// discards only what never left. (A pseudo-terminal holds what its reader has not taken on the way,
// where flushing the output would drop it.)
TEST_F(SerialCommTest, WhatLeftBeforeADrainedCloseArrivesUnreadAsItWas)
{
    comm.StartComm();
    Bytes sent(6000);
    std::iota(sent.begin(), sent.end(), 0);
    const Bytes sourceOff = {0x1E, 0x01, 0x00, 0x1F};
    sent.insert(sent.end(), sourceOff.begin(), sourceOff.end());
    ASSERT_TRUE(comm.WriteCommData(sent.data(), 6000));
    ASSERT_TRUE(comm.WriteCommData(sourceOff.data(), static_cast<std::uint16_t>(sourceOff.size())));
    ASSERT_TRUE(comm.DrainWrites(120s));  // only a guard against a hang
    comm.StopComm();
    const Bytes received = ReadFor(pty.MasterFd(), sent.size(), 5s);  // all of it is on the line by now
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

// A serial driver keeps bytes after the program has handed them over, while the line sends them: a
// drain waits for those too, up to its bound, and ends once the driver's queue is empty. (A
// pseudo-terminal passes every byte on at once; the driver's answer stands in for a slow line's.)
TEST_F(SerialCommTest, ADrainWaitsForWhatTheDriverStillHolds)
{
    comm.StartComm();
    const Bytes sent = {0x1E, 0x01, 0x00, 0x1F};
    ASSERT_TRUE(comm.WriteCommData(sent.data(), static_cast<std::uint16_t>(sent.size())));
    EXPECT_EQ(ReadFor(pty.MasterFd(), sent.size()), sent);
    ASSERT_TRUE(WaitWithoutPumping([&] { return comm.SendDataEmpty(); }));  // the writer is done with it
    {
        const TSystemCallFault held(TCallFault::OutputQueueHolds);
        EXPECT_FALSE(comm.DrainWrites(100ms));  // the bound ends the wait
    }
    std::atomic<bool> holding{false};
    std::thread line([&] {
        const TSystemCallFault held(TCallFault::OutputQueueHolds);
        holding = true;
        std::this_thread::sleep_for(200ms);  // then the last byte is out
    });
    ASSERT_TRUE(WaitWithoutPumping([&] { return holding.load(); }));
    EXPECT_TRUE(comm.DrainWrites(120s));  // only a guard against a hang
    line.join();
    EXPECT_TRUE(comm.IsOpen());
}

// Closing while the driver still holds bytes to send discards them, so that the close never waits on
// a line that does not take them. On a pseudo-terminal whose other side does not read, the discard
// drops what is on its way there beyond what that side's terminal buffer (4 KiB) has taken in; a line
// stopped with nothing held delivers all that the pseudo-terminal took, several times that. What
// arrives came in order.
TEST_F(SerialCommTest, StopDiscardsWhatTheDriverStillHolds)
{
    constexpr std::size_t kReaderBuffer = 4096;
    Bytes sent(40000);  // more than a pseudo-terminal takes while its other side does not read
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i * 7);
    const auto stopOnAFullLine = [&sent](TPseudoTerminal& line, TComm& port, bool held) {
        port.StartComm();
        EXPECT_TRUE(port.WriteCommData(sent.data(), static_cast<std::uint16_t>(sent.size())));
        EXPECT_FALSE(port.DrainWrites(200ms));  // the line fills and takes no more
        {
            std::optional<TSystemCallFault> fault;
            if (held) fault.emplace(TCallFault::OutputQueueHolds);
            port.StopComm();
        }
        EXPECT_FALSE(port.IsOpen());
        const Bytes received = ReadFor(line.MasterFd(), sent.size(), 1s);
        EXPECT_TRUE(std::equal(received.begin(), received.end(), sent.begin()));
        return received.size();
    };
    TPseudoTerminal otherPty;
    TComm other;
    SetComm1FormValues(other);
    other.SetCommName(otherPty.SlavePath());
    EXPECT_GT(stopOnAFullLine(otherPty, other, false), 2 * kReaderBuffer);
    EXPECT_LE(stopOnAFullLine(pty, comm, true), kReaderBuffer);
}

TEST(LineCounters, ChangedCountersBecomeErrorBitsAndModemEvents)
{
    TLineCounters before;
    TLineCounters after = before;
    EXPECT_EQ(LineNoticesBetween(before, after).errorBits, 0u);
    EXPECT_EQ(LineNoticesBetween(before, after).modemEvent, 0u);
    after.framingErrors = 2;
    after.overruns = 1;
    after.carrierChanges = 1;
    after.rings = 3;
    const TLineNotices notices = LineNoticesBetween(before, after);
    EXPECT_EQ(notices.errorBits, static_cast<std::uint32_t>(ceFrame | ceOverrun));
    EXPECT_EQ(notices.modemEvent, 12u);
}

// Writes that race the writer's failure (the line hangs up under a stream of writes): once a write has
// been refused, nothing is pending for the writer that has gone, and nothing more is taken. Many
// rounds, since where the race falls is a matter of instants.
TEST(TCommWriterFailure, AWriteRacingTheWritersEndIsRefusedNotQueuedForNobody)
{
    // A few thousand writes get in before the writer meets the hang-up; a writer that never counts
    // as gone would take them without end, each one queued.
    constexpr int kMostWritesBeforeTheEnd = 1'000'000;
    constexpr int kMostSpinsBeforeTheHangUp = 1'000'000;
    TMainThreadQueue queue;
    const TMainThreadInUse inUse(queue);
    for (int round = 0; round < 300; ++round) {
        TPseudoTerminal pty;
        TComm comm;
        SetComm1FormValues(comm);
        comm.SetCommName(pty.SlavePath());
        comm.StartComm();
        std::atomic<bool> go{false};
        std::thread hangUp([&] {
            for (int spin = 0; !go && spin < kMostSpinsBeforeTheHangUp; ++spin) std::this_thread::yield();
            pty.HangUp();
        });
        go = true;
        int accepted = 0;
        while (accepted < kMostWritesBeforeTheEnd && comm.WriteCommData("x", 1)) ++accepted;
        hangUp.join();
        ASSERT_LT(accepted, kMostWritesBeforeTheEnd) << "round " << round << ": writes are still taken after the line hung up";
        ASSERT_TRUE(comm.SendDataEmpty()) << "round " << round << ": a write is pending for a writer that has ended, after "
                                          << accepted << " accepted";
        EXPECT_FALSE(comm.WriteCommData("x", 1));
        comm.StopComm();
        queue.ProcessPending(std::chrono::milliseconds(0));
    }
}
