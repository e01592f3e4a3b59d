#include <gtest/gtest.h>

#include "SampleFixture.h"
#include "analysis/ContactTiming.h"

using fixture::Steps;

namespace {

constexpr std::int32_t N = 5000;  // iM3TestTime 5, end margin 5

std::int32_t ChangeOf(int k)
{
    return FindContactChange(gChanData[k], static_cast<std::int32_t>(gChanData[k].size()));
}

struct TBounces {
    std::int32_t Count;
    std::int32_t Span;
};

TBounces BouncesOf(int k)
{
    TBounces b{};
    b.Count = CountBounces(gChanData[k], static_cast<std::int32_t>(gChanData[k].size()), b.Span);
    return b;
}

}  // namespace

class ContactTimingTest : public ::testing::Test {
protected:
    void SetUp() override { fixture::NewRecord(5); }
};

TEST_F(ContactTimingTest, FirstChangeOfAClose)
{
    gTestParam.iOperateMode = 0;
    fixture::SetContact(1, Steps(N, {{1234, 200}}));
    fixture::SetContact(2, Steps(N, {{0, 200}}));              // closed from the first sample
    fixture::SetContact(3, Steps(N, {{0, 96}}));               // 96 is not closed
    fixture::SetContact(4, Steps(N, {{N - 6, 200}}));          // last sample the scan reaches
    fixture::SetContact(5, Steps(N, {{N - 5, 200}}));          // inside the end margin
    EXPECT_EQ(ChangeOf(1), 1234);
    EXPECT_EQ(ChangeOf(2), 0);
    EXPECT_EQ(ChangeOf(3), 0);
    EXPECT_EQ(ChangeOf(4), N - 6);
    EXPECT_EQ(ChangeOf(5), 0);
    EXPECT_EQ(ChangeOf(6), 0);  // empty channel
    EXPECT_EQ(GetBreakChangeIndex(1), 1234);
    EXPECT_EQ(GetBreakChangeIndex(0), 0);
    EXPECT_EQ(GetBreakChangeIndex(13), 0);
    // A length beyond the array never reads past it.
    EXPECT_EQ(FindContactChange(gChanData[1], 1 << 30), 1234);
}

TEST_F(ContactTimingTest, FirstChangeOfAnOpenAndNoneForCompoundOperations)
{
    fixture::SetContact(1, Steps(N, {{0, 200}, {700, 96}, {800, 20}}));
    gTestParam.iOperateMode = 1;
    EXPECT_EQ(ChangeOf(1), 800);
    for (std::uint8_t op : {2, 3, 4}) {
        gTestParam.iOperateMode = op;
        EXPECT_EQ(ChangeOf(1), 0) << int(op);
    }
}

TEST_F(ContactTimingTest, Bounces)
{
    gTestParam.iOperateMode = 0;
    // Touches at 1000, leaves twice, last return at 1300.
    fixture::SetContact(1, Steps(N, {{1000, 200}, {1100, 20}, {1150, 200}, {1200, 20}, {1300, 200}}));
    // A byte of 96 neither leaves nor returns.
    fixture::SetContact(2, Steps(N, {{1000, 200}, {1100, 96}, {1200, 200}}));
    // Leaves and never comes back: a bounce, but no negative time.
    fixture::SetContact(3, Steps(N, {{1000, 200}, {1100, 20}}));
    // Two bounces, the second never returns: the span ends at the first return.
    fixture::SetContact(4, Steps(N, {{1000, 200}, {1100, 20}, {1150, 200}, {1200, 20}}));
    EXPECT_EQ(BouncesOf(1).Count, 2);
    EXPECT_EQ(BouncesOf(1).Span, 300);
    EXPECT_EQ(BouncesOf(2).Count, 0);
    EXPECT_EQ(BouncesOf(2).Span, 0);
    EXPECT_EQ(BouncesOf(3).Count, 1);
    EXPECT_EQ(BouncesOf(3).Span, 0);
    EXPECT_EQ(BouncesOf(4).Count, 2);
    EXPECT_EQ(BouncesOf(4).Span, 150);
    EXPECT_EQ(BouncesOf(5).Count, 0);  // empty

    gTestParam.iOperateMode = 1;  // the mirror
    fixture::SetContact(1, Steps(N, {{0, 200}, {1000, 20}, {1050, 150}, {1080, 20}}));
    EXPECT_EQ(BouncesOf(1).Count, 1);
    EXPECT_EQ(BouncesOf(1).Span, 80);
}

