#pragma once
// System calls that fail on request in this test program, as a driver or a file system in trouble
// may: the way to see what the program's own code makes of such a failure. Each fault holds while
// its object lives.

// fsync fails without giving a reason (errno left at 0).
class TFsyncFailsWithoutReason {
public:
    TFsyncFailsWithoutReason();
    ~TFsyncFailsWithoutReason();
    TFsyncFailsWithoutReason(const TFsyncFailsWithoutReason&) = delete;
    TFsyncFailsWithoutReason& operator=(const TFsyncFailsWithoutReason&) = delete;
};

// read fails with EIO, as on a disk that cannot be read.
class TReadsFail {
public:
    TReadsFail();
    ~TReadsFail();
    TReadsFail(const TReadsFail&) = delete;
    TReadsFail& operator=(const TReadsFail&) = delete;
};
