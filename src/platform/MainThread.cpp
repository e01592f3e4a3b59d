#include "MainThread.h"

#include <atomic>

void TMainThreadQueue::Post(TMainThreadWork work)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    posted_.notify_one();
}

void TMainThreadQueue::ProcessPending(std::chrono::milliseconds maxWait)
{
    std::unique_lock lock(mutex_);
    if (queue_.empty() && maxWait.count() > 0) posted_.wait_for(lock, maxWait, [this] { return !queue_.empty(); });
    // Items are taken one by one so that an item which pumps again (a nested wait) sees the rest in
    // order. Only as many as were pending at entry: a thread that keeps posting cannot hold us here.
    for (std::size_t budget = queue_.size(); budget > 0 && !queue_.empty(); --budget) {
        TMainThreadWork work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

namespace {

TMainThreadQueue& DefaultQueue()
{
    static TMainThreadQueue queue;
    return queue;
}

std::atomic<TMainThread*> gInstalled{nullptr};

}  // namespace

TMainThread& MainThread()
{
    TMainThread* installed = gInstalled.load(std::memory_order_acquire);
    return installed ? *installed : DefaultQueue();
}

TMainThread* SetMainThread(TMainThread* mainThread)
{
    return gInstalled.exchange(mainThread, std::memory_order_acq_rel);
}
