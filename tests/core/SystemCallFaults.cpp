#include "SystemCallFaults.h"

#include <atomic>
#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> gFsyncFails{false};
std::atomic<bool> gReadsFail{false};

std::atomic<bool>& Switch(TCallFault fault) { return fault == TCallFault::FsyncWithoutReason ? gFsyncFails : gReadsFail; }

}  // namespace

// These take the place of the C library's functions in this test program (the program's own code
// calls them by name); the system call does the work unless a failure was asked for.
extern "C" int fsync(int fd)
{
    if (gFsyncFails) {
        errno = 0;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    if (gReadsFail) {
        errno = EIO;
        return -1;
    }
    return syscall(SYS_read, fd, buffer, count);
}

TSystemCallFault::TSystemCallFault(TCallFault fault) : fault_(fault) { Switch(fault_) = true; }

TSystemCallFault::~TSystemCallFault() { Switch(fault_) = false; }
