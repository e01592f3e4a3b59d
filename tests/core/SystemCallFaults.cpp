#include "SystemCallFaults.h"

#include <atomic>
#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> gFaults[3];

bool Holds(TCallFault fault) { return gFaults[static_cast<int>(fault)]; }

}  // namespace

// These take the place of the C library's functions in this test program (the program's own code
// calls them by name); the system call does the work unless a failure was asked for.
extern "C" int fsync(int fd)
{
    if (Holds(TCallFault::FsyncWithoutReason)) errno = 0;
    if (Holds(TCallFault::FsyncWithoutReason) || Holds(TCallFault::FsyncLeavingErrno)) return -1;
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    if (Holds(TCallFault::ReadWithEio)) {
        errno = EIO;
        return -1;
    }
    return syscall(SYS_read, fd, buffer, count);
}

TSystemCallFault::TSystemCallFault(TCallFault fault) : fault_(fault) { gFaults[static_cast<int>(fault_)] = true; }

TSystemCallFault::~TSystemCallFault() { gFaults[static_cast<int>(fault_)] = false; }