TEST_F(ContactTimingTest, FromEitherEnd)
{
    fixture::SetContact(1, Steps(N, {{1000, 200}, {3000, 20}}));
    EXPECT_EQ(FindContactFrom(1, true), 1000);
    EXPECT_EQ(FindContactFrom(1, false), 0);
    EXPECT_EQ(FindContactBack(1, true), 3000);  // one past the last closed sample
    EXPECT_EQ(FindContactBack(1, false), N - 5 + 1);
    fixture::SetContact(2, Steps(N, {{0, 96}}));
    EXPECT_EQ(FindContactFrom(2, true), 0);
    EXPECT_EQ(FindContactBack(2, true), 1);
    EXPECT_EQ(FindContactBack(2, false), 1);
    // Channel 3 is empty: every sample reads 0, which is open.
    EXPECT_EQ(FindContactFrom(3, false), 0);
    EXPECT_EQ(FindContactBack(3, false), N - 5 + 1);
}

TEST_F(ContactTimingTest, LatestAfterDelay)
{
    gTestParam.iOpenCloseDelay = 100;  // 1000 samples
    fixture::SetContact(1, Steps(N, {{500, 200}, {700, 20}, {1300, 200}}));
    fixture::SetContact(2, Steps(N, {{1500, 200}}));
    fixture::SetContact(3, Steps(N, {{4000, 200}}));
    gTestParam.iTimeDisplay = {1, 1, 0};
    EXPECT_EQ(LatestContactAfterDelay(), 1500);
    gTestParam.iTimeDisplay = {1, 0, 0};
    EXPECT_EQ(LatestContactAfterDelay(), 1300);
    gTestParam.iTimeDisplay = {0, 0, 0};
    EXPECT_EQ(LatestContactAfterDelay(), 0);
    EXPECT_EQ(LatestCurrentDropAfterDelay(), 0);
    EXPECT_EQ(LatestResistanceAfterDelay(), 0);

    gTestParam.iTimeDisplay = {1, 1, 1};
    gTestParam.iOpenCloseDelay = 500;  // 5000 samples: beyond N - margin
    EXPECT_EQ(LatestContactAfterDelay(), 0);
}

TEST_F(ContactTimingTest, LatestCurrentDropAndResistanceAfterDelay)
{
    gTestParam.iOpenCloseDelay = 100;
    gTestParam.iTrigCurrent = 10;  // 1 A
    // Raw 64 (5.02 A) until 2000, then 0. Smoothed over six samples, 1998 still reads 21 raw (1.65 A)
    // and 1999 reads 11 (0.86 A).
    fixture::SetCurrent(Steps(N, {{0, 64}, {2000, 0}}));
    gTestParam.iTimeDisplay = {1, 0, 0, 0, 1};
    EXPECT_EQ(LatestCurrentDropAfterDelay(), 1999);

    gTestParam.iMinRes = 100;  // level 182 at 25 V: strictly above counts
    fixture::SetContact(1, Steps(N, {{1200, 182}, {1400, 183}}));
    fixture::SetContact(5, Steps(N, {{1100, 250}}));
    EXPECT_EQ(LatestResistanceAfterDelay(), 1400);
}

TEST_F(ContactTimingTest, DelayBeforeTheRecord)
{
    gTestParam.iTimeDisplay = {1};
    gTestParam.iTrigCurrent = 10;
    fixture::SetContact(1, Steps(N, {{1300, 200}}));
    // -2 147 483 640 samples: every index before the record reads 0, so the scans answer at once.
    gTestParam.iOpenCloseDelay = -214748364;
    EXPECT_EQ(LatestContactAfterDelay(), 1300);
    EXPECT_EQ(LatestCurrentDropAfterDelay(), -2147483640);  // no current there, below the trigger
    gTestParam.iTrigCurrent = 0;
    EXPECT_EQ(LatestCurrentDropAfterDelay(), 0);
}
