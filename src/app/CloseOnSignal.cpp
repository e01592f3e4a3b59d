#include "CloseOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/CloseRequest.h"

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t TerminationSignals()
{
    sigset_t termination;
    sigemptyset(&termination);
    for (int signal : kTerminationSignals) sigaddset(&termination, signal);
    return termination;
}

// Those of the three that the launcher had not blocked.
sigset_t gLauncherUnblocked;

// The signal thread sends one datagram per signal: its arrival in nanoseconds of CLOCK_MONOTONIC, the
// clock of std::chrono::steady_clock here.
int gSignalPipe[2] = {-1, -1};
std::int64_t gSameRequestNs = 0;
std::int64_t gAfterFirstNs = 0;
std::int64_t gAfterSecondNs = 0;
timer_t gLastResortTimer{};
bool gLastResortReady = false;
// 0 while nothing came.
std::atomic<std::int64_t> gFirstArrivalNs{0};
std::atomic<std::int64_t> gLastResortDueNs{0};

constexpr std::int64_t kNsPerSecond = 1000000000;

std::int64_t Nanoseconds(std::chrono::milliseconds duration)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
}

// Nothing may hold the end up, not even a reader of standard error that stopped reading (a full pipe,
// a terminal paused with Ctrl+S), so the line is written without waiting or not at all. O_NONBLOCK on
// descriptor 2, or on a dup of it, would change the open file description that the shell, tee and the
// like share with us; a description of our own, opened anew through /proc, never waits and leaves
// theirs alone (a pipe's line of less than PIPE_BUF goes in whole or not at all). A socket (the
// journal's) cannot be opened anew but takes MSG_DONTWAIT for one call; a regular file has no reader
// to wait for.
void SayWithoutWaiting(const char* text, std::size_t size)
{
    struct stat standardError = {};
    if (::fstat(STDERR_FILENO, &standardError) != 0) return;
    if (S_ISSOCK(standardError.st_mode)) {
        [[maybe_unused]] const ssize_t sent = ::send(STDERR_FILENO, text, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    } else if (S_ISREG(standardError.st_mode)) {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, size);
    } else {
        const int own = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (own < 0) return;
        [[maybe_unused]] const ssize_t written = ::write(own, text, size);
        ::close(own);
    }
}

// On the timer's thread: the main thread may be stuck anywhere, inside stdio too.
void EndWithoutMainThread(sigval)
{
    static const char kSaid[] = "程序未能及时正常关闭，已强行结束：设置、最近打开文件和密码都没有保存。\n";
    SayWithoutWaiting(kSaid, sizeof kSaid - 1);
    ::_exit(1);
}

// Brings the last resort forward to Due; never puts it off.
void ArmLastResort(std::int64_t dueNs)
{
    if (!gLastResortReady) return;
    const std::int64_t armed = gLastResortDueNs.load();
    if (armed != 0 && armed <= dueNs) return;
    gLastResortDueNs.store(dueNs);
    itimerspec at = {};
    at.it_value.tv_sec = static_cast<time_t>(dueNs / kNsPerSecond);
    at.it_value.tv_nsec = static_cast<long>(dueNs % kNsPerSecond);
    ::timer_settime(gLastResortTimer, TIMER_ABSTIME, &at, nullptr);
}

void Arrived(std::int64_t arrivalNs)
{
    NoteCloseRequest();
    const std::int64_t firstNs = gFirstArrivalNs.load();
    if (firstNs == 0) {
        gFirstArrivalNs.store(arrivalNs);
        ArmLastResort(arrivalNs + gAfterFirstNs);
    } else if (arrivalNs - firstNs >= gSameRequestNs) {
        ArmLastResort(arrivalNs + gAfterSecondNs);
    }
    // Non-blocking: a burst of signals never stalls this thread on a full pipe (the stamps past what
    // it holds are dropped; the first ones decide, and the last resort has judged every signal).
    [[maybe_unused]] const ssize_t sent =
        ::send(gSignalPipe[0], &arrivalNs, sizeof arrivalNs, MSG_DONTWAIT | MSG_NOSIGNAL);
}

// The one thread that takes the three signals; it runs no handler of any other signal either.
void TakeSignals()
{
    ::pthread_setname_np(::pthread_self(), kSignalThreadName);
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, nullptr);
    const sigset_t termination = TerminationSignals();
    for (;;) {
        if (::sigwaitinfo(&termination, nullptr) < 0) continue;  // stopped and continued
        timespec now = {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        Arrived(static_cast<std::int64_t>(now.tv_sec) * kNsPerSecond + now.tv_nsec);
    }
}

}  // namespace

void HoldTerminationSignals()
{
    const sigset_t termination = TerminationSignals();
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &termination, &before);
    sigemptyset(&gLauncherUnblocked);
    for (int signal : kTerminationSignals)
        if (!sigismember(&before, signal)) sigaddset(&gLauncherUnblocked, signal);
    // A fork's child is a program about to start (the desktop's opener, the calculator).
    ::pthread_atfork(nullptr, nullptr, [] { ::pthread_sigmask(SIG_UNBLOCK, &gLauncherUnblocked, nullptr); });
    std::signal(SIGPIPE, SIG_IGN);
}

void CloseOnTerminationSignals(TCloseRequest close, TLastResort lastResort)
{
    gSameRequestNs = Nanoseconds(lastResort.sameRequest);
    gAfterFirstNs = Nanoseconds(lastResort.afterFirst);
    gAfterSecondNs = Nanoseconds(lastResort.afterSecond);
    // The timer's function runs on a thread of its own, whatever the main thread is doing.
    sigevent event = {};
    event.sigev_notify = SIGEV_THREAD;
    event.sigev_notify_function = EndWithoutMainThread;
    gLastResortReady = ::timer_create(CLOCK_MONOTONIC, &event, &gLastResortTimer) == 0;
    // Datagrams keep each stamp whole. Close-on-exec: the programs an export opens must not hold the
    // program's pipe.
    if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalPipe) == 0) {
        auto* notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [close = std::move(close)] {
            for (int reads = 0; reads < 64; ++reads) {
                std::int64_t arrivalNs = 0;
                if (::recv(gSignalPipe[1], &arrivalNs, sizeof arrivalNs, 0) != sizeof arrivalNs) break;
                close(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(arrivalNs)));
            }
        });
    }
    // It lives as long as the process; the signals stay blocked on every other thread.
    std::thread(TakeSignals).detach();
}

void ForgetTerminationSignals()
{
    if (gLastResortReady) {
        const itimerspec off = {};
        ::timer_settime(gLastResortTimer, 0, &off, nullptr);
    }
    gLastResortDueNs.store(0);
    gFirstArrivalNs.store(0);
    ForgetCloseRequest();
}
