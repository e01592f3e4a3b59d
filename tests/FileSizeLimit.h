#pragma once
// While one of these lives, the process may write files of at most Bytes bytes: a write past that
// fails with EFBIG, for root as for anyone, so a test can make a save fail on any machine.

#include <sys/resource.h>

#include <csignal>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FPrevious);
        FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not the end of the process
        const struct rlimit small = {bytes, FPrevious.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FPreviousHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    struct rlimit FPrevious {};
    void (*FPreviousHandler)(int) = SIG_DFL;
};
