// The last resort, which ends the process without its main thread, tried on a program of its own
// (LastResortProbe) with the program's bounds: seven seconds after the first signal, or two after a
// second one that came a second or more after the first; signals less than a second apart are one
// request. Each bound is probed from both sides: the probe runs until the bound after the signal was
// sent (it cannot end sooner) and is gone soon after. Its main thread is blocked in a read(2), or held
// by this test in a ptrace stop, where no signal reaches it, as in a read of a file system that never
// answers. Its standard error is read, or is a full pipe nobody reads, or a terminal paused by Ctrl+S:
// the end does not wait for the line it says there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr char kSaid[] = "程序未能及时正常关闭，已强行结束：设置、最近打开文件和密码都没有保存。\n";

// How much after its bound the end may come on a busy machine.
constexpr milliseconds kLate = 2s;

enum class TMainThread { Reading, Stopped };
enum class TStandardError { Read, FullPipe, PausedTerminal };

struct TEndCase {
    const char* name;
    TMainThread mainThread;
    TStandardError standardError;
    std::optional<milliseconds> secondSignal;  // SIGINT this long after the first signal, SIGTERM
    milliseconds end;                          // after the first signal
};

void PrintTo(const TEndCase& c, std::ostream* os) { *os << c.name; }

// Fills the pipe of WriteEnd until it takes nothing more, leaving its description blocking as a
// shell's pipe is. True once it is full.
bool Fill(int writeEnd)
{
    const int flags = ::fcntl(writeEnd, F_GETFL);
    ::fcntl(writeEnd, F_SETFL, flags | O_NONBLOCK);
    const std::string block(65536, 'x');
    for (int writes = 0; writes < 1024 && ::write(writeEnd, block.data(), block.size()) > 0; ++writes) {
    }
    ::fcntl(writeEnd, F_SETFL, flags);
    pollfd writable{writeEnd, POLLOUT, 0};
    return ::poll(&writable, 1, 0) == 0;
}

