#include "CloseOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe, read on the main thread. The code the
// signal interrupted may be about to read errno.
void OnSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void CloseOnTerminationSignals(std::function<void()> close)
{
    // Non-blocking: a burst of signals never stalls the handler on a full pipe. Close-on-exec: the
    // programs an export opens must not hold the program's pipe.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [close = std::move(close)] {
        char bytes[16];
        for (int reads = 0; reads < 64; ++reads) {
            const ssize_t got = ::read(gSignalPipe[1], bytes, sizeof bytes);
            if (got <= 0) break;
            for (ssize_t i = 0; i < got; ++i) close();
        }
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
