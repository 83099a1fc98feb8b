// Threads do file and socket work and post their results back, or turn pictures into pixels while
// the main thread waits; game state is touched on the main thread only.
#pragma once

#include "engine/async/completion.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Engine {

// The way back to the main thread. Take a copy there (`MainThread::Current()`); any thread may then
// post with it, even after the game has quit, when the work is dropped.
class MainThread {
public:
    static MainThread Current();

    // Never runs inline. Posted work is pumped every frame, and while the game is paused.
    void Post(std::function<void()> work) const;
    // Runs what was posted before this call.
    void Pump() const;

    struct Queue;

private:
    std::shared_ptr<Queue> _queue;
};

// One background thread that does its jobs in order. Destroying it finishes them first.
class Worker {
public:
    Worker() = default;
    ~Worker();

    // A job's failure is logged.
    void Enqueue(std::function<void()> job);
    // Drops the jobs that have not started.
    void DiscardQueued();
    void WaitUntilIdle();

private:
    void Serve();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _jobs;
    bool _isBusy = false;
    bool _isClosing = false;
    std::thread _thread;
};

// Runs `job` on a thread of its own and goes on, or rethrows, on the main thread. The job may
// outlive the routine, so it captures by value; results come back through a shared_ptr.
Task<> InBackground(std::function<void()> job);

// Calls `job(0)` to `job(count - 1)` on this thread and on helpers, on at most `threads` cores, and
// returns once all have ended; the first failure is then rethrown. For pure work on inputs that
// nothing changes meanwhile, where each call writes only its own result. On the main thread the
// helpers are kept from one call to the next, and a job never calls this again.
void InParallel(int count, const std::function<void(int)>& job, int threads = 0);

// As `InParallel`, for calls that each make a result, returned in order; but the caller never
// waits for a helper. Once no call is left to begin, it makes again itself each call that a helper
// has begun and not ended, so that a helper which a loaded machine gives no core holds nothing up,
// and what that helper makes later is dropped. So `job` must make the same result whoever calls
// it, and it is kept, with all it captures, until the last helper has left it: what it reads
// beyond its captures must outlive `WaitForParallelHelpers`.
template <class Result>
std::vector<Result> MadeInParallel(int count, std::function<Result(int)> job, int threads = 0);

// Returns once no kept helper is in a call of `MadeInParallel`, or of `InParallel`.
void WaitForParallelHelpers();

namespace Detail {

// Has up to `helpers` kept helpers call `work`, each a copy of its own, while the caller calls it
// too, and returns when the caller's call does. False, calling nothing, off the main thread.
bool CallBesideKeptHelpers(const std::function<void()>& work, int helpers);
// How many helpers a batch of `count` calls on at most `threads` cores takes.
int HelpersFor(int count, int threads);

} // namespace Detail

template <class Result>
std::vector<Result> MadeInParallel(int count, std::function<Result(int)> job, int threads) {
    if (count <= 0) return {};
    // A call is begun by one thread, and then either ended by it, or taken by the caller to make
    // again; a thread that finds its call taken drops what it made.
    enum : int { Queued, Begun, Ending, Ended, Taken };
    struct Call {
        std::atomic<int> State = Queued;
        std::optional<Result> Made;
        std::exception_ptr Failure;
    };
    struct Batch {
        Batch(std::function<Result(int)> job, int count)
            : Job(std::move(job)), Calls(static_cast<std::size_t>(count)) {}
        const std::function<Result(int)> Job;
        std::vector<Call> Calls;
        std::atomic<int> Next = 0;
    };
    const auto batch = std::make_shared<Batch>(std::move(job), count);
    const auto make = [](Batch& made, int i, std::optional<Result>& result) {
        std::exception_ptr failure;
        try {
            result = made.Job(i);
        } catch (...) {
            failure = std::current_exception();
        }
        return failure;
    };
    const std::function<void()> work = [batch, make, count] {
        for (int i = batch->Next++; i < count; i = batch->Next++) {
            Call& call = batch->Calls[static_cast<std::size_t>(i)];
            int state = Queued;
            if (!call.State.compare_exchange_strong(state, Begun)) continue;
            std::optional<Result> result;
            const std::exception_ptr failure = make(*batch, i, result);
            state = Begun;
            if (!call.State.compare_exchange_strong(state, Ending)) continue;
            call.Made = std::move(result);
            call.Failure = failure;
            call.State.store(Ended, std::memory_order_release);
        }
    };
    if (!Detail::CallBesideKeptHelpers(work, Detail::HelpersFor(count, threads))) {
        std::vector<std::jthread> started;
        for (int i = 0; i < Detail::HelpersFor(count, threads); ++i) started.emplace_back(work);
        work();
    }
    // The latest begun first: they are the smallest, and the earlier may end meanwhile.
    std::vector<std::optional<Result>> results(static_cast<std::size_t>(count));
    std::exception_ptr failure;
    for (int i = count - 1; i >= 0; --i) {
        Call& call = batch->Calls[static_cast<std::size_t>(i)];
        std::optional<Result>& result = results[static_cast<std::size_t>(i)];
        int state = call.State.load(std::memory_order_acquire);
        while ((state == Queued || state == Begun) &&
               !call.State.compare_exchange_weak(state, Taken)) {
        }
        if (state == Ended) {
            result = std::move(call.Made);
            if (call.Failure) failure = call.Failure;
        } else if (const std::exception_ptr mine = make(*batch, i, result)) {
            failure = mine;
        }
    }
    if (failure) std::rethrow_exception(failure);
    std::vector<Result> made;
    made.reserve(results.size());
    for (std::optional<Result>& result : results) made.push_back(std::move(*result));
    return made;
}

// Counts work that some other thread does for the game, such as the write of a save, with the jobs
// of `InBackground`: `done` is made ready once the work has posted back what it did. On the main
// thread.
void CountAsBackgroundJob(std::future<void> done);

// Blocks until the jobs of `InBackground`, and the work counted with them, have ended. The headless
// host does so between frames, so that a run repeats exactly and such work takes no game time.
void WaitForBackgroundJobs();

} // namespace Engine
