#include "FsyncFault.h"

#include <atomic>
#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> gFsyncFails{false};

}  // namespace

// Takes the place of the C library's fsync in this test program (the program's own code calls it by
// name); the system call does the work unless a failure was asked for.
extern "C" int fsync(int fd)
{
    if (gFsyncFails) {
        errno = 0;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

TFsyncFailsWithoutReason::TFsyncFailsWithoutReason() { gFsyncFails = true; }

TFsyncFailsWithoutReason::~TFsyncFailsWithoutReason() { gFsyncFails = false; }
