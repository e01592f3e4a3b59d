#pragma once
// While an object of this class lives, fsync fails in this test program without giving a reason
// (errno left at 0), as a driver or a file system in trouble may: the way to see what a caller makes
// of a writer's failure when errno tells it nothing.

class TFsyncFailsWithoutReason {
public:
    TFsyncFailsWithoutReason();
    ~TFsyncFailsWithoutReason();
    TFsyncFailsWithoutReason(const TFsyncFailsWithoutReason&) = delete;
    TFsyncFailsWithoutReason& operator=(const TFsyncFailsWithoutReason&) = delete;
};
