#pragma once
// The main thread's work queue. Everything the program decides runs on the main thread; threads that
// produce events (the serial component's reader and writer) hand them over through Post, and the main
// thread runs them when it pumps its event loop: in the idle loop of the application, or inside a
// wait such as DelayMs.
//
// Contract of every implementation:
// - Post may be called from any thread at any time. Work items run on the main thread only, one at a
//   time, in the order in which they were posted (items posted from one thread keep their order).
// - ProcessPending is called on the main thread only. It runs the items that are pending; when none is
//   pending it may wait for one up to maxWait, and returns at the latest about maxWait after it began
//   (plus the time the items themselves take). A maxWait of zero never waits.
// - An item may itself call ProcessPending (a nested wait) or Post; later items then run inside that
//   nested call, still in order.
// The window application installs an implementation on Qt's event loop (a queued call per item);
// tests and programs without windows use TMainThreadQueue, which is also the default.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

using TMainThreadWork = std::function<void()>;

class TMainThread {
public:
    virtual ~TMainThread() = default;
    virtual void Post(TMainThreadWork work) = 0;
    virtual void ProcessPending(std::chrono::milliseconds maxWait = std::chrono::milliseconds(0)) = 0;
};

// A plain queue: Post appends under a lock, ProcessPending runs what is queued.
class TMainThreadQueue final : public TMainThread {
public:
    void Post(TMainThreadWork work) override;
    void ProcessPending(std::chrono::milliseconds maxWait = std::chrono::milliseconds(0)) override;

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<TMainThreadWork> queue_;
};

// The installed implementation; a process-wide TMainThreadQueue until one is installed.
TMainThread& MainThread();

// Installs an implementation (nullptr restores the default queue) and returns the one it replaces.
// Install before any serial port is opened: threads read the accessor when they post.
TMainThread* SetMainThread(TMainThread* mainThread);
