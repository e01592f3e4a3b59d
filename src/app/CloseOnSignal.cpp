#include "CloseOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/CloseRequest.h"

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler sends one datagram per signal: its arrival in nanoseconds of CLOCK_MONOTONIC, the clock
// of std::chrono::steady_clock here.
int gSignalPipe[2] = {-1, -1};
std::int64_t gSameRequestNs = 0;
std::int64_t gAfterFirstNs = 0;
std::int64_t gAfterSecondNs = 0;
timer_t gLastResortTimer{};
bool gLastResortReady = false;
// 0 while nothing came; lock-free, as the handler may run on any thread.
std::atomic<std::int64_t> gFirstArrivalNs{0};
std::atomic<std::int64_t> gLastResortDueNs{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

constexpr std::int64_t kNsPerSecond = 1000000000;

std::int64_t Nanoseconds(std::chrono::milliseconds duration)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
}

// Written with write(2) alone: the main thread may be stuck inside stdio.
void EndWithoutMainThread(sigval)
{
    static const char kSaid[] = "程序未能及时正常关闭，已强行结束：设置、最近打开文件和密码都没有保存。\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    ::_exit(1);
}

// Brings the last resort forward to Due; never puts it off. Async-signal-safe.
void ArmLastResort(std::int64_t dueNs)
{
    if (!gLastResortReady) return;
    std::int64_t armed = gLastResortDueNs.load();
    do {
        if (armed != 0 && armed <= dueNs) return;
    } while (!gLastResortDueNs.compare_exchange_weak(armed, dueNs));
    itimerspec at = {};
    at.it_value.tv_sec = static_cast<time_t>(dueNs / kNsPerSecond);
    at.it_value.tv_nsec = static_cast<long>(dueNs % kNsPerSecond);
    ::timer_settime(gLastResortTimer, TIMER_ABSTIME, &at, nullptr);
}

// Only async-signal-safe work here. The code the signal interrupted may be about to read errno.
void OnSignal(int)
{
    const int savedErrno = errno;
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t arrivalNs = static_cast<std::int64_t>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
    NoteCloseRequest();
    std::int64_t firstNs = 0;
    if (gFirstArrivalNs.compare_exchange_strong(firstNs, arrivalNs))
        ArmLastResort(arrivalNs + gAfterFirstNs);
    else if (arrivalNs - firstNs >= gSameRequestNs)
        ArmLastResort(arrivalNs + gAfterSecondNs);
    [[maybe_unused]] const ssize_t sent =
        ::send(gSignalPipe[0], &arrivalNs, sizeof arrivalNs, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = savedErrno;
}

sigset_t TerminationSignals()
{
    sigset_t termination;
    sigemptyset(&termination);
    for (int signal : kTerminationSignals) sigaddset(&termination, signal);
    return termination;
}

}  // namespace

void HoldTerminationSignals()
{
    const sigset_t termination = TerminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &termination, nullptr);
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
    // Datagrams keep each stamp whole. Non-blocking: a burst of signals never stalls the handler on a
    // full pipe (the stamps past the queue's few are dropped; the first ones decide, and the last
    // resort judges every signal itself). Close-on-exec: the programs an export opens must not hold
    // the program's pipe.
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
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_mask = TerminationSignals();  // one handler at a time on a thread
    action.sa_flags = SA_RESTART;
    for (int signal : kTerminationSignals) ::sigaction(signal, &action, nullptr);
    const sigset_t termination = TerminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &termination, nullptr);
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
