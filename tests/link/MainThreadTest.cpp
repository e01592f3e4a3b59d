/*
 * Checks TMainThreadQueue, which takes work from any thread with Post and runs it in posting order
 * on whichever thread calls ProcessPending. Items posted while an item runs wait for the next
 * pump, a pump nested inside a running item continues the same order, and ProcessPending(maxWait)
 * waits up to maxWait for a post when nothing is queued. SetMainThread swaps the implementation
 * MainThread() returns and gives back the one it replaced.
 */
#include "platform/MainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(MainThreadQueue, RunsItemsOfSeveralThreadsInPostingOrderOnTheCallingThread)
{
    TMainThreadQueue queue;
    std::vector<int> seen;
    const auto mainId = std::this_thread::get_id();
    bool allOnMain = true;
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i)
            queue.Post([&, i] {
                allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                seen.push_back(i);
            });
    });
    producer.join();
    queue.ProcessPending();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnMain);
}

TEST(MainThreadQueue, NestedPumpKeepsOrder)
{
    TMainThreadQueue queue;
    std::vector<int> seen;
    // The outer item starts, its nested pump runs items 2 and 3, and only then does the outer item
    // finish with 4.
    queue.Post([&] {
        seen.push_back(1);
        queue.ProcessPending();  // a wait inside an event handler
        seen.push_back(4);
    });
    queue.Post([&] { seen.push_back(2); });
    queue.Post([&] { seen.push_back(3); });
    queue.ProcessPending();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MainThreadQueue, WaitsForAPostFromAnotherThreadAndReturnsWithoutOneAfterMaxWait)
{
    TMainThreadQueue queue;
    bool ran = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);
        queue.Post([&] { ran = true; });
    });
    while (!ran) queue.ProcessPending(1000ms);
    poster.join();
    EXPECT_TRUE(ran);

    // With nothing posted the wait ends by itself; what comes later is for the next pump.
    bool late = false;
    queue.ProcessPending(30ms);
    std::thread([&] { queue.Post([&] { late = true; }); }).join();
    EXPECT_FALSE(late);
    queue.ProcessPending();
    EXPECT_TRUE(late);
}

TEST(MainThreadQueue, ItemsPostedWhileRunningWaitForTheNextPump)
{
    TMainThreadQueue queue;
    int runs = 0;
    // Reposts itself each time; if a pump also ran items posted during it, this one would keep
    // ProcessPending from ever returning.
    std::function<void()> again = [&] {
        ++runs;
        queue.Post(again);
    };
    queue.Post(again);
    queue.ProcessPending();
    EXPECT_EQ(runs, 1);
    queue.ProcessPending();
    EXPECT_EQ(runs, 2);
}

TEST(MainThread, InstalledImplementationReplacesTheDefaultUntilRemoved)
{
    TMainThreadQueue mine;
    TMainThread* previous = SetMainThread(&mine);
    EXPECT_EQ(&MainThread(), &mine);
    // Restoring returns the installed queue, after which MainThread() no longer gives it.
    EXPECT_EQ(SetMainThread(previous), &mine);
    EXPECT_NE(&MainThread(), &mine);
}
