#include "link/DelayMs.h"

#include <gtest/gtest.h>

#include "platform/MainThread.h"

namespace {

// A tick counter that moves one millisecond each time it is read.
class SteppingTicks {
public:
    explicit SteppingTicks(std::uint32_t start) : now_(start) { previous_ = SetTickSource([this] { return now_++; }); }
    ~SteppingTicks() { SetTickSource(previous_); }
    std::uint32_t Now() const { return now_; }

private:
    std::uint32_t now_;
    TTickSource previous_;
};

}  // namespace

TEST(DelayMs, ZeroReturnsWithoutRunningPendingWork)
{
    bool ran = false;
    MainThread().Post([&] { ran = true; });
    DelayMs(0);
    EXPECT_FALSE(ran);
    MainThread().ProcessPending();
    EXPECT_TRUE(ran);
}

TEST(DelayMs, RunsPendingWorkWhileWaiting)
{
    bool ran = false;
    MainThread().Post([&] { ran = true; });
    DelayMs(5);
    EXPECT_TRUE(ran);
}

TEST(DelayMs, WaitsItsTimeAcrossTheTickCounterWrapping)
{
    SteppingTicks ticks(0xFFFFFFFAu);
    DelayMs(10);
    // The start reading is ...FA; the wait ends at the reading 10 later, past the wrap, and no earlier.
    EXPECT_EQ(ticks.Now(), 0xFFFFFFFAu + 11u);
}
