// A whole acquisition of a 12.0 s test with every channel the instrument keeps at that length, through
// a pseudo-terminal: the stand-in instrument answers on its own thread and writes each reply as fast
// as the line takes it. Three figures of one run:
//   BM_WholeAcquisition       from the call to the results shown
//   BM_ReplyToNextRequest     from a reply filed to the next request at the instrument, the mean of
//                             the channels (the longest as the counter "longest_ms")
//   BM_LastByteToShown        from the chunk with the last byte to results, chart and hex dumps shown
#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>


#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "Instrument.h"
#include "PseudoTerminal.h"
#include "analysis/SampleAccess.h"
#include "dialogs/UTestRun.h"
#include "link/Frames.h"
#include "link/SerialComm.h"
#include "platform/Messages.h"
#include "ui/UChartPanel.h"
#include "ui/UHexPage.h"
#include "ui/UMain.h"
#include "ui/UQtMainThread.h"
#include "ui/UiFixture.h"

namespace {

using TClock = std::chrono::steady_clock;

// The stand-in on the master side of a pseudo-terminal, noting when each request reached it.
class TLineInstrument {
public:
    TLineInstrument()
    {
        FThread = std::thread([this] { Loop(); });
    }
    ~TLineInstrument()
    {
        FStop = true;
        FThread.join();
    }
    const std::string& Device() const { return FPty.SlavePath(); }
    // The set-up and the start of a test, as the program and the test-control dialog send them.
    void StartTest(const TParamFrame& frame)
    {
        std::lock_guard lock(FMutex);
        const TClock::time_point now = TClock::now();
        FInstrument.Receive(frame.data(), frame.size(), now);
        const TByteBuffer start = CommandFrame(cmdStartTest);
        FInstrument.Receive(start.data(), start.size(), now + std::chrono::milliseconds(1));
    }
    std::vector<TClock::time_point> RequestTimes()
    {
        std::lock_guard lock(FMutex);
        return FRequests;
    }

private:
    void Loop()
    {
        TByteBuffer input(4096);
        while (!FStop) {
            pollfd fd{FPty.MasterFd(), POLLIN, 0};
            ::poll(&fd, 1, 1);
            std::vector<TSimBytes> replies;
            {
                std::lock_guard lock(FMutex);
                if (fd.revents & POLLIN) {
                    const ssize_t n = ::read(FPty.MasterFd(), input.data(), input.size());
                    const TClock::time_point now = TClock::now();
                    const std::size_t known = FInstrument.Frames().size();
                    if (n > 0) replies = FInstrument.Receive(input.data(), static_cast<std::size_t>(n), now);
                    for (std::size_t i = known; i < FInstrument.Frames().size(); ++i) FRequests.push_back(now);
                }
                for (TSimBytes& notice : FInstrument.Tick(TClock::now())) replies.push_back(std::move(notice));
            }
            for (const TSimBytes& reply : replies) Send(reply);
        }
    }
    void Send(const TSimBytes& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size() && !FStop) {
            const ssize_t n = ::write(FPty.MasterFd(), bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else {
                pollfd fd{FPty.MasterFd(), POLLOUT, 0};
                ::poll(&fd, 1, 1);
            }
        }
    }

    TPseudoTerminal FPty;
    TInstrument FInstrument{[] {
        TInstrumentOptions options;
        options.operationTimeScale = 0.0;
        return options;
    }()};
    std::mutex FMutex;
    std::vector<TClock::time_point> FRequests;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

struct TAcquisitionTimes {
    double whole = 0;            // seconds
    double replyToRequest = 0;         // the mean of the channels, seconds
    double longestReplyToRequest = 0;  // seconds
    double lastByteToShown = 0;  // seconds
    bool complete = false;
};

TAcquisitionTimes Acquire()
{
    TQtMainThread mainThread;
    SetMainThread(&mainThread);
    TUiTestFolder folder;
    TMessageRecorder recorder;
    TLineInstrument instrument;
    TUiTestFolder::UsePort(QString::fromStdString(instrument.Device()));
    TAcquisitionTimes times;
    {
        TFrmMain frm;
        frm.resize(1400, 900);
        frm.show();
        QCoreApplication::processEvents();
        MakeCloseTest(120);  // all twelve breaks enabled
        ResetSampleArrays();
        gDataValid = 0;

        // When each reply was filed, and when the last chunk came.
        std::vector<TClock::time_point> filed;
        TClock::time_point lastChunk;
        auto original = frm.Comm().OnReceiveData;
        frm.Comm().OnReceiveData = [&](TComm& comm, const std::uint8_t* buffer, std::uint16_t length) {
            lastChunk = TClock::now();
            const bool waiting = gWaitReply == 1;
            original(comm, buffer, length);
            if (waiting && gWaitReply == 0 && gRxState <= 14) filed.push_back(lastChunk);
        };

        TParamFrame frame;
        BuildParamFrame(frame);
        instrument.StartTest(frame);
        const TClock::time_point begin = TClock::now();
        times.complete = TTestRun(frm).AcquireTestData();
        frm.ChartPanel()->MyChart->repaint();
        frm.HexPage()->repaint();
        const TClock::time_point shown = TClock::now();

        times.whole = std::chrono::duration<double>(shown - begin).count();
        times.lastByteToShown = std::chrono::duration<double>(shown - lastChunk).count();
        // Requests: the channel requests follow the end-of-test wait; each reply but the last is
        // followed by the next one.
        const std::vector<TClock::time_point> requests = instrument.RequestTimes();
        std::size_t gaps = 0;
        for (std::size_t i = 0; i + 1 < filed.size() && i + 1 < requests.size(); ++i, ++gaps) {
            const double gap = std::chrono::duration<double>(requests[i + 1] - filed[i]).count();
            times.replyToRequest += gap;
            times.longestReplyToRequest = std::max(times.longestReplyToRequest, gap);
        }
        if (gaps > 0) times.replyToRequest /= static_cast<double>(gaps);
        times.complete = times.complete && filed.size() == 6 && requests.size() == 6 && recorder.Messages().empty();
    }
    SetMainThread(nullptr);
    return times;
}

void Report(benchmark::State& state, double TAcquisitionTimes::*figure)
{
    double longest = 0;
    for (auto _ : state) {
        const TAcquisitionTimes times = Acquire();
        if (!times.complete) {
            state.SkipWithError("the acquisition did not complete");
            return;
        }
        state.SetIterationTime(times.*figure);
        longest = std::max(longest, times.longestReplyToRequest);
    }
    // Every run carries the counter: the CSV report of scripts/bench wants the same columns in each.
    state.counters["longest_reply_gap_ms"] = longest * 1000;
}

void BM_WholeAcquisition(benchmark::State& state) { Report(state, &TAcquisitionTimes::whole); }
void BM_ReplyToNextRequest(benchmark::State& state) { Report(state, &TAcquisitionTimes::replyToRequest); }
void BM_LastByteToShown(benchmark::State& state) { Report(state, &TAcquisitionTimes::lastByteToShown); }

BENCHMARK(BM_WholeAcquisition)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReplyToNextRequest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LastByteToShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
