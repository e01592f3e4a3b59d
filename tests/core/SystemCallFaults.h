#pragma once
// System calls that fail on request in this test program, as a driver or a file system in trouble
// may: the way to see what the program's own code makes of such a failure.

enum class TCallFault {
    FsyncWithoutReason,  // fsync fails and leaves errno at 0
    FsyncLeavingErrno,   // fsync fails and leaves errno as an earlier call left it
    ReadWithEio,         // read fails with EIO, as on a disk that cannot be read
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