// Stops the output of the terminal whose master is Master as the operator's Ctrl+S does (IXON is on
// in a new terminal). True once its other end, Slave, takes nothing more.
bool PauseOutput(int master, int slave)
{
    if (::write(master, "\x13", 1) != 1) return false;
    for (int looks = 0; looks < 5000; ++looks) {  // the line discipline takes ^S a moment later
        pollfd writable{slave, POLLOUT, 0};
        if (::poll(&writable, 1, 0) == 0) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Holds the main thread of Probe in a ptrace stop: no signal is taken there until it goes on, as in
// a wait of the kernel that only a fatal signal ends.
bool StopMainThread(pid_t probe)
{
    if (::ptrace(PTRACE_SEIZE, probe, nullptr, nullptr) != 0) return false;
    if (::ptrace(PTRACE_INTERRUPT, probe, nullptr, nullptr) != 0) return false;
    int status = 0;
    return ::waitpid(probe, &status, __WALL) == probe && WIFSTOPPED(status) && status >> 16 == PTRACE_EVENT_STOP;
}

// What Fd has to read now (1 MiB at most).
std::string ReadWhatIsThere(int fd)
{
    std::string text;
    char chunk[4096];
    for (int reads = 0; reads < 256; ++reads) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 0) != 1) break;
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

class LastResortTest : public testing::TestWithParam<TEndCase> {
protected:
    void TearDown() override
    {
        if (FProbe > 0) {  // still running after a failure
            ::kill(FProbe, SIGKILL);
            int status = 0;
            ::waitpid(FProbe, &status, __WALL);
        }
        for (int fd : FOpen) ::close(fd);
    }

    // Close-on-exec, closed at the end of the test unless closed before.
    std::vector<int> Pipe()
    {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0) return {};
        FOpen.insert(FOpen.end(), {ends[0], ends[1]});
        return {ends[0], ends[1]};
    }
    void Close(int fd)
    {
        ::close(fd);
        std::erase(FOpen, fd);
    }

    // The probe, with these descriptors as its standard streams; false when it could not start.
    bool Start(int input, int output, int standardError)
    {
        posix_spawn_file_actions_t streams;
        ::posix_spawn_file_actions_init(&streams);
        ::posix_spawn_file_actions_adddup2(&streams, input, STDIN_FILENO);
        ::posix_spawn_file_actions_adddup2(&streams, output, STDOUT_FILENO);
        ::posix_spawn_file_actions_adddup2(&streams, standardError, STDERR_FILENO);
        char* argv[] = {const_cast<char*>(TAV_LAST_RESORT_PROBE), nullptr};
        const int failed = ::posix_spawn(&FProbe, TAV_LAST_RESORT_PROBE, &streams, nullptr, argv, environ);
        ::posix_spawn_file_actions_destroy(&streams);
        return failed == 0;
    }

    // The moment the probe was seen to have ended, looked for until Deadline; its wait status in Status.
    std::optional<steady_clock::time_point> EndBefore(steady_clock::time_point deadline, int& status)
    {
        for (int looks = 0; looks < 100000; ++looks) {  // a look a millisecond: far past any deadline here
            const pid_t ended = ::waitpid(FProbe, &status, WNOHANG | __WALL);
            const steady_clock::time_point now = steady_clock::now();
            if (ended == FProbe && !WIFSTOPPED(status)) {
                FProbe = -1;
                return now;
            }
            if (ended < 0 || now > deadline) break;
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }

    pid_t FProbe = -1;
    std::vector<int> FOpen;
};

TEST_P(LastResortTest, EndsTheProcessAtItsBoundWithoutTheMainThread)
{
    const TEndCase& c = GetParam();
    const std::vector<int> input = Pipe();  // nobody writes: the main thread's read waits for good
    const std::vector<int> output = Pipe();
    const std::vector<int> said = Pipe();
    ASSERT_FALSE(input.empty() || output.empty() || said.empty());
    int standardError = said[1];
    if (c.standardError == TStandardError::FullPipe) {
        ASSERT_TRUE(Fill(said[1]));
    }
    if (c.standardError == TStandardError::PausedTerminal) {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0) << std::strerror(errno);
        FOpen.push_back(master);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        standardError = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(standardError, 0) << std::strerror(errno);
        FOpen.push_back(standardError);
        ASSERT_TRUE(PauseOutput(master, standardError));
    }
    ASSERT_TRUE(Start(input[0], output[1], standardError)) << std::strerror(errno);
    Close(output[1]);
    pollfd readable{output[0], POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, 30000), 1) << "the probe never said it was ready";
    char line[16];
    const ssize_t n = ::read(output[0], line, sizeof line);
    ASSERT_EQ(std::string(line, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "ready\n");
    if (c.mainThread == TMainThread::Stopped) {
        ASSERT_TRUE(StopMainThread(FProbe)) << std::strerror(errno);
    }

    const steady_clock::time_point first = steady_clock::now();
    ASSERT_EQ(::kill(FProbe, SIGTERM), 0);
    if (c.secondSignal) {
        std::this_thread::sleep_until(first + *c.secondSignal);
        ASSERT_EQ(::kill(FProbe, SIGINT), 0);
    }
    int status = 0;
    const std::optional<steady_clock::time_point> ended = EndBefore(first + c.end + kLate, status);
    ASSERT_TRUE(ended) << "still running " << (c.end + kLate).count() << " ms after the first signal";
    const milliseconds after = std::chrono::duration_cast<milliseconds>(*ended - first);
    EXPECT_GE(after, c.end) << "ended before its bound";
    EXPECT_LE(after, c.end + kLate);
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Standard error's description, which the probe shared with this test, is as it was: another
    // holder's writes still wait.
    EXPECT_FALSE(::fcntl(standardError, F_GETFL) & O_NONBLOCK);
    if (c.standardError == TStandardError::Read) {
        const std::string text = ReadWhatIsThere(said[0]);
        EXPECT_NE(text.find(kSaid), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastResortTest,
    testing::Values(
        TEndCase{"OneSignalMainThreadReading", TMainThread::Reading, TStandardError::Read, std::nullopt, 7000ms},
        TEndCase{"OneSignalMainThreadStopped", TMainThread::Stopped, TStandardError::Read, std::nullopt, 7000ms},
        TEndCase{"SecondSignalJustUnderASecondLaterIsTheSameRequest", TMainThread::Stopped, TStandardError::Read,
                 800ms, 7000ms},
        TEndCase{"SecondSignalJustOverASecondLaterEndsTwoSecondsAfterIt", TMainThread::Stopped,
                 TStandardError::Read, 1200ms, 1200ms + 2000ms},
        TEndCase{"StandardErrorAFullPipe", TMainThread::Reading, TStandardError::FullPipe, std::nullopt, 7000ms},
        TEndCase{"StandardErrorAPausedTerminal", TMainThread::Reading, TStandardError::PausedTerminal,
                 std::nullopt, 7000ms}),
    [](const testing::TestParamInfo<TEndCase>& info) { return std::string(info.param.name); });

}  // namespace
