/*
 * Stands in for fsync, read, open, renameat2 and ioctl in the test program: while a fault's flag
 * is set, the matching call fails with a chosen errno or gives a made-up answer, and otherwise its
 * arguments go straight to the system call. TSystemCallFault sets that flag when built and clears
 * it when destroyed, so a fault holds exactly for the object's scope.
 */
#include "SystemCallFaults.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// One flag per fault, indexed by the enum's value; Count sizes the array.
std::atomic<bool> gFaults[static_cast<int>(TCallFault::Count)];

bool Holds(TCallFault fault) { return gFaults[static_cast<int>(fault)]; }

}  // namespace

// These take the place of the C library's functions in the test program (the program's own code
// calls them by name); the system call does the work unless a failure was asked for.
extern "C" int fsync(int fd)
{
    // FsyncWithoutReason clears errno before failing, while FsyncLeavingErrno fails with errno as
    // it was.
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

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    // The variadic mode is passed only with O_CREAT or O_TMPFILE; O_TMPFILE shares bits with
    // O_DIRECTORY, hence the full-mask comparison.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (Holds(TCallFault::NoUnnamedFiles) && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // Directories opened read-only are left alone, so only opening files for reading is refused.
    if (Holds(TCallFault::OpenForReadingRefused) && (flags & O_ACCMODE) == O_RDONLY && (flags & O_DIRECTORY) == 0) {
        errno = EACCES;
        return -1;
    }
    // openat relative to AT_FDCWD behaves as open does.
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

extern "C" int renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath, unsigned flags) noexcept
{
    if (Holds(TCallFault::NoRenameWithoutReplacing) && (flags & RENAME_NOREPLACE) != 0) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(syscall(SYS_renameat2, oldFolder, oldPath, newFolder, newPath, flags));
}

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list args;
    va_start(args, request);
    // TIOCOUTQ's argument points to an int that receives the queued byte count.
    void* argument = va_arg(args, void*);
    va_end(args);
    if (Holds(TCallFault::OutputQueueHolds) && request == TIOCOUTQ) {
        *static_cast<int*>(argument) = kHeldOutputBytes;
        return 0;
    }
    return static_cast<int>(syscall(SYS_ioctl, fd, request, argument));
}

TSystemCallFault::TSystemCallFault(TCallFault fault) : fault_(fault) { gFaults[static_cast<int>(fault_)] = true; }

TSystemCallFault::~TSystemCallFault() { gFaults[static_cast<int>(fault_)] = false; }
