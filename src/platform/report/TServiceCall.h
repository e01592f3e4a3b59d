#pragma once
// One request to the print service, made on a thread of its own while the window's thread waits for
// it within a bound. The print service may hang for minutes; the window never does: it gives up on
// the request (the operator cancelled, or the bound passed) and goes on, and the request ends as soon
// as it can. A hand-over of a job has one point of no return, the step after which giving up can no
// longer keep the job from printing; the two threads agree on which came first.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

class TServiceCall {
public:
    // The waiting thread gives up. False when the request had passed its point of no return first.
    bool Abandon()
    {
        int running = kRunning;
        return state_.compare_exchange_strong(running, kAbandoned) || running == kAbandoned;
    }
    bool Abandoned() const { return state_.load() == kAbandoned; }

    // The request's thread is about to take the step that cannot be undone. False when the waiting
    // thread gave up first: the step is not taken.
    bool PassPointOfNoReturn()
    {
        int running = kRunning;
        return state_.compare_exchange_strong(running, kPastNoReturn) || running == kPastNoReturn;
    }
    bool PastPointOfNoReturn() const { return state_.load() == kPastNoReturn; }

private:
    static constexpr int kRunning = 0, kAbandoned = 1, kPastNoReturn = 2;
    std::atomic<int> state_{kRunning};
};

// Runs Work on a thread of its own; the thread that started it looks at Finished() and takes the
// Result once finished, or abandons the call and forgets it. The thread owns what it needs, so that
// a call given up on may end whenever the service lets it, long after its starter has gone. Once the
// result is in, the thread runs Done (to wake the waiting thread, say), unless the starter has gone:
// Done may use what lives only as long as the starter.
template <typename Result>
class TOffThreadCall {
public:
    TOffThreadCall(std::function<Result(TServiceCall&)> work, std::function<void()> done)
        : shared_(std::make_shared<TShared>())
    {
        std::thread([shared = shared_, work = std::move(work), done = std::move(done)] {
            Result result = work(shared->call);
            const std::lock_guard lock(shared->mutex);
            shared->result = std::move(result);
            if (done && !shared->forgotten) done();
        }).detach();
    }
    ~TOffThreadCall()
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->forgotten = true;
    }
    TOffThreadCall(const TOffThreadCall&) = delete;
    TOffThreadCall& operator=(const TOffThreadCall&) = delete;

    bool Finished() const
    {
        const std::lock_guard lock(shared_->mutex);
        return shared_->result.has_value();
    }
    // The result, once Finished().
    Result Take()
    {
        const std::lock_guard lock(shared_->mutex);
        return std::move(*shared_->result);
    }
    TServiceCall& Call() { return shared_->call; }

private:
    struct TShared {
        TServiceCall call;
        mutable std::mutex mutex;
        std::optional<Result> result;
        bool forgotten = false;
    };
    std::shared_ptr<TShared> shared_;
};
