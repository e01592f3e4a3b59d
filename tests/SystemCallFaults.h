#pragma once
// System calls that fail on request in a test program, as a driver or a file system in trouble may,
// or answer as one that the machine running the tests does not have: the way to see what the
// program's own code makes of such an answer.

enum class TCallFault {
    FsyncWithoutReason,        // fsync fails and leaves errno at 0
    FsyncLeavingErrno,         // fsync fails and leaves errno as an earlier call left it
    ReadWithEio,               // read fails with EIO, as on a disk that cannot be read
    OpenForReadingRefused,     // open for reading fails with EACCES, as for a user without the right
    NoUnnamedFiles,            // open with O_TMPFILE fails with EOPNOTSUPP, as on a file system without it
    NoRenameWithoutReplacing,  // renameat2 with RENAME_NOREPLACE fails with EINVAL, as on such a file system
    OutputQueueHolds,          // TIOCOUTQ reports bytes in the driver's output queue, as a slow line's does
    Count
};

// The fault holds while the object lives.
class TSystemCallFault {
public:
    explicit TSystemCallFault(TCallFault fault);
    ~TSystemCallFault();
    TSystemCallFault(const TSystemCallFault&) = delete;
    TSystemCallFault& operator=(const TSystemCallFault&) = delete;

private:
    TCallFault fault_;
};

// What TIOCOUTQ reports while OutputQueueHolds holds.
constexpr int kHeldOutputBytes = 64;
